/*
 * Checks what a blade's contacts lead to by handing PlayerCollider made-up collisions instead of
 * waiting for the physics to find them. SetUp lays out the things a blade can meet; a test then
 * puts the player in SHOOTING, touches them in a chosen order and reads the blade's flags, the
 * events counted in outcomes, and the coins, lives and texts. Contacts do nothing in the other
 * states tried here, so the state has to be set before the first touch. A contact is recorded
 * first and takes effect when resolved, which lets some tests record several and resolve them
 * together. The last test flies a real throw, because it checks movement after the hit.
 */
#include <string>
#include <vector>

#include "enemies/ExplosiveTarget.h"
#include "enemies/ExtraTarget.h"
#include "level/GoalMultipleBlock.h"
#include "platform/anim/MeshFracture.h"
#include "platform/physics/Collision.h"
#include "platform/render/Outline.h"
#include "player/PlayerFixture.h"

namespace {

class PlayerColliderTest : public PlayerFixture {
  protected:
    // The base SetUp has to come first: it builds the player in the scene that the objects below
    // are added to. The closing Step runs one frame with everything in place before a test begins.
    void SetUp() override {
        PlayerFixture::SetUp();
        StartLevel();
        stair = Solid("Stair", "Stair", {3.0f, 0.3f, 0.0f});
        Solid("Ground", "Ground", {0.0f, -0.5f, 0.0f});
        GameObject* enemy = Make("Enemy");
        enemy->GetTransform().SetPosition({-3.0f, 1.0f, 0.0f});
        // Parts are placed relative to their enemy at (-3, 1, 0), so the body lies at world (-3,
        // 1, 0) and the head, 0.5 higher, at (-3, 1.5, 0). Kinematic bodies are not moved by
        // gravity, so both stay there while frames run.
        body = Solid("Body", "Enemy", {0.0f, 0.0f, 0.0f}, &enemy->GetTransform());
        body->AddComponent<Rigidbody>()->SetKinematic(true);
        head = Solid("Head", "EnemyHead", {0.0f, 0.5f, 0.0f}, &enemy->GetTransform());
        head->AddComponent<Rigidbody>()->SetKinematic(true);
        extra = Breakable("Fruit", "ExtraTarget", {0.0f, 3.0f, 0.0f});
        auto* fruit = extra->AddComponent<ExtraTarget>();
        fruit->SetEnabled(false);  // its own lifecycle is the enemies' business
        // The fruit's 5 and the bomb's 7 differ, so the score text shows which target was struck.
        // Both values are read although the components are disabled.
        fruit->coinEarnValue = 5;
        explosive = Breakable("Bomb", "ExplosiveTarget", {0.0f, 5.0f, 0.0f});
        auto* bomb = explosive->AddComponent<ExplosiveTarget>();
        bomb->SetEnabled(false);
        bomb->coinEarnValue = 7;
        GameObject* column = Make("GoalBlock");
        column->GetTransform().SetPosition({0.0f, 7.0f, 0.0f});
        goal = column->AddComponent<GoalMultipleBlock>();
        // Starts switched off, so that finding it enabled later proves the goal hit lit it.
        goal->outlineHighlight = column->AddComponent<Outline>();
        goal->outlineHighlight->SetOn(false);
        // The tag and the collider sit on this child while GoalMultipleBlock sits on its parent,
        // so a contact with the face has to find its way up to the column.
        goalPart = Solid("Face", "GoalBlock", {0.0f, 0.0f, 0.0f}, &column->GetTransform());
        Step();
    }

