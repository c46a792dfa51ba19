#pragma once
// Making tweens: moves, jumps, rotations and scales of transforms, and tweens of any float, 2- or
// 3-vector or colour through a getter and a setter (the UI builds anchor moves, fades and fills on
// those). Each function starts the tween in the target's scene and returns its handle for
// chaining (Tween.h). Tweens use game time, the default ease (OUT_QUAD) unless one is set, play
// once unless loops are set, and read their start value when they start moving.
//
// The operations by target (Kill, Pause, Play, IsTweening) take a transform or a component (the
// tweens made on it) or a game object (every tween on the object: its transform's, its own and
// its components').
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Color.h"
#include "platform/tween/InlineFunction.h"
#include "platform/tween/Tween.h"

class Component;
class GameObject;
class Object;
class Transform;

class Tweens {
  public:
    // World position to `end` over `duration` seconds; `snapping` rounds to whole units.
    static Tween Move(Transform& target, const glm::vec3& end, float duration,
                      bool snapping = false);
    // One world axis only; the other two are left to whatever else moves them.
    static Tween MoveX(Transform& target, float end, float duration, bool snapping = false);
    static Tween MoveY(Transform& target, float end, float duration, bool snapping = false);
    static Tween MoveZ(Transform& target, float end, float duration, bool snapping = false);
    // The same in the parent's space.
    static Tween LocalMove(Transform& target, const glm::vec3& end, float duration,
                           bool snapping = false);
    static Tween LocalMoveX(Transform& target, float end, float duration, bool snapping = false);
    static Tween LocalMoveY(Transform& target, float end, float duration, bool snapping = false);
    static Tween LocalMoveZ(Transform& target, float end, float duration, bool snapping = false);

    // Hops in `numJumps` up-and-down arcs, each rising `jumpPower` above the straight line, and
    // lands exactly on the world point `end` when it ends. Every step sets all three axes.
    static Tween Jump(Transform& target, const glm::vec3& end, float jumpPower, int numJumps,
                      float duration, bool snapping = false);
    static Tween LocalJump(Transform& target, const glm::vec3& end, float jumpPower, int numJumps,
                           float duration, bool snapping = false);

    // Turns to the world rotation of these Euler degrees (z, x, y order), the shortest way.
    static Tween Rotate(Transform& target, const glm::vec3& eulerDegrees, float duration);
    static Tween LocalRotate(Transform& target, const glm::vec3& eulerDegrees, float duration);

    // Local scale, uniform or per axis.
    static Tween Scale(Transform& target, float end, float duration);
    static Tween Scale(Transform& target, const glm::vec3& end, float duration);
    static Tween ScaleX(Transform& target, float end, float duration);
    static Tween ScaleY(Transform& target, float end, float duration);
    static Tween ScaleZ(Transform& target, float end, float duration);

    // Any value through `get` and `set`, on behalf of `target` (a game object or a component):
    // the tween stops silently once `target` is destroyed, and operations by target find it.
    // `get` is called once, when the tween starts moving; `set` on every step. Neither may start
    // or kill tweens. Both are kept inside the tween (InlineFunction.h): starting one allocates
    // nothing.
    static Tween To(Object& target, InlineFunction<float()> get, InlineFunction<void(float)> set,
                    float end, float duration);
    static Tween To(Object& target, InlineFunction<glm::vec2()> get,
                    InlineFunction<void(const glm::vec2&)> set, const glm::vec2& end,
                    float duration);
    static Tween To(Object& target, InlineFunction<glm::vec3()> get,
                    InlineFunction<void(const glm::vec3&)> set, const glm::vec3& end,
                    float duration);
    static Tween To(Object& target, InlineFunction<Color()> get,
                    InlineFunction<void(const Color&)> set, const Color& end, float duration);

    // Stops the target's tweens where they are, without completing them; returns how many.
    static int Kill(const Transform& target);
    static int Kill(const Component& target);
    static int Kill(const GameObject& target);
    // Holds the target's tweens where they are (delays too); returns how many.
    static int Pause(const Transform& target);
    static int Pause(const Component& target);
    static int Pause(const GameObject& target);
    // Resumes the target's paused tweens; returns how many.
    static int Play(const Transform& target);
    static int Play(const Component& target);
    static int Play(const GameObject& target);
    // True while the target has a tween (running, delayed or paused).
    static bool IsTweening(const Transform& target);
    static bool IsTweening(const Component& target);
    static bool IsTweening(const GameObject& target);
};
