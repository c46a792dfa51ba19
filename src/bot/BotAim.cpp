#include "bot/BotAim.h"

#include <cmath>

#include <glm/trigonometric.hpp>

float BotAim::ThrowAngle(glm::vec2 from, glm::vec2 to) {
    const glm::vec2 d = to - from;
    return Wrap180(glm::degrees(std::atan2(d.x, -d.y)));
}

float BotAim::SpinAngle(const glm::quat& rotation) {
    const glm::vec3 down = rotation * glm::vec3(0.0f, -1.0f, 0.0f);
    return ThrowAngle(glm::vec2(0.0f), glm::vec2(down.x, down.y));
}

float BotAim::AngleAhead(float current, float target, float spinSign) {
    float ahead = std::fmod((target - current) * (spinSign < 0.0f ? -1.0f : 1.0f), 360.0f);
    if (ahead < 0.0f) {
        ahead += 360.0f;
    }
    return ahead >= 360.0f ? 0.0f : ahead;
}

float BotAim::Wrap180(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped <= -180.0f) {
        wrapped += 360.0f;
    } else if (wrapped > 180.0f) {
        wrapped -= 360.0f;
    }
    return wrapped;
}
