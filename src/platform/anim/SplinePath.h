#pragma once
// A smooth path through control points: a centripetal Catmull-Rom spline, which passes through
// every point without overshooting between unevenly spaced ones,
// measured by arc length so that a fraction of the path is that fraction of its length. The points
// are either placed marker objects (controlPoints, read where they are each time) or positions
// local to this object (points). Path followers sit on it at a fraction (PathFollower).
#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

class SplinePath : public Component {
    STAIRBLADE_COMPONENT(SplinePath)

  public:
    // Marker objects the path runs through, in order; when this list is empty, `points` is used.
    std::vector<Ref<Transform>> controlPoints;
    // Positions local to this object the path runs through, in order.
    std::vector<glm::vec3> points;
    // A closed path runs on from the last point back to the first.
    bool closed = false;

    // How many control points are in use (destroyed markers are skipped).
    size_t ControlPointCount() const;
    // Control point `index` in world space; index < ControlPointCount().
    glm::vec3 ControlPoint(size_t index) const;

    // The path's length in world units (0 with fewer than two points).
    float Length();
    // The world position at `fraction` of the length (0: the first point, 1: the last). An open
    // path clamps the fraction to 0..1; a closed one wraps it. With no point this is the object's
    // own position, with one point that point.
    glm::vec3 PositionAt(float fraction);
    // The unit direction of travel at `fraction` (+z when the path has no direction there).
    glm::vec3 TangentAt(float fraction);
    // The position at spline parameter `t`: control point k sits at t = k, and t runs from 0 to
    // the number of segments. Not spaced by length; for tools and tests.
    glm::vec3 PositionAtParameter(float t) const;

    void Fields(FieldVisitor& v) override;

  private:
    // Rebuilds the arc-length table when the control points moved since it was made.
    void Refresh();
    void GatherPoints(std::vector<glm::vec3>& out) const;
    size_t SegmentCount(size_t pointCount) const;
    glm::vec3 Point(const std::vector<glm::vec3>& world, long index) const;
    glm::vec3 Evaluate(const std::vector<glm::vec3>& world, float t) const;
    float ParameterAt(float fraction);

    std::vector<glm::vec3> gathered_;
    std::vector<glm::vec3> world_;
    // arc_[k]: length from the start to sample k; samples are kSamplesPerSegment per segment.
    std::vector<float> arc_;
};
