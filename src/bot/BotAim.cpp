/*
 * Stateless geometry for aiming: angles in degrees in the x-y plane, and tests of whether a
 * straight path passes close to a box or point. A rotation and a line between two points go
 * through the same angle conversion, so the results compare directly.
 */
#include "bot/BotAim.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include <glm/trigonometric.hpp>

float BotAim::ThrowAngle(glm::vec2 from, glm::vec2 to) {
    const glm::vec2 d = to - from;
    // Zero points straight down and +90 along +x, hence the swapped atan2 arguments; straight up
    // gives 180.
    return Wrap180(glm::degrees(std::atan2(d.x, -d.y)));
}

float BotAim::SpinAngle(const glm::quat& rotation) {
    const glm::vec3 down = rotation * glm::vec3(0.0f, -1.0f, 0.0f);
    return ThrowAngle(glm::vec2(0.0f), glm::vec2(down.x, down.y));
}

float BotAim::AngleAhead(float current, float target, float spinSign) {
    // Turn left in the spin's direction, in [0, 360): from 170 to -170 is 20 with a positive spin,
    // 340 with a negative one.
    float ahead = std::fmod((target - current) * (spinSign < 0.0f ? -1.0f : 1.0f), 360.0f);
    if (ahead < 0.0f) {
        ahead += 360.0f;
    }
    // A tiny negative remainder plus 360 can round to exactly 360.
    return ahead >= 360.0f ? 0.0f : ahead;
}

float BotAim::Wrap180(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    // The range is (-180, 180], so -180 becomes 180.
    if (wrapped <= -180.0f) {
        wrapped += 360.0f;
    } else if (wrapped > 180.0f) {
        wrapped -= 360.0f;
    }
    return wrapped;
}

bool BotAim::SegmentNearBox(glm::vec3 from, glm::vec3 to, const glm::mat4& toLocal,
                            glm::vec3 centre, glm::vec3 size, glm::vec3 scale, float margin) {
    const glm::vec3 a = glm::vec3(toLocal * glm::vec4(from, 1.0f));
    const glm::vec3 b = glm::vec3(toLocal * glm::vec4(to, 1.0f));
    // The margin is in world units, so dividing by the scale makes it local; the floor prevents
    // division by zero.
    const glm::vec3 half = 0.5f * size + margin / glm::max(glm::abs(scale), glm::vec3(1e-4f));
    const glm::vec3 low = centre - half;
    const glm::vec3 high = centre + half;
    // Slabs: the part of the segment inside each pair of faces, narrowed axis by axis.
    float enter = 0.0f;
    float leave = 1.0f;
    const glm::vec3 d = b - a;
    for (int axis = 0; axis < 3; ++axis) {
        // Nearly parallel to these faces: dividing would blow up, so only the start's position
        // decides.
        if (std::fabs(d[axis]) < 1e-7f) {
            if (a[axis] < low[axis] || a[axis] > high[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (low[axis] - a[axis]) / d[axis];
        float t1 = (high[axis] - a[axis]) / d[axis];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

bool BotAim::SegmentNearPoint(glm::vec3 from, glm::vec3 to, glm::vec3 centre, float radius) {
    const glm::vec3 d = to - from;
    const float length2 = glm::dot(d, d);
    // Clamping keeps the nearest point on the segment; a zero-length one tests its start.
    const float t =
        length2 > 0.0f ? std::clamp(glm::dot(centre - from, d) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(from + t * d - centre) <= radius;
}
