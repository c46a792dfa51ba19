// The HUD's hit feedback: the centre popup, the floating score texts, the boss bar, the level
// progress bar and the lives crosses.
#include <vector>

#include "enemies/EnemiesManager.h"
#include "enemies/Enemy.h"
#include "level/LevelData.h"
#include "platform/core/InstancePools.h"
#include "support/AllocationCount.h"
#include "support/FeedbackScene.h"
#include "support/SceneFixture.h"
#include "ui/PlayerLivesUI.h"
#include "ui/TextUI.h"
#include "ui/UIBossHealth.h"
#include "ui/UIPlayerProgress_ImageFilled.h"
#include "ui/UIScoreText.h"
#include "ui/UIScoreTextSpawner.h"

using namespace feedback_test;

namespace {

// Each case builds a small scene by hand while the lifecycle is suspended, wires the component's
// fields, and then calls Load so that Awake and OnEnable find everything in place. The derived
// fixtures do this either in SetUp or in a Build method that takes the figures of the case, and
// both end in Load. After that a case calls the component directly or raises the static events of
// Enemy, steps time forward and reads scale, alpha, fill or active state. The level made in SetUp
// supplies the enemy list and the number of lives, so it has to be filled in before Load.
class HudFeedbackTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Suspended before the first component is added; otherwise Awake could run while the
        // fields a case assigns afterwards are still empty.
        scene->SuspendLifecycle();
        camera = MainCamera(*scene);
        canvas = &CanvasRoot(*scene)->GetTransform();
        level = Make("Level")->AddComponent<LevelData>();
    }
    // Delivers every Awake and OnEnable of what the case built, as a scene load does.
    void Load() {
        scene->ResumeLifecycle();
        Step();
    }
    static Asset<ObjectTemplate> EnemyTemplate(const std::string& bossName) {
        return MakeTemplate(
            "Enemy", [&](GameObject& root) { root.AddComponent<Enemy>()->bossName = bossName; });
    }

    // Raw pointers into the scene, set again for each case in SetUp; the fixture never deletes
    // them.
    Camera* camera = nullptr;
    Transform* canvas = nullptr;
    LevelData* level = nullptr;
};

// --- centre popup ---

class PopupTest : public HudFeedbackTest {
  protected:
    void SetUp() override {
        HudFeedbackTest::SetUp();
        popup = Make("Popup")->AddComponent<TextUI>();
        label = Label(*scene, "Text", canvas);
        // Starts hidden, so finding it active later proves that TweenText switched it on.
        label->GetGameObject().SetActive(false);
        // Both fields refer to the same object: the rect transform through one, the text component
        // through the other.
        popup->text = label->GetComponent<RectTransform>();
        popup->textLabel = label;
        Load();
    }
    float Scale() const { return label->GetTransform().LocalScale().x; }

    TextUI* popup = nullptr;
    Text* label = nullptr;
};

TEST_F(PopupTest, GrowsToTheTargetScaleThenFadesOutAndStaysShown) {
    ASSERT_EQ(TextUI::Instance, popup);
    popup->TweenText("HEADSHOT!");
    EXPECT_TRUE(label->GetGameObject().ActiveSelf());
    EXPECT_EQ(label->text, "HEADSHOT!");
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(label->Alpha(), 1.0f);

    // Half of the 1.5 s growth, so the scale has to lie strictly between its start of 1 and its
    // target of 2.5.
    StepSeconds(0.75f);
    EXPECT_GT(Scale(), 1.0f);
    EXPECT_LT(Scale(), 2.5f);
    EXPECT_FLOAT_EQ(label->Alpha(), 1.0f) << "no fade while it grows";

    // Brings the time to 1.55 s, just past the end of the growth, so the scale is exact while the
    // fade has barely begun.
    StepSeconds(0.8f);
    EXPECT_FLOAT_EQ(Scale(), 2.5f);
    EXPECT_LT(label->Alpha(), 1.0f) << "the fade follows the growth";
    // At 2.05 s the fade is over as well, which means it takes no longer than 0.55 s.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(label->Alpha(), 0.0f);
    EXPECT_TRUE(label->GetGameObject().ActiveSelf()) << "left shown, transparent";
}

