#pragma once
// The geometry the autoplay bot times its throws with. A throw flies from the blade's root along
// the root's downward axis; at spin angle rot (degrees about the world z axis) that is
// (sin rot, -cos rot) in the x-y plane.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class BotAim {
  public:
    // The spin angle, in (-180, 180], whose throw from `from` passes through `to` (x-y plane).
    static float ThrowAngle(glm::vec2 from, glm::vec2 to);
    // The spin angle of a root turned by `rotation`, in (-180, 180]: the angle of its downward
    // axis as ThrowAngle measures it.
    static float SpinAngle(const glm::quat& rotation);
    // How far, in [0, 360), a spin turning the way `spinSign` says (+1: angles grow, -1: they
    // shrink) still has to turn from `current` to reach `target`.
    static float AngleAhead(float current, float target, float spinSign);
    // Whether the segment from `from` to `to` (world) comes within `margin` of a box of `size`
    // centred on `centre`, both in the local frame that `toLocal` maps world points into, with
    // `scale` the frame's scale (the margin is in world units).
    static bool SegmentNearBox(glm::vec3 from, glm::vec3 to, const glm::mat4& toLocal,
                               glm::vec3 centre, glm::vec3 size, glm::vec3 scale, float margin);
    // Whether the segment from `from` to `to` comes within `radius` of `centre`.
    static bool SegmentNearPoint(glm::vec3 from, glm::vec3 to, glm::vec3 centre, float radius);
    // `degrees` wrapped into (-180, 180].
    static float Wrap180(float degrees);
};
