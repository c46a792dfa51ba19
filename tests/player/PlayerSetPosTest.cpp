/*
 * Checks where the player's root and blade end up after a throw: a hop to a new position after a
 * kill, a hop back after a boss hit, and a respawn after a miss. The tests call the hit, hop and
 * reset methods directly, in the order play would, and step frames between them. They then compare
 * the root, the rest position kept by the lives component, the stair side, the camera target and
 * the flags on the current blade.
 */
#include <cmath>

#include "player/PlayerFixture.h"

namespace {

class PlayerSetPosTest : public PlayerFixture {
  protected:
    static float Angle(const Transform& t) { return glm::degrees(glm::angle(t.Rotation())); }
    // A throw that struck an enemy: flying, its blade ignoring contacts until the next rest.
    void StruckAnEnemy(float rot) {
        // The throw must be in flight for a few frames before the hit, so the hop starts away from
        // the rest position.
        ThrowAt(rot);
        Step(3);
        player.Model()->HitEnemy(nullptr, nullptr);
    }
};

TEST_F(PlayerSetPosTest, AfterAKillTheRootHopsUprightToTheNextPositionAndTheSideSwitches) {
    StruckAnEnemy(60.0f);
    const glm::vec3 knifePos{1.0f, 0.9f, 0.6f};
    player.setPos->JumpToPos(knifePos);
    EXPECT_TRUE(player.setPos->isSettingNewPosition);
    // Five frames fall inside the hop and the eight after them reach past its end, so the state is
    // seen on both sides of the landing.
    Step(5);
    EXPECT_EQ(State(), PLAYER_STATE::SHOOTING) << "the state turns only when the hop lands";
    Step(8);
    // The root rests 0.1 above the knife position: 0.9 becomes 1.0, while x and z stay as given.
    const glm::vec3 landed = knifePos + glm::vec3(0.0f, 0.1f, 0.0f);
    EXPECT_NEAR(glm::distance(Root().Position(), landed), 0.0f, 1e-5f);
    EXPECT_NEAR(Angle(Root()), 0.0f, 1e-3f);
    EXPECT_EQ(State(), PLAYER_STATE::IDLE);
    EXPECT_FALSE(player.setPos->isSettingNewPosition);
    EXPECT_EQ(player.level->targetStairDirection, STAIR_DIR::LEFT);
    EXPECT_TRUE(player.cameraController->isSettingZPos);
    // The camera aims 1.875 behind the landed root in z: 0.6 - 1.875 = -1.275.
    EXPECT_FLOAT_EQ(player.cameraController->targetZ, landed.z - 1.875f);
    EXPECT_EQ(player.lives->currentPlayerRestPosition, Root().Position());
    EXPECT_FALSE(player.Model()->isResettingPosAfterHitEnemy) << "the blade resolves again";
    // More frames would expose a movement still running on the root after the landing.
    Step(10);
    EXPECT_NEAR(glm::distance(Root().Position(), landed), 0.0f, 1e-5f) << "and stays there";
}

TEST_F(PlayerSetPosTest, AfterABossHitTheRootHopsBackToWhereTheFlipStarted) {
    // Set before the throw, so the place to return to differs from where the level puts the
    // player.
    Root().SetPosition({0.4f, 0.5f, 0.2f});
    StruckAnEnemy(100.0f);
    player.setPos->JumpBackToSamePos();
    StepSeconds(0.3f);
    EXPECT_NEAR(glm::distance(Root().Position(), glm::vec3(0.4f, 0.5f, 0.2f)), 0.0f, 1e-5f);
    EXPECT_NEAR(Angle(Root()), 0.0f, 1e-3f);
    EXPECT_EQ(State(), PLAYER_STATE::IDLE);
    // The side and the camera stay as they were, because the player has not moved on to another
    // stair.
    EXPECT_EQ(player.level->targetStairDirection, STAIR_DIR::RIGHT);
    EXPECT_FALSE(player.cameraController->isSettingZPos);
    EXPECT_EQ(player.lives->currentPlayerRestPosition, glm::vec3(0.4f, 0.5f, 0.2f));
}

TEST_F(PlayerSetPosTest, TwoMissesLeaveTwoDeadBladesWhereTheyStruckAndEachRespawnIsFresh) {
    StartLevel();
    const glm::vec3 localPos = player.lives->startLocalPosOfModel;
    const glm::vec3 localScale = player.lives->startLocalScaleOfModel;
    // Refs test false once their object is destroyed, which lets the final loop tell a kept blade
    // from a removed one.
    std::vector<Ref<GameObject>> spent;
    std::vector<glm::vec3> struckAt;
    for (int miss = 0; miss < 2; ++miss) {
        // The two throws leave at 40 and 70 degrees, so the blades stop in different places.
        ThrowAt(40.0f + 30.0f * static_cast<float>(miss));
        Step(12);  // well clear of the rest spot, where a spent blade would be taken away
        PlayerObjectModel* model = player.Model();
        model->HitWall();
        spent.emplace_back(&model->GetGameObject());
        // Taken before the reset, which detaches this blade and moves the root back to the start.
        struckAt.push_back(model->GetTransform().Position());
        player.lives->ResetPlayer();
        EXPECT_EQ(State(), PLAYER_STATE::IDLE);
        EXPECT_EQ(Root().Position(), player.common->playerStartPos);
        EXPECT_NEAR(Angle(Root()), 0.0f, 1e-3f);
        PlayerObjectModel* fresh = player.Model();
        ASSERT_NE(fresh, model);
        EXPECT_EQ(fresh->GetTransform().Parent(), &Root());
        EXPECT_EQ(fresh->GetTransform().LocalPosition(), localPos);
        EXPECT_EQ(fresh->GetTransform().LocalScale(), localScale);
        EXPECT_FALSE(fresh->isDead || fresh->hasHitExtraTarget);
    }
    // Time for a late removal or leftover movement to show on the spent blades.
    Step(30);
    for (size_t i = 0; i < spent.size(); ++i) {
        ASSERT_TRUE(spent[i]);
        EXPECT_EQ(spent[i]->GetTransform().Parent(), nullptr);
        EXPECT_NEAR(glm::distance(spent[i]->GetTransform().Position(), struckAt[i]), 0.0f, 1e-5f);
        // With no parent left, the world scale must still match the scale the blade had under the
        // root.
        EXPECT_NEAR(spent[i]->GetTransform().LossyScale().x, localScale.x, 1e-5f);
    }
}

TEST_F(PlayerSetPosTest, ABladeSpentWhereTheFreshOneAppearsIsTakenAway) {
    // As an explosive leaves it: dead on the spot it rests on.
    PlayerObjectModel* model = player.Model();
    // A Ref rather than the raw pointer, because the object is expected to be gone when it is
    // checked.
    const Ref<GameObject> spent(&model->GetGameObject());
    model->HitWall();
    player.lives->ResetPlayer();
    Step();
    EXPECT_FALSE(spent) << "not drawn through the fresh blade";
    ASSERT_NE(player.Model(), nullptr);
    EXPECT_FALSE(player.Model()->isDead);
}

TEST_F(PlayerSetPosTest, ANewRestClearsOnlyTheEnemyFlagOfTheCurrentBlade) {
    PlayerObjectModel* model = player.Model();
    // Both flags are set so the test can tell the one a new rest clears from the one it must keep.
    model->hasHitExtraTarget = true;
    model->isResettingPosAfterHitEnemy = true;
    player.lives->UpdatePlayerRestPos({1.0f, 2.0f, 3.0f});
    EXPECT_FALSE(model->isResettingPosAfterHitEnemy);
    EXPECT_TRUE(model->hasHitExtraTarget) << "a miss of this blade still costs no life";
    EXPECT_EQ(player.lives->currentPlayerRestPosition, glm::vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
