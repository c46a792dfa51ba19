#pragma once
// Keeps a target in view by moving its own object (the camera) across the screen plane: world x
// to the target's x plus offsetX and, while followVertical is set, world y to the target's y plus
// offsetY. Depth (z) and rotation are left to whoever frames the shot (the game's camera
// controller). Runs in LateUpdate, after the game's per-frame updates and tweens have moved the
// target this frame.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

class CameraFollow : public Component {
    STAIRBLADE_COMPONENT(CameraFollow)

  public:
    // What to follow; nothing moves while it is empty or destroyed.
    Ref<Transform> target;
    // The on/off switch: while false the camera stays where it is.
    bool follow = true;
    // Horizontal offset from the target (world x).
    float offsetX = 0.0f;
    // Vertical offset from the target (world y), used while followVertical is set.
    float offsetY = 0.0f;
    // While false the camera keeps its height (it does not bob with a jumping target).
    bool followVertical = true;
    // Time constant in seconds of the approach: each frame closes 1 - e^(-dt / smoothing) of the
    // gap, the same over a second at any frame rate. 0 snaps to the target at once.
    float smoothing = 0.0f;

    // Puts the camera at the followed place now, ignoring smoothing (after a cut or a respawn).
    // Does nothing without a target; honours followVertical.
    void SnapToTarget();

    void LateUpdate(float dt) override;
    void Fields(FieldVisitor& v) override;

  private:
    void MoveTowards(float fraction);
};
