#include "player/GoalFraming.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

namespace goal_framing {

float Bearing(const glm::vec3& eye, const glm::vec3& point) {
    return glm::degrees(std::atan2(point.x - eye.x, point.z - eye.z));
}

YawRange FramingYaws(const glm::vec3& eye, std::span<const glm::vec3> points, float tanHalfWidth,
                     float usedWidth) {
    float leftmost = Bearing(eye, points.front());
    float rightmost = leftmost;
    for (const glm::vec3& point : points) {
        const float bearing = Bearing(eye, point);
        leftmost = std::min(leftmost, bearing);
        rightmost = std::max(rightmost, bearing);
    }
    // A point at the edge of the used share is this far from the middle of the picture.
    const float reach = glm::degrees(std::atan(tanHalfWidth * usedWidth));
    YawRange range{rightmost - reach, leftmost + reach};
    if (range.lowest > range.highest) {
        const float middle = 0.5f * (leftmost + rightmost);
        range = {middle, middle};
    }
    return range;
}

Placement FramingPlace(std::span<const glm::vec3> points, float tanHalfHeight, float topShare,
                       float bottomShare, float tanHalfWidth, float usedWidth) {
    glm::vec3 lowest = points.front();
    glm::vec3 highest = lowest;
    float nearest = lowest.z;
    for (const glm::vec3& point : points) {
        lowest = glm::min(lowest, point);
        highest = glm::max(highest, point);
        nearest = std::min(nearest, point.z);
    }
    // The eye splits the span as the picture splits the band it may use, so that the span fills
    // the band at the nearest distance.
    const float tall = highest.y - lowest.y;
    const float wide = highest.x - lowest.x;
    const float distance = std::max(tall / (tanHalfHeight * (topShare + bottomShare)),
                                    wide / (2.0f * tanHalfWidth * usedWidth));
    return {lowest.y + tall * bottomShare / (topShare + bottomShare), nearest - distance};
}

}  // namespace goal_framing
