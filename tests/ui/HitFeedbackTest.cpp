// The felt side of an enemy hit: the hit sound (with the headshot's own ring) and the camera's
// zoom punch, which always comes back to the resting view.
#include "enemies/ExplosiveTarget.h"
#include "enemies/ExtraTarget.h"
#include "player/PlayerCollider.h"
#include "support/FeedbackScene.h"
#include "support/FlowScene.h"
#include "support/SceneFixture.h"
#include "ui/HitFeedback.h"

using namespace feedback_test;

namespace {

// Raises the static hit and break events by hand and checks what HitFeedback does with them: the
// sounds started, the camera's field of view and the alpha of the flash picture. SetUp builds the
// flow objects first, because the clips and the flash hang on them, then wires the feedback with
// the lifecycle held back and runs one frame. Each test starts from a view of 60 degrees and a
// clear flash, raises events and steps through the punch.
class HitFeedbackTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        flow.Build(*scene);
        flow.sound->hit = FlowScene::Clip("hit");
        flow.sound->woodBreak = FlowScene::Clip("woodBreak");
        scene->SuspendLifecycle();
        camera = MainCamera(*scene);
        camera->fieldOfView = 60.0f;
        feedback = Make("Feedback")->AddComponent<HitFeedback>();
        feedback->headshotClip = FlowScene::Clip("headshot");
        feedback->explosionClip = FlowScene::Clip("explosion");
        flash = Picture(*scene, "Flash", &flow.ui->GetTransform());
        flash->SetAlpha(0.0f);
        feedback->headshotFlash = flash;
        scene->ResumeLifecycle();
        Step();
    }
    AudioSource& Sfx() { return *flow.sound->sfxSource; }
    // The narrowest field of view over the next `frames` frames.
    float Narrowest(int frames) {
        // Starts from the current view, so a punch already applied when the event was raised
        // counts too.
        float narrowest = camera->fieldOfView;
        for (int i = 0; i < frames; ++i) {
            Step();
            narrowest = std::min(narrowest, camera->fieldOfView);
        }
        return narrowest;
    }

    FlowScene flow;
    Camera* camera = nullptr;
    HitFeedback* feedback = nullptr;
    Image* flash = nullptr;
};

TEST_F(HitFeedbackTest, ABodyHitSoundsAndPunchesTheCameraBriefly) {
    PlayerCollider::OnEnemyHitRagdoll.Raise(false);
    EXPECT_EQ(Sfx().playsStarted, 1);
    EXPECT_EQ(Sfx().LastStarted().clip.get(), flow.sound->hit.Get());
    const float narrowest = Narrowest(12);
    // The view is sampled once per frame and can miss the exact peak of the punch, hence the
    // tolerance.
    EXPECT_NEAR(narrowest, 60.0f - feedback->bodyPunchDegrees, 0.3f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f) << "back at rest after the punch";
}

TEST_F(HitFeedbackTest, AHeadshotRingsOnTopAndPunchesHarder) {
    PlayerCollider::OnEnemyHitRagdoll.Raise(true);
    // The ring is added to the ordinary hit sound and does not replace it; it starts second, so it
    // is the last one started.
    EXPECT_EQ(Sfx().playsStarted, 2);
    EXPECT_EQ(Sfx().LastStarted().clip.get(), feedback->headshotClip.Get());
    const float narrowest = Narrowest(12);
    EXPECT_NEAR(narrowest, 60.0f - feedback->headshotPunchDegrees, 0.5f);
    EXPECT_LT(narrowest, 60.0f - feedback->bodyPunchDegrees - 2.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(HitFeedbackTest, OnlyAHeadshotFlashesTheScreen) {
    PlayerCollider::OnEnemyHitRagdoll.Raise(false);
    EXPECT_FLOAT_EQ(flash->color.a, 0.0f);
    PlayerCollider::OnEnemyHitRagdoll.Raise(true);
    EXPECT_GT(flash->color.a, 0.3f);
    // 0.35 s is 21 frames, by which time the flash must have faded out completely.
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(flash->color.a, 0.0f);
}

struct Break {
    const char* what;
    // Points at the static event itself, so Raise reaches the listeners registered on it.
    const Event<>* event;
    const char* clip;
    bool hard;
};
void PrintTo(const Break& b, std::ostream* os) {
    *os << b.what;
}
class TargetBreakTest : public HitFeedbackTest, public ::testing::WithParamInterface<Break> {};

TEST_P(TargetBreakTest, EveryBreakIsHeardAndFelt) {
    GetParam().event->Raise();
    EXPECT_EQ(Sfx().playsStarted, 1);
    EXPECT_EQ(Sfx().LastStarted().clip->Name(), GetParam().clip);
    const float narrowest = Narrowest(12);
    const float degrees =
        GetParam().hard ? feedback->headshotPunchDegrees : feedback->bodyPunchDegrees;
    EXPECT_NEAR(narrowest, 60.0f - degrees, 0.5f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
    EXPECT_FLOAT_EQ(flash->color.a, 0.0f) << "only a headshot flashes";
}

// The same bomb clip goes with two strengths: breaking the bomb punches like a body hit, and only
// the detonation punches like a headshot.
INSTANTIATE_TEST_SUITE_P(
    Breaks, TargetBreakTest,
    ::testing::Values(Break{"fruit", &ExtraTarget::OnTargetHit, "woodBreak", false},
                      Break{"bomb broken", &ExplosiveTarget::OnExplosiveHit, "explosion", false},
                      Break{"bomb on the blade", &ExplosiveTarget::OnExplosiveDetonated,
                            "explosion", true}));

TEST_F(HitFeedbackTest, QuickHitsNeverRatchetTheZoom) {
    for (int hit = 0; hit < 5; ++hit) {
        // Hits 0, 2 and 4 are headshots. They come two frames apart, so a new punch can begin
        // before the last has ended; taking the narrowed view as the resting one would leave the
        // camera short of 60.
        PlayerCollider::OnEnemyHitRagdoll.Raise(hit % 2 == 0);
        Step(2);
    }
    Step(12);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(HitFeedbackTest, DisablingMidPunchRestoresTheView) {
    PlayerCollider::OnEnemyHitRagdoll.Raise(true);
    Step(3);
    EXPECT_LT(camera->fieldOfView, 60.0f);
    // The view must be back at once, since no frame is stepped between this call and the check.
    feedback->SetEnabled(false);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
    PlayerCollider::OnEnemyHitRagdoll.Raise(true);
    // Both plays belong to the first headshot, its hit and its ring; the second event adds none.
    EXPECT_EQ(Sfx().playsStarted, 2) << "no longer listening";
}

}  // namespace
