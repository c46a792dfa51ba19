#pragma once
// Where the camera may turn while the player throws at the goal column: the yaws at which the
// blade and the column both stand inside the picture, clear of its side edges. CameraController
// keeps its goal yaw within them, so the blade, its aim line and the column stay on screen in
// any window shape.
#include <span>

#include <glm/vec3.hpp>

namespace goal_framing {

// The yaws (degrees about world y, +z is 0 and +x is 90) from which the camera at `eye` shows
// every one of `points` inside the middle `usedWidth` share of a picture whose half-width is
// `tanHalfWidth` (the tangent of half the horizontal field of view).
struct YawRange {
    float lowest = 0.0f;
    float highest = 0.0f;
};

// The range of yaws that frame all of `points`; when they are too far apart to fit, the single
// yaw that centres them (lowest == highest). Call with at least one point.
YawRange FramingYaws(const glm::vec3& eye, std::span<const glm::vec3> points, float tanHalfWidth,
                     float usedWidth);

// Where a camera looking straight ahead stands to show every one of `points` between
// `bottomShare` of the picture's lower half below its middle and `topShare` of its upper half
// above it (`tanHalfHeight`: the tangent of half the vertical field of view), with points across
// fitting the middle `usedWidth` of a picture `tanHalfWidth` wide: the height of the eye and the
// largest z (in front of the points) from which they fit.
struct Placement {
    float height = 0.0f;
    float z = 0.0f;
};
Placement FramingPlace(std::span<const glm::vec3> points, float tanHalfHeight, float topShare,
                       float bottomShare, float tanHalfWidth, float usedWidth);

// The bearing of `point` from `eye` in degrees, measured as the yaw above.
float Bearing(const glm::vec3& eye, const glm::vec3& point);

}  // namespace goal_framing