    // The position is local: it equals the world position only when no parent is given.
    GameObject* Solid(const char* name, const char* tag, glm::vec3 pos,
                      Transform* parent = nullptr) {
        GameObject* object = Make(name, parent);
        object->SetTag(tag);
        object->GetTransform().SetLocalPosition(pos);
        object->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.2f));
        return object;
    }
    // Broken() reads the MeshFracture added here without a null check, so pass it only objects
    // made by this helper.
    GameObject* Breakable(const char* name, const char* tag, glm::vec3 pos) {
        GameObject* object = Solid(name, tag, pos);
        object->AddComponent<MeshRenderer>()->mesh = {"Box", Mesh::Box()};
        object->AddComponent<MeshFracture>();
        return object;
    }
    // The blade's contact with `other` as the physics reports it.
    void Touch(GameObject* other) {
        Collision collision;
        collision.gameObject = other;
        collision.collider = other->GetComponent<Collider>();
        collision.rigidbody = other->GetComponent<Rigidbody>();
        // The contact point is the object's centre, not a point on its surface. That is enough
        // when contacts are resolved one at a time, since there is nothing to order them against.
        collision.point = other->GetTransform().Position();
        auto* contacts = player.Model()->GetComponent<PlayerCollider>();
        // Recording and resolving in one go makes each Touch a physics step of its own, so two
        // calls in a row are two hits in that order. Tests that need several contacts in one step
        // call these two methods themselves.
        contacts->OnCollisionEnter(collision);
        contacts->ResolveContacts();
    }
    // A trigger needs no ResolveContacts: its outcome is there as soon as the call returns.
    void EnterBoundary() {
        Collider& side = *scene->Find("Boundary/Side")->GetComponent<Collider>();
        player.Model()->GetComponent<PlayerCollider>()->OnTriggerEnter(side);
    }
    // Sets the state alone, without a throw. The blade stays where it is, and no frame runs until
    // a test steps.
    void Shooting() { player.control->playerState = PLAYER_STATE::SHOOTING; }
    int Coins() const { return player.flow.game->coinsEarnedInThisLevel; }
    bool Broken(GameObject* target) const {
        return target->GetComponent<MeshFracture>()->isFractured;
    }

    GameObject* stair = nullptr;
    GameObject* body = nullptr;
    GameObject* head = nullptr;
    GameObject* extra = nullptr;
    GameObject* explosive = nullptr;
    GameObject* goalPart = nullptr;
    GoalMultipleBlock* goal = nullptr;
};

struct StateCase {
    const char* name;
    PLAYER_STATE state;
};

class PlayerColliderStateTest : public PlayerColliderTest,
                                public ::testing::WithParamInterface<StateCase> {};

TEST_P(PlayerColliderStateTest, OutsideAThrowNoContactOfAnyKindDoesAnything) {
    player.control->playerState = GetParam().state;
    // Ground is looked up by name because SetUp keeps no pointer to it.
    for (GameObject* other :
         {stair, scene->Find("Ground"), body, head, extra, explosive, goalPart}) {
        Touch(other);
    }
    EnterBoundary();
    const PlayerObjectModel& model = *player.Model();
    EXPECT_FALSE(model.isDead);
    EXPECT_FALSE(model.isResettingPosAfterHitEnemy);
    EXPECT_FALSE(model.hasHitExtraTarget);
    // Both counters only ever go up, so a sum of zero means that neither event was raised.
    EXPECT_EQ(outcomes.hitWall + outcomes.afterExtraTarget, 0);
    EXPECT_TRUE(outcomes.enemyHits.empty());
    EXPECT_TRUE(outcomes.goals.empty());
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(Broken(extra) || Broken(explosive));
    EXPECT_FALSE(model.GetGameObject().IsDestroyPending());
    EXPECT_EQ(player.control->playerState, GetParam().state);
}

