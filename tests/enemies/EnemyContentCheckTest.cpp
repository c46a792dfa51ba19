/*
 * Hands enemy content to CheckContent and reads back the problems it reports, first with sound
 * data and then with data spoiled by the test. CheckContent appends to the caller's vector, so an
 * empty vector means the content passed. Joined flattens that vector into one string, which serves
 * both for substring searches and as the failure message.
 */
#include <string>
#include <vector>

#include "enemies/CharacterAnimationController.h"
#include "enemies/EnemyScaler.h"
#include "enemies/EnemyScene.h"

namespace {

class EnemyContentCheckTest : public EnemyScene {
  protected:
    static std::string Joined(const std::vector<std::string>& problems) {
        std::string all;
        for (const std::string& problem : problems) {
            all += problem + "\n";
        }
        return all;
    }
};

struct ScaleCase {
    const char* name;
    int shots;
    std::vector<float> scales;
    bool reported;
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}
class ScaleTableCheckTest : public EnemyContentCheckTest,
                            public ::testing::WithParamInterface<ScaleCase> {};

// The final hit needs no scale, so a boss with n shots needs n - 1 of them. With 3 shots, {0.8,
// 0.6} is enough and {0.8} is one short; with 2 shots an empty table is reported, while a spare
// entry is accepted.
TEST_P(ScaleTableCheckTest, AShrinkingBossNeedsAScaleForEveryHitItCanSurvive) {
    const ScaleCase& c = GetParam();
    GameObject* boss = Spawn("enemies/ShrinkingBoss");
    boss->GetComponent<Enemy>()->shotsToKill = c.shots;
    boss->GetComponent<EnemyScaler>()->scalesOnHit = c.scales;
    std::vector<std::string> problems;
    boss->GetComponent<EnemyScaler>()->CheckContent(problems);
    EXPECT_EQ(!problems.empty(), c.reported) << Joined(problems);
    if (c.reported) {
        // A report must also name the field, so that some unrelated problem cannot satisfy the
        // case.
        EXPECT_NE(Joined(problems).find("scalesOnHit"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, ScaleTableCheckTest,
                         ::testing::Values(ScaleCase{"Enough", 3, {0.8f, 0.6f}, false},
                                           ScaleCase{"OneShort", 3, {0.8f}, true},
                                           ScaleCase{"Empty", 2, {}, true},
                                           ScaleCase{"Spare", 2, {0.8f, 0.6f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyContentCheckTest, TheShippedShrinkingBossHasScalesForEveryHit) {
    GameObject* boss = Spawn("enemies/ShrinkingBoss");
    std::vector<std::string> problems;
    // Neither shotsToKill nor scalesOnHit is overridden here, so the pair stored in the template
    // has to agree.
    boss->GetComponent<EnemyScaler>()->CheckContent(problems);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST_F(EnemyContentCheckTest, TheTableMustHoldEveryClipTheLevelsEnemiesAskFor) {
    level->prefabEnemies = {Template("enemies/Enemy"), Template("enemies/ShrinkingBoss")};
    std::vector<std::string> problems;
    clips->CheckContent(problems);
    EXPECT_TRUE(problems.empty()) << Joined(problems);

    (*clips->characterAnimations)[24] = {};  // PAIN named by no clip
    // Keeps indexes 0 to 21, which leaves TAUNT1 (21) as the last clip and also cuts off the entry
    // emptied above.
    clips->characterAnimations->resize(22);  // TAUNT2 and TAUNT3 gone, and PAIN with them
    clips->CheckContent(problems);
    const std::string all = Joined(problems);
    EXPECT_NE(all.find("PAIN (24), which enemies/ShrinkingBoss plays when hit"), std::string::npos)
        << all;
    EXPECT_NE(all.find("TAUNT2 (22), which enemies/Enemy plays as a taunt"), std::string::npos)
        << all;
    EXPECT_EQ(all.find("RUN"), std::string::npos) << all;
    EXPECT_EQ(all.find("TAUNT1"), std::string::npos) << all;
    // The trailing space ends the template name, so a longer name that starts the same way would
    // not match.
    EXPECT_EQ(all.find("PAIN (24), which enemies/Enemy "), std::string::npos)
        << "only the shrinking boss asks for PAIN";
}

TEST_F(EnemyContentCheckTest, ACharacterNeedsAStartClip) {
    GameObject* enemy = Spawn("enemies/Enemy");
    auto* controller = enemy->GetComponent<CharacterAnimationController>();
    std::vector<std::string> problems;
    controller->CheckContent(problems);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    // The same controller passed just above, so the new report can only come from emptying this
    // list.
    controller->startAnimationClips.clear();
    controller->CheckContent(problems);
    EXPECT_NE(Joined(problems).find("startAnimationClips is empty"), std::string::npos);
}

}  // namespace