TEST_F(PopupTest, ASecondPopupRestartsTheLookWhileTheFirstFadeStillComes) {
    popup->TweenText("HEADSHOT!");
    // The second call comes at 1.0 s, in the middle of the first growth, so its own growth runs
    // until 2.5 s.
    StepSeconds(1.0f);
    popup->TweenText("JUICY!");
    EXPECT_EQ(label->text, "JUICY!");
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(label->Alpha(), 1.0f);
    // The first growth ends 1.5 s after the first call and starts its fade then, although the
    // second growth still runs.
    StepSeconds(0.6f);
    EXPECT_LT(label->Alpha(), 1.0f);
    EXPECT_LT(Scale(), 2.5f) << "the second growth is still under way";
    // The time is now 2.1 s: the first call's fade has finished although the second growth has 0.4
    // s to go, so the new text turns invisible before it reaches full size.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(label->Alpha(), 0.0f);
    EXPECT_EQ(label->text, "JUICY!");
}

// --- floating score texts ---

class ScoreTextTest : public HudFeedbackTest {
  protected:
    void SetUp() override {
        HudFeedbackTest::SetUp();
        RectTransform* layer = FullScreen(*scene, "ScoreTexts", canvas);
        spawner = layer->GetGameObject().AddComponent<UIScoreTextSpawner>();
        // Equal minimum and maximum leave the random draw a single value, so the cases can check
        // exact scales at fixed times. Coin texts get half the duration to tell the two templates
        // apart.
        spawner->textPrefab = TextTemplate("ScoreText", 1.0f, 1.0f);
        spawner->textCoinsPrefab = TextTemplate("CoinText", 0.5f, 0.5f);
        Load();
    }
    static Asset<ObjectTemplate> TextTemplate(const std::string& name, float minD, float maxD) {
        return MakeTemplate(name, [&](GameObject& root) {
            root.AddComponent<RectTransform>();
            auto* text = root.AddComponent<UIScoreText>();
            text->valueText = root.AddComponent<Text>();
            text->minDuration = minD;
            text->maxDuration = maxD;
        });
    }
    // Relies on the spawner keeping the text it showed last at the end of its children, a reused
    // one included. At least one text must have been spawned, as back() on an empty list is
    // undefined.
    UIScoreText* Last() const {
        return spawner->GetTransform()
            .Children()
            .back()
            ->GetGameObject()
            .GetComponent<UIScoreText>();
    }

    UIScoreTextSpawner* spawner = nullptr;
};