// SHOOTING is left out because it is the state in which contacts count. The names become the ends
// of the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerColliderStateTest,
                         ::testing::Values(StateCase{"Idle", PLAYER_STATE::IDLE},
                                           StateCase{"Fliping", PLAYER_STATE::FLIPING},
                                           StateCase{"HitWall", PLAYER_STATE::HIT_WALL},
                                           StateCase{"HitEnemy", PLAYER_STATE::HIT_ENEMY},
                                           StateCase{"Goal", PLAYER_STATE::GOAL},
                                           StateCase{"IdleFalling", PLAYER_STATE::IDLE_FALLING},
                                           StateCase{"Failed", PLAYER_STATE::FAILED}),
                         [](const ::testing::TestParamInfo<StateCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PlayerColliderTest, AStairHitSticksTheBladeAndCostsALife) {
    Shooting();
    // Taken before the hit so that the checks stay with the blade that struck, whatever Model()
    // returns afterwards.
    PlayerObjectModel* model = player.Model();
    Touch(stair);
    EXPECT_TRUE(model->isDead);
    EXPECT_FALSE(model->GetComponent<BoxCollider>()->Enabled());
    EXPECT_EQ(model->GetComponent<MeshRenderer>()->SharedMaterial(), player.deadMat.Get());
    EXPECT_EQ(outcomes.hitWall, 1);
    EXPECT_EQ(player.level->lives, 2);
}

struct EnemyCase {
    const char* name;
    // Picks which part is touched first, and with it the expected result: the first part decides
    // and the second is ignored.
    bool headFirst;
};

class PlayerColliderEnemyTest : public PlayerColliderTest,
                                public ::testing::WithParamInterface<EnemyCase> {};

