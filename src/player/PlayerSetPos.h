#pragma once
// The short hop of the player root between throws: to the next throwing position after a kill
// (the stair direction then switches and the camera moves on), or back to the take-off position
// after a boss survived a hit.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Singleton.h"

class PlayerSetPos : public Component, public Singleton<PlayerSetPos> {
    STAIRBLADE_COMPONENT(PlayerSetPos)
  public:
    static void DeclareNeeds(ComponentType& type);
    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;

    // Hops the root to 0.1 above the world point `pos` (a knife position), turning upright.
    void JumpToPos(const glm::vec3& pos);
    // Landing of JumpToPos: IDLE, stair direction switched, camera told, rest position recorded.
    void FinishSetPos();
    // Hops the root back to PlayerControl.currentRestPos exactly, turning upright.
    void JumpBackToSamePos();
    // Landing of JumpBackToSamePos: IDLE, rest position recorded; direction and camera kept.
    void Finish();

    float jumpPower = 0.1f;
    float jumpDuration = 0.2f;
    bool isSettingNewPosition = false;

  private:
    // The hop both moves share: a jump to `end` and the turn upright, landing in `landed`.
    void Hop(const glm::vec3& end, void (PlayerSetPos::*landed)());
};
