#pragma once
// The aiming move: on a release at rest the player root jumps in place and spins about the
// world z axis; the angle at the next tap is the aim. A hold slows the spin and freezes the jump;
// a jump that lands untouched snaps the root upright and the player rests again.
#include "platform/core/Component.h"
#include "platform/core/Singleton.h"

class PlayerFlip : public Component, public Singleton<PlayerFlip> {
    STAIRBLADE_COMPONENT(PlayerFlip)
  public:
    static void DeclareNeeds(ComponentType& type);
    void Awake() override;
    void OnDestroy() override;
    // IDLE: first tutorial prompt.
    void Update(float dt) override;
    // FLIPING: the spin step, after the tweens have moved the jump.
    void LateUpdate(float dt) override;
    void Fields(FieldVisitor& visitor) override;

    // Starts the jump in place and the spin; called by PlayerControl after it set FLIPING.
    void Flip();
    // Completion of the jump: upright again, and IDLE if still FLIPING.
    void JumpComplete();
    // Slows the spin and pauses the root's tweens (once per flip); called while FLIPING.
    void SlowFlip();
    // Kills the root's tweens where they are (no completion) and hides the tutorial prompt.
    void StopFlip();

    float jumpPower = 10.0f;
    float jumpPowerOnGoal = 20.0f;
    float jumpDuration = 1.0f;
    float rotSpeed = 10.0f;
    float rotSpeedSlow = 1.0f;
    float rot = 0.0f;
    bool isSlowAiming = false;
    float currentRotSpeed = 0.0f;

  private:
    // Turns the root by this frame's share of the spin.
    void Spin(float dt);
};
