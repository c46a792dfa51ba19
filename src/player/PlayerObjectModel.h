#pragma once
// The thrown blade (a child of the player root): faces the current stair direction, shows the
// aim line while the player spins, and records how its throw ended (dead, enemy struck, extra
// target broken). Contact resolution, the explosive target and the respawn call into it.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameObject;
class Rigidbody;
class AnimatedRagdoll;

class PlayerObjectModel : public Component {
    STAIRBLADE_COMPONENT(PlayerObjectModel)
  public:
    static void DeclareNeeds(ComponentType& type);
    // While GAME_ACTIVE and alive: orientation by stair direction, aim line exactly while FLIPING.
    void Update(float dt) override;
    void Fields(FieldVisitor& visitor) override;
    // --check: the blade needs a collider beside it (of any shape) and an aim line.
    void CheckContent(std::vector<std::string>& problems) const override;

    // Stuck in a wall: isDead, the level's dead material, collider off.
    void HitWall();
    // Stuck in a goal block: the same three steps as HitWall.
    void HitGoal();
    // Struck an enemy: contacts ignored until the next rest position is recorded. The arguments
    // name what was struck; the blade does not attach itself. Until its next throw the blade is
    // placed at each pose rather than swept (see CollisionDetectionMode).
    void HitEnemy(Rigidbody* connectedBody, AnimatedRagdoll* ragdoll);
    // The throw begins: whatever the blade already touches (a step or an enemy it spun into) is
    // met afresh, so the flight's first physics step reports it instead of the blade passing
    // through a contact that began while it rested or spun.
    void OnThrow();
    // Breaks the blade into 3 or 4 pieces now (a detonation on the resting or spinning player).
    void Fracture();
    // A fresh blade: local position `target`, then OnFinish.
    void Setup(const glm::vec3& target);
    // The player rests again (IDLE).
    void OnFinish();

    glm::vec3 rotTargetStairRight{180.0f, 90.0f, 0.0f};
    glm::vec3 rotTargetStairLeft{180.0f, 270.0f, 0.0f};
    Ref<GameObject> aimLine;
    bool isDead = false;
    bool isResettingPosAfterHitEnemy = false;
    bool hasHitExtraTarget = false;

  private:
    // Whether the blade's body is swept along its moves (a throw) or placed at each pose.
    void SetSwept(bool swept);

    // The steps HitWall and HitGoal share.
    void Stick();
};
