// What a broken explosive lists of its pieces takes no memory in play, whether it was made with
// its enemy ahead of play or kept in a pool.
#include <functional>

#include "enemies/EnemyScene.h"
#include "enemies/TargetBody.h"
#include "platform/core/InstancePools.h"
#include "support/AllocationCounter.h"

namespace {

// A component whose routines give the scene's list of routines room, so that only what a break
// lists is counted.
class RoutineRoom : public Component {
    STAIRBLADE_COMPONENT(RoutineRoom)
  public:
    void Fields(FieldVisitor&) override {}
};

class TargetRoomTest : public EnemyScene {
  protected:
    // The pieces' root of a break into the most pieces a strike asks for, under the level's
    // object (where a break moves it).
    GameObject* PiecesRoot() {
        GameObject* root = Make("Bomb Pieces", &level->GetTransform());
        for (int i = 0; i < 4; ++i) {
            Make("Piece", &root->GetTransform());
        }
        return root;
    }
    void KeepRoutineRoom() {
        auto* room = Make("Routines")->AddComponent<RoutineRoom>();
        for (int i = 0; i < 8; ++i) {
            room->StartRoutine(1.0f, [] {});
        }
        room->StopAllRoutines();
        Step();
    }
};

struct ReadyCase {
    const char* name;
    std::function<ExplosiveTarget*(Scene&)> make;
};
void PrintTo(const ReadyCase& c, std::ostream* os) {
    *os << c.name;
}

class ExplosiveRoomTest : public TargetRoomTest, public ::testing::WithParamInterface<ReadyCase> {
  public:
    // Carried by an enemy made ahead, inactive, its targets given their bodies ahead.
    static ExplosiveTarget* MadeWithItsEnemy(Scene& scene) {
        GameObject* holder = scene.CreateObject("Enemies Waiting");
        holder->SetActive(false);
        GameObject* bomb =
            scene.Instantiate(*Template("enemies/Bomb")->Root(), &holder->GetTransform());
        target_body::AddHeldBodiesAhead(*holder);
        return bomb->GetComponent<ExplosiveTarget>();
    }
    // A thrown one taken from the pool made with the level.
    static ExplosiveTarget* KeptInAPool(Scene& scene) {
        const GameObject& thrown = *Template("enemies/ThrownBomb")->Root();
        scene.GetSystem<InstancePools>().Prepare(thrown, 1);
        return scene.Instantiate(thrown)->GetComponent<ExplosiveTarget>();
    }
};

TEST_P(ExplosiveRoomTest, ABreakListsItsPiecesWithoutAllocating) {
    ExplosiveTarget* bomb = GetParam().make(*scene);
    ASSERT_NE(bomb, nullptr);
    GameObject* root = PiecesRoot();
    KeepRoutineRoom();

    const long before = AllocationCounter::Count();
    bomb->AfterFractureCompleted({root, nullptr});
    const long made = AllocationCounter::Count() - before;

    EXPECT_EQ(made, 0);
    ASSERT_EQ(bomb->fracturedPieces.size(), 5u);
    EXPECT_EQ(bomb->fracturedPieces[0].Get(), &root->GetTransform());
    EXPECT_EQ(bomb->fracturedPieces[4].Get(), root->GetTransform().Children().back());
}

INSTANTIATE_TEST_SUITE_P(
    Readied, ExplosiveRoomTest,
    ::testing::Values(ReadyCase{"MadeWithItsEnemy", &ExplosiveRoomTest::MadeWithItsEnemy},
                      ReadyCase{"KeptInAPool", &ExplosiveRoomTest::KeptInAPool}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