TEST_F(ScoreTextTest, PinsPrefixAndAmountToTheHitsScreenPointThenGrowsAndFades) {
    const glm::vec3 hit{1.5f, 2.0f, 4.0f};
    spawner->SpawnText(25, hit, 2.0f, "$");
    ASSERT_EQ(spawner->GetTransform().Children().size(), 1u);
    UIScoreText* made = Last();
    EXPECT_EQ(made->valueText->text, "$25");
    ASSERT_EQ(made->textRect, made->GetComponent<RectTransform>());
    // The spawner should turn the world position into a fraction of the screen with this same
    // camera, and that fraction becomes the text's anchors.
    const glm::vec3 viewport = camera->WorldToViewportPoint(hit);
    EXPECT_FLOAT_EQ(made->textRect->AnchorMin().x, viewport.x);
    EXPECT_FLOAT_EQ(made->textRect->AnchorMax().y, viewport.y);
    EXPECT_EQ(made->textRect->AnchoredPosition(), glm::vec2(0.0f));

    StepSeconds(1.0f);  // both durations are 1 s in this template
    EXPECT_FLOAT_EQ(made->GetTransform().LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(made->GetTransform().LocalScale().z, 2.0f);
    // Growth and fade run one after the other, 1 s each, so the text is fully transparent at 2 s.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(made->valueText->Alpha(), 0.0f);
    EXPECT_EQ(made->textRect->AnchorMin().x, viewport.x) << "the text does not move";
    Step(2);
    EXPECT_EQ(spawner->GetTransform().Children().size(), 1u) << "spent texts stay";
}

TEST_F(ScoreTextTest, WithNoCopyReadyTheOldestFadedTextIsShownAgainInsteadOfANewOne) {
    const GameObject& original = *spawner->textPrefab->Root();
    const auto& pools = scene->GetSystem<InstancePools>();
    const size_t kept = pools.Made(original);
    ASSERT_GT(kept, 0u) << "the level keeps texts ahead";
    // Uses up every copy made ahead, so the next spawn has to either make another one or reuse a
    // text.
    for (size_t i = 0; i < kept; ++i) {
        spawner->SpawnText(static_cast<int>(i), {0.0f, 0.0f, 0.0f}, 2.0f, "$");
    }
    // The first child is the text spawned first. Its address is kept to recognise the same object
    // when it is shown again.
    GameObject* oldest = &spawner->GetTransform().Children().front()->GetGameObject();
    StepSeconds(1.0f);  // grown, still fading: a text now is one more copy, as before
    spawner->SpawnText(90, {0.0f, 0.0f, 0.0f}, 2.0f, "$");
    EXPECT_EQ(pools.Made(original), kept + 1);
    // The extra text was spawned at 1 s and needs 1 s to grow and 1 s to fade, so at 3 s it is the
    // last one to finish.
    StepSeconds(2.0f);  // every text has faded

    // Nothing but the spawn stands between the two readings of the counter, so a difference of 0
    // means that showing an old text again allocates nothing.
    const long before = AllocationCounter::Count();
    spawner->SpawnText(91, {0.0f, 0.0f, 0.0f}, 2.0f, "$");
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    EXPECT_EQ(pools.Made(original), kept + 1);
    EXPECT_EQ(spawner->GetTransform().Children().size(), kept + 1);
    UIScoreText* shown = Last();
    EXPECT_EQ(&shown->GetGameObject(), oldest) << "the oldest text came back";
    EXPECT_EQ(shown->valueText->text, "$91");
    EXPECT_FLOAT_EQ(shown->valueText->Alpha(), 1.0f);
    // The flag has to be cleared along with the alpha, or a text in full view would still be
    // marked as faded.
    EXPECT_FALSE(shown->isFaded);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(shown->GetTransform().LocalScale().x, 2.0f) << "it grows as a new text does";
}

TEST_F(ScoreTextTest, CoinTextsUseTheirOwnTemplate) {
    spawner->SpawnTextCoins(7, {0.0f, 0.0f, 0.0f}, 1.5f, "+");
    UIScoreText* made = Last();
    EXPECT_EQ(made->valueText->text, "+7");
    // Half a second is enough only for the coin template; a text from the other one would still be
    // growing.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(made->GetTransform().LocalScale().x, 1.5f);
}

TEST_F(ScoreTextTest, EachTextDrawsItsOwnDurationsInTheRange) {
    spawner->textPrefab = TextTemplate("Varied", 1.0f, 3.0f);
    std::vector<UIScoreText*> made;
    for (int i = 0; i < 4; ++i) {
        spawner->SpawnText(i, {0.0f, 0.0f, 0.0f}, 2.0f, "$");
        made.push_back(Last());
    }
    // Every duration is at least 1 s, so all four texts are still growing here and a different
    // scale means a different duration was drawn.
    StepSeconds(0.5f);
    std::vector<float> scales;
    for (UIScoreText* text : made) {
        scales.push_back(text->GetTransform().LocalScale().x);
    }
    EXPECT_NE(scales[0], scales[1]);
    // The total is 3.05 s, just beyond the longest possible growth, so all scales must have met at
    // the target.
    StepSeconds(2.55f);  // every growth (at most 3 s) is over
    for (UIScoreText* text : made) {
        EXPECT_FLOAT_EQ(text->GetTransform().LocalScale().x, 2.0f);
    }
}

// --- boss bar ---

class BossBarTest : public HudFeedbackTest {
  protected:
    void Build(const std::string& lastBossName) {
        // The first template has a name of its own, so a bar that read the wrong entry, or fell
        // back to it when the last name is empty, would show GRUNT.
        level->prefabEnemies = {EnemyTemplate("GRUNT"), EnemyTemplate(lastBossName)};
        GameObject* bar = Make("BossBar", canvas);
        bar->AddComponent<RectTransform>();
        bar->SetActive(false);
        boss = Make("Boss")->AddComponent<UIBossHealth>();
        boss->health = bar;
        boss->bossName = Label(*scene, "Name", &bar->GetTransform());
        boss->healthFill = Picture(*scene, "Fill", &bar->GetTransform());
        // An odd starting fill, so that a full bar after Load can only come from the component
        // resetting it.
        boss->healthFill->SetFillAmount(0.3f);
        Load();
    }
    UIBossHealth* boss = nullptr;
};

TEST_F(BossBarTest, NamesTheLastEnemyTemplateAndStartsFullAndHidden) {
    Build("THE BRUTE");
    EXPECT_EQ(boss->bossName->text, "THE BRUTE");
    EXPECT_FLOAT_EQ(boss->healthFill->FillAmount(), 1.0f);
    EXPECT_FALSE(boss->health->ActiveSelf());
    Enemy::OnBossArrived.Raise(6);
    EXPECT_TRUE(boss->health->ActiveSelf());
    EXPECT_EQ(boss->totalShotsToKill, 6);
}

TEST_F(BossBarTest, ALastTemplateWithoutABossNameShowsAnEmptyName) {
    Build("");
    EXPECT_EQ(boss->bossName->text, "");
}

TEST_F(BossBarTest, EmptiesByTheShotsTakenAndStopsAtZero) {
    Build("THE BRUTE");
    Enemy::OnBossArrived.Raise(6);
    struct Shot {
        int count;
        float fill;
    };
    // Out of 6 shots the running totals are 2, 3, 5, 7 and 8. The fill is 1 minus total / 6, so it
    // goes 4/6, 1/2, 1/6; at 7 it would be -1/6 and has to be held at 0.
    const Shot shots[] = {
        {2, 1.0f - 2.0f / 6.0f}, {1, 0.5f}, {2, 1.0f / 6.0f}, {2, 0.0f}, {1, 0.0f}};
    int taken = 0;
    for (const Shot& shot : shots) {
        boss->Hit(shot.count);
        taken += shot.count;
        EXPECT_FLOAT_EQ(boss->healthFill->FillAmount(), shot.fill) << "after " << taken;
    }
    // Only the fill is limited: the shot count runs on past the 6 needed.
    EXPECT_EQ(boss->currentShots, 8);
}

TEST_F(BossBarTest, TheEmptiedBarGoesAMomentAfterTheBossDies) {
    Build("THE BRUTE");
    Enemy::OnEnemyDead.Raise();  // an enemy before the boss: the bar is not up
    StepSeconds(1.0f);
    EXPECT_FALSE(boss->health->ActiveSelf());
    Enemy::OnBossArrived.Raise(2);
    boss->Hit(2);
    // The bar must not vanish inside this call; it is still up right after the event and gone
    // within the next second.
    Enemy::OnEnemyDead.Raise();
    EXPECT_TRUE(boss->health->ActiveSelf()) << "the empty bar is seen with the killing hit";
    StepSeconds(1.0f);
    EXPECT_FALSE(boss->health->ActiveSelf());
}

TEST_F(BossBarTest, StopsListeningWhenDisabled) {
    Build("THE BRUTE");
    boss->SetEnabled(false);
    // The event would show the bar and store 4 as the total if the disabled component were still
    // subscribed.
    Enemy::OnBossArrived.Raise(4);
    EXPECT_FALSE(boss->health->ActiveSelf());
    EXPECT_EQ(boss->totalShotsToKill, 0);
}

// --- level progress ---

TEST_F(HudFeedbackTest, ProgressReadsTheShareOfEnemiesDeadAndIsFullAfterTheLast) {
    // Three templates make each death worth one third of the bar.
    level->prefabEnemies = {EnemyTemplate(""), EnemyTemplate(""), EnemyTemplate("BOSS")};
    // The bar comes first in the hierarchy and still hears each death after the spawner.
    auto* bar = Make("Progress")->AddComponent<UIPlayerProgress_ImageFilled>();
    bar->progressFill = Picture(*scene, "Fill", canvas);
    // Set away from zero so that the check after Load shows the bar resetting itself.
    bar->progressFill->SetFillAmount(0.7f);
    // The real spawner counts each death; with no staircases and no player here it brings no
    // one on and hops no one, and says so in the log.
    auto* enemies = Make("Enemies")->AddComponent<EnemiesManager>();
    Load();
    EXPECT_FLOAT_EQ(bar->progressFill->FillAmount(), 0.0f);

    // Keeps the expected log lines out of the test output. Only EXPECT checks follow before the
    // echo is switched back on, and they do not leave the test early.
    Log::SetEcho(false);
    const float expected[] = {1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
    for (float fill : expected) {
        Enemy::OnEnemyDead.Raise();
        // Checked before any frame is stepped, so the bar must update while the event is being
        // raised, with the new death already counted.
        EXPECT_FLOAT_EQ(bar->progressFill->FillAmount(), fill);
        Step(3);
    }
    Log::SetEcho(true);
    // One past the last index, 2: the count moves on even when no enemy is left to bring on.
    EXPECT_EQ(enemies->currentIndex, 3);
    Enemy::OnBossArrived.Raise(3);
    EXPECT_FLOAT_EQ(bar->progressFill->FillAmount(), 1.0f) << "a boss arriving changes nothing";
}

// --- lives crosses ---

class LivesTest : public HudFeedbackTest {
  protected:
    // Lives and crosses are separate figures so that a case can make them disagree.
    void Build(int lives, int crosses) {
        level->lives = lives;
        ui = Make("Lives")->AddComponent<PlayerLivesUI>();
        for (int i = 0; i < crosses; ++i) {
            ui->lifeCross.emplace_back(Picture(*scene, "Cross" + std::to_string(i), canvas));
            GameObject* vfx = Make(("Vfx" + std::to_string(i)).c_str(), canvas);
            vfx->SetActive(false);
            ui->vfxs.emplace_back(vfx);
        }
        Load();
    }
    // Both signs are needed: a red cross whose effect is still off does not count as marked. The
    // index must be below the number of crosses built.
    bool Marked(int i) const {
        return ui->lifeCross[i]->color == Color{1.0f, 0.0f, 0.0f, 1.0f} &&
               ui->vfxs[i]->ActiveSelf();
    }
    PlayerLivesUI* ui = nullptr;
};

TEST_F(LivesTest, EachMissMarksTheNextCrossAndAFourthChangesNothing) {
    Build(3, 3);
    EXPECT_EQ(ui->totalLivesAtStart, 3);
    for (int miss = 0; miss < 4; ++miss) {
        ui->LostLife();
        for (int i = 0; i < 3; ++i) {
            // After miss 1, crosses 0 and 1 are marked and cross 2 is not. At miss 3 the condition
            // holds for all three, so the fourth call must leave them as they were.
            EXPECT_EQ(Marked(i), i <= miss) << "miss " << miss << ", cross " << i;
        }
    }
    // The index stops at the number of lives, although LostLife was called four times.
    EXPECT_EQ(ui->currentLifeIndex, 3);
}

TEST_F(LivesTest, AMarkedCrossKicksOutAndSettles) {
    Build(3, 3);
    ui->LostLife();
    Transform& cross = ui->lifeCross[0]->GetTransform();
    // Read right after the call with no frame stepped, so the kick is applied at once and then
    // eases back to 1.
    EXPECT_GT(cross.LocalScale().x, 1.2f);
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(cross.LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(ui->lifeCross[1]->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(LivesTest, MoreLivesThanCrossesCountsOnWithoutTouchingMissingCrosses) {
    Build(4, 2);
    for (int miss = 0; miss < 4; ++miss) {
        // The third and fourth calls stand for indices 2 and 3, which lie beyond both two-element
        // lists and must not be used to read them.
        ui->LostLife();
    }
    EXPECT_TRUE(Marked(0));
    EXPECT_TRUE(Marked(1));
    // Reaches 4 with only two crosses, so the limit on the index is the number of lives and not
    // the number of pictures.
    EXPECT_EQ(ui->currentLifeIndex, 4);
}

}  // namespace
