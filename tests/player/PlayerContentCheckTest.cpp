/*
 * Asks the components of a built player scene what content they miss, and checks the answers
 * against pieces the tests remove on purpose. Problems() gathers the reports into one list and
 * Mentions() looks for a word in them. The last two tests leave that list aside: one has the scene
 * parser refuse a player root that lacks a component, the other destroys the level data during a
 * throw and expects a logged error while play goes on.
 */
#include <string>
#include <vector>

#include "platform/anim/MeshFracture.h"
#include "platform/io/SceneFile.h"
#include "player/PlayerFixture.h"

namespace {

class PlayerContentCheckTest : public PlayerFixture {
  protected:
    std::vector<std::string> Problems() const {
        std::vector<std::string> problems;
        for (const Component* component : scene->FindObjectsOfType<Component>(true)) {
            const std::string type = component->TypeName();
            // rfind with position 0 can only match at the start, so this is a prefix test:
            // "PlayerFlip" passes, a name with "Player" further in does not.
            if (type.rfind("Player", 0) == 0 || type == "CameraController") {
                component->CheckContent(problems);
            }
        }
        return problems;
    }
    static bool Mentions(const std::vector<std::string>& problems, const std::string& part) {
        for (const std::string& problem : problems) {
            if (problem.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(PlayerContentCheckTest, AWholePlayerHasNothingToReport) {
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(PlayerContentCheckTest, EachMissingPieceIsNamed) {
    scene->DestroyImmediate(player.Model()->GetComponent<BoxCollider>());
    player.Model()->aimLine.Reset();
    player.lives->prefabModel = {};
    const std::vector<std::string> problems = Problems();
    // The exact count matters because Mentions() alone would still pass if one removal set off
    // extra reports.
    EXPECT_EQ(problems.size(), 3u) << ::testing::PrintToString(problems);
    for (const char* part : {"collider", "aimLine", "prefabModel"}) {
        EXPECT_TRUE(Mentions(problems, part)) << part;
    }
}

TEST_F(PlayerContentCheckTest, APlayerRootWithoutItsFlightIsRefusedAtLoad) {
    std::string error;
    EXPECT_EQ(SceneFile::Parse(R"({"objects": [{"name": "Player", "components": [
                                   {"type": "PlayerControl"}, {"type": "PlayerFlip"},
                                   {"type": "PlayerSetPos"}]}]})",
                               "player.json", "Player", error),
              nullptr);
    EXPECT_NE(error.find("component PlayerControl needs a PlayerShoot on the same object"),
              std::string::npos)
        << error;
}

TEST_F(PlayerContentCheckTest, ALevelDataGoneMidLevelCostsAnErrorLineNotACrash) {
    Release();
    StepSeconds(0.2f);
    TapToThrow();
    scene->DestroyImmediate(&player.level->GetGameObject());
    Log::SetEcho(false);
    // Lines logged earlier are dropped, so the match below can only come from the raise.
    Log::Clear();
    PlayerCollider::OnHitWall.Raise();
    EXPECT_TRUE(LogHas("PlayerControl.Dead: there is no LevelData"));
    player.setPos->JumpToPos({0.0f, 1.0f, 0.0f});
    StepSeconds(0.5f);
    EXPECT_EQ(State(), PLAYER_STATE::IDLE) << "the hop still lands";
    Log::SetEcho(true);
}

}  // namespace
