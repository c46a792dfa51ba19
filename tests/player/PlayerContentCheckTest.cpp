#include <string>
#include <vector>

#include "platform/anim/MeshFracture.h"
#include "player/PlayerFixture.h"

namespace {

class PlayerContentCheckTest : public PlayerFixture {
  protected:
    std::vector<std::string> Problems() const {
        std::vector<std::string> problems;
        for (const Component* component : scene->FindObjectsOfType<Component>(true)) {
            const std::string type = component->TypeName();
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
    scene->DestroyImmediate(player.Model()->GetComponent<MeshFracture>());
    player.Model()->aimLine.Reset();
    scene->DestroyImmediate(player.follow);
    scene->DestroyImmediate(player.shoot);
    player.lives->prefabModel = {};
    const std::vector<std::string> problems = Problems();
    EXPECT_EQ(problems.size(), 5u) << ::testing::PrintToString(problems);
    for (const char* part :
         {"MeshFracture", "aimLine", "CameraFollow", "PlayerShoot", "prefabModel"}) {
        EXPECT_TRUE(Mentions(problems, part)) << part;
    }
}

}  // namespace