TEST_P(PlayerColliderEnemyTest, AnEnemyIsHitOncePerThrowAndPaysForWhereItWasHit) {
    const bool headshot = GetParam().headFirst;
    // Body and head pay different amounts, so the total exposes a second payment: 3 or 8 is right,
    // while 11 would mean both parts had paid.
    player.level->enemyHitValue = 3;
    player.level->enemyHeadshotHitValue = 8;
    Shooting();
    Touch(headshot ? head : body);
    Touch(headshot ? body : head);
    // Comparing whole vectors checks the number of events as well as their value: a second hit
    // would make the list longer and fail.
    EXPECT_EQ(outcomes.ragdollHits, std::vector<bool>{headshot});
    EXPECT_EQ(outcomes.enemyHits, std::vector<bool>{headshot});
    EXPECT_EQ(Coins(), headshot ? 8 : 3);
    EXPECT_EQ(player.ScoreTexts(), std::vector<std::string>{headshot ? "$8" : "$3"});
    EXPECT_EQ(player.popup->text, headshot ? "HEADSHOT!" : "");
    EXPECT_TRUE(player.Model()->isResettingPosAfterHitEnemy);
    Touch(stair);
    EXPECT_EQ(outcomes.hitWall, 0) << "the blade that struck ignores everything until it rests";
    EXPECT_FALSE(player.Model()->isDead);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerColliderEnemyTest,
                         ::testing::Values(EnemyCase{"Body", false}, EnemyCase{"Head", true}),
                         [](const ::testing::TestParamInfo<EnemyCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PlayerColliderTest, ContactsOfOneStepCountInTheOrderTheBladeMetThem) {
    // Flying towards +x: the head at x 0.5 comes before the body at x 1, whatever the physics
    // reported first.
    Root().SetEulerAngles({0.0f, 0.0f, 90.0f});
    // SetPosition works in world space, so the enemy's own place at x -3 does not matter here.
    head->GetTransform().SetPosition({0.5f, 0.0f, 0.0f});
    body->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    Shooting();
    auto* contacts = player.Model()->GetComponent<PlayerCollider>();
    // The body is reported first on purpose. If the order of reports decided, the hit would come
    // out as false, a body hit.
    for (GameObject* part : {body, head}) {
        Collision collision;
        collision.gameObject = part;
        collision.collider = part->GetComponent<Collider>();
        collision.point = part->GetTransform().Position();
        contacts->OnCollisionEnter(collision);
    }
    EXPECT_TRUE(outcomes.enemyHits.empty()) << "resolved together, after the step";
    contacts->ResolveContacts();
    EXPECT_EQ(outcomes.enemyHits, std::vector<bool>{true});
}

// Which part wins when both are met at the same point. With the head at y 0.2 and the body at 0, a
// line at 0.19 passes 0.01 from the head and 0.19 from the body, so it is a headshot; a line at
// 0.01 turns the distances round and the body wins.
struct SamePlaceCase {
    const char* name;
    float headY;  // the body's centre lies at y 0, on the line of the throw at y = lineY
    float lineY;
    bool headshot;
};

class PlayerColliderSamePlaceTest : public PlayerColliderTest,
                                    public ::testing::WithParamInterface<SamePlaceCase> {};

TEST_P(PlayerColliderSamePlaceTest, PartsMetAtOnePlaceCountByHowNearTheAimTheyLie) {
    const SamePlaceCase& c = GetParam();
    body->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    head->GetTransform().SetPosition({1.0f, c.headY, 0.0f});
    // The root's height is the height of the throw's line, which is how lineY becomes the aim.
    Root().SetPosition({0.0f, c.lineY, 0.0f});
    Root().SetEulerAngles({0.0f, 0.0f, 90.0f});  // the throw goes along +x
    Shooting();
    auto* contacts = player.Model()->GetComponent<PlayerCollider>();
    // The shared point leaves no difference in distance along the throw. As the body is always
    // reported first, the headshot case also fails if ties fall to the first report.
    for (GameObject* part : {body, head}) {
        Collision collision;
        collision.gameObject = part;
        collision.collider = part->GetComponent<Collider>();
        collision.point = {0.9f, 0.1f, 0.0f};  // both touched at one point, between them
        contacts->OnCollisionEnter(collision);
    }
    contacts->ResolveContacts();
    EXPECT_EQ(outcomes.enemyHits, std::vector<bool>{c.headshot});
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerColliderSamePlaceTest,
                         ::testing::Values(SamePlaceCase{"AimedAtTheHead", 0.2f, 0.19f, true},
                                           SamePlaceCase{"AimedAtTheBody", 0.2f, 0.01f, false}),
                         [](const ::testing::TestParamInfo<SamePlaceCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PlayerColliderTest, AnExtraTargetThenAStairEndsAtTheBoundaryWithNoLifeLost) {
    // A list with a single entry makes the popup text certain, whichever way an entry is picked.
    player.flow.game->fruitCutTextStrings = {"JUICY!"};
    Shooting();
    Touch(extra);
    EXPECT_TRUE(Broken(extra));
    EXPECT_EQ(player.ScoreTexts(), std::vector<std::string>{"$5"});
    EXPECT_EQ(Coins(), 0) << "a target's score is shown, not paid";
    EXPECT_EQ(player.popup->text, "JUICY!") << "a cheer from the target's list";
    PlayerObjectModel* model = player.Model();
    // Unlike a bomb, a fruit marks the blade dead at once, which is why the stair that follows is
    // ignored and only the boundary ends the throw.
    EXPECT_TRUE(model->isDead && model->hasHitExtraTarget);
    Touch(stair);
    EXPECT_EQ(outcomes.hitWall + outcomes.afterExtraTarget, 0) << "the stair is ignored";
    EXPECT_TRUE(model->GetComponent<BoxCollider>()->Enabled());
    EXPECT_EQ(State(), PLAYER_STATE::SHOOTING) << "it flies on";

    EnterBoundary();
    EXPECT_EQ(outcomes.afterExtraTarget, 1);
    EXPECT_EQ(outcomes.hitWall, 0);
    EXPECT_EQ(player.level->lives, 3);
    // Only pending: no frame has run since the boundary was entered, so the object still exists
    // and model can still be read.
    EXPECT_TRUE(model->GetGameObject().IsDestroyPending());
    EXPECT_EQ(State(), PLAYER_STATE::IDLE);
}

TEST_F(PlayerColliderTest, AnExplosiveThenAStairIsAWallHitWithNoLifeLost) {
    player.flow.game->explosiceCutTextStrings = {"BOOM!"};
    Shooting();
    Touch(explosive);
    EXPECT_TRUE(Broken(explosive));
    EXPECT_EQ(player.popup->text, "BOOM!");
    EXPECT_EQ(player.ScoreTexts(), std::vector<std::string>{"$7"});
    PlayerObjectModel* model = player.Model();
    EXPECT_TRUE(model->hasHitExtraTarget);
    // The blade is still live after a bomb, so the next contact counts. hasHitExtraTarget then
    // turns the stair hit into the event that costs no life.
    EXPECT_FALSE(model->isDead);
    Touch(stair);
    EXPECT_TRUE(model->isDead);
    EXPECT_EQ(model->GetComponent<MeshRenderer>()->SharedMaterial(), player.deadMat.Get());
    EXPECT_EQ(outcomes.afterExtraTarget, 1);
    EXPECT_EQ(outcomes.hitWall, 0);
    EXPECT_EQ(player.level->lives, 3);
}

TEST_F(PlayerColliderTest, AnExplosiveThenAnEnemyIsAnEnemyHit) {
    Shooting();
    Touch(explosive);
    Touch(body);
    EXPECT_EQ(outcomes.enemyHits, std::vector<bool>{false});
    // The single coin is the body hit at the level's untouched enemyHitValue; the bomb's 7 is
    // shown but not paid.
    EXPECT_EQ(Coins(), 1);
}

// The float multiplier on the block and the whole number the event should carry. The fraction is
// cut off, not rounded: 2.9 gives 2 and 1.5 gives 1, where rounding would give 3 and 2.
struct GoalCase {
    const char* name;
    float multipleValue;
    int raised;
};

class PlayerColliderGoalTest : public PlayerColliderTest,
                               public ::testing::WithParamInterface<GoalCase> {};

TEST_P(PlayerColliderGoalTest, AGoalHitRaisesTheMultiplierTruncated) {
    goal->multipleValue = GetParam().multipleValue;
    Shooting();
    Touch(goalPart);
    EXPECT_EQ(outcomes.goals, std::vector<int>{GetParam().raised});
    EXPECT_TRUE(goal->outlineHighlight->Enabled());
    EXPECT_TRUE(player.Model()->isDead);
    EXPECT_EQ(player.flow.sound->sfxSource->LastStarted().clip.get(),
              player.flow.sound->hitMultiple.Get());
    EXPECT_EQ(State(), PLAYER_STATE::GOAL);
    const glm::vec3 stuck = Root().Position();
    Step(10);
    // Exact comparison of floats is right here, because a blade that is not moved keeps the very
    // same values.
    EXPECT_EQ(Root().Position(), stuck) << "nothing moves the blade outside a throw";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerColliderGoalTest,
                         ::testing::Values(GoalCase{"Three", 3.0f, 3},
                                           GoalCase{"TwoPointNine", 2.9f, 2},
                                           GoalCase{"OnePointFive", 1.5f, 1}),
                         [](const ::testing::TestParamInfo<GoalCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PlayerColliderTest, LosingTheLastLifeToAWallLeavesTheDeadBladeFlying) {
    // With one life left, the stair hit uses up the last one and ends the game instead of readying
    // another throw.
    player.level->lives = 1;
    // At y 4 the throw passes between the fruit at y 3 and the bomb at y 5. Their boxes reach only
    // 0.1 from their centres, so the stair handed over by Touch is the contact that counts.
    Root().SetPosition({0.0f, 4.0f, 0.0f});
    // A real throw is needed here, not Shooting(), because the test checks that the blade keeps
    // moving over the next frames.
    ThrowAt(90.0f);
    PlayerObjectModel* model = player.Model();
    Touch(stair);
    EXPECT_EQ(player.flow.state->gameState, GAME_STATE::GAME_OVER);
    EXPECT_EQ(State(), PLAYER_STATE::SHOOTING);
    const float x = Root().Position().x;
    Step(5);
    EXPECT_GT(Root().Position().x, x);
    // The same blade is still on the root: no fresh one has replaced it after the game ended.
    EXPECT_EQ(player.Model(), model);
}

}  // namespace
