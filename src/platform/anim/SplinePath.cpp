#include "platform/anim/SplinePath.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Fields.h"

namespace {
// Samples per segment of the arc-length table: enough that spacing by length is within a fraction
// of a percent on the tight bends a game path has.
constexpr int kSamplesPerSegment = 32;
}  // namespace

size_t SplinePath::ControlPointCount() const {
    if (controlPoints.empty()) {
        return points.size();
    }
    return static_cast<size_t>(std::count_if(controlPoints.begin(), controlPoints.end(),
                                             [](const Ref<Transform>& p) { return bool(p); }));
}

glm::vec3 SplinePath::ControlPoint(size_t index) const {
    if (controlPoints.empty()) {
        return GetTransform().TransformPoint(points.at(index));
    }
    for (const Ref<Transform>& point : controlPoints) {
        if (point && index-- == 0) {
            return point->Position();
        }
    }
    return GetTransform().Position();
}

void SplinePath::GatherPoints(std::vector<glm::vec3>& out) const {
    out.clear();
    if (controlPoints.empty()) {
        const Transform& transform = GetTransform();
        for (const glm::vec3& point : points) {
            out.push_back(transform.TransformPoint(point));
        }
        return;
    }
    for (const Ref<Transform>& point : controlPoints) {
        if (point) {
            out.push_back(point->Position());
        }
    }
}

size_t SplinePath::SegmentCount(size_t pointCount) const {
    if (pointCount < 2) {
        return 0;
    }
    return closed ? pointCount : pointCount - 1;
}

glm::vec3 SplinePath::Point(const std::vector<glm::vec3>& world, long index) const {
    const long count = static_cast<long>(world.size());
    if (closed) {
        return world[static_cast<size_t>(((index % count) + count) % count)];
    }
    // An open path's ends continue straight on, so the first and last segments are not bent
    // towards points that do not exist.
    if (index < 0) {
        return 2.0f * world[0] - world[1];
    }
    if (index >= count) {
        return 2.0f * world[static_cast<size_t>(count - 1)] - world[static_cast<size_t>(count - 2)];
    }
    return world[static_cast<size_t>(index)];
}

glm::vec3 SplinePath::Evaluate(const std::vector<glm::vec3>& world, float t) const {
    const size_t segments = SegmentCount(world.size());
    if (segments == 0) {
        return world.empty() ? GetTransform().Position() : world[0];
    }
    t = std::clamp(t, 0.0f, static_cast<float>(segments));
    const long segment = std::min(static_cast<long>(t), static_cast<long>(segments) - 1);
    const float s = t - static_cast<float>(segment);
    const glm::vec3 p0 = Point(world, segment - 1);
    const glm::vec3 p1 = Point(world, segment);
    const glm::vec3 p2 = Point(world, segment + 1);
    const glm::vec3 p3 = Point(world, segment + 2);
    // Centripetal knots (square root of the chord lengths): unlike evenly spaced knots they never
    // overshoot or loop between markers placed at uneven distances. Coincident points get a
    // unit knot so the weights stay defined.
    const auto knot = [](const glm::vec3& a, const glm::vec3& b) {
        const float gap = std::sqrt(glm::length(b - a));
        return gap > 1e-4f ? gap : 1.0f;
    };
    const float t0 = 0.0f;
    const float t1 = t0 + knot(p0, p1);
    const float t2 = t1 + knot(p1, p2);
    const float t3 = t2 + knot(p2, p3);
    const float u = t1 + (t2 - t1) * s;
    const auto blend = [u](const glm::vec3& a, float ta, const glm::vec3& b, float tb) {
        return ((tb - u) * a + (u - ta) * b) / (tb - ta);
    };
    const glm::vec3 a1 = blend(p0, t0, p1, t1);
    const glm::vec3 a2 = blend(p1, t1, p2, t2);
    const glm::vec3 a3 = blend(p2, t2, p3, t3);
    const glm::vec3 b1 = blend(a1, t0, a2, t2);
    const glm::vec3 b2 = blend(a2, t1, a3, t3);
    return blend(b1, t1, b2, t2);
}

void SplinePath::Refresh() {
    GatherPoints(gathered_);
    const size_t segments = SegmentCount(gathered_.size());
    const size_t samples = segments * kSamplesPerSegment + 1;
    if (gathered_ == world_ && arc_.size() == samples) {
        return;
    }
    world_ = gathered_;
    arc_.assign(samples, 0.0f);
    glm::vec3 previous = Evaluate(world_, 0.0f);
    for (size_t k = 1; k < samples; ++k) {
        const glm::vec3 here = Evaluate(world_, static_cast<float>(k) / kSamplesPerSegment);
        arc_[k] = arc_[k - 1] + glm::length(here - previous);
        previous = here;
    }
}

float SplinePath::Length() {
    Refresh();
    return arc_.empty() ? 0.0f : arc_.back();
}

float SplinePath::ParameterAt(float fraction) {
    Refresh();
    if (arc_.size() < 2) {
        return 0.0f;
    }
    fraction = closed ? fraction - std::floor(fraction) : std::clamp(fraction, 0.0f, 1.0f);
    const float total = arc_.back();
    if (total <= 0.0f) {
        return 0.0f;
    }
    const float distance = fraction * total;
    // The sample interval [k, k + 1] holding `distance`.
    const auto after = std::upper_bound(arc_.begin(), arc_.end(), distance);
    size_t k = after == arc_.begin() ? 0 : static_cast<size_t>(after - arc_.begin()) - 1;
    k = std::min(k, arc_.size() - 2);
    const float span = arc_[k + 1] - arc_[k];
    const float within = span > 0.0f ? std::clamp((distance - arc_[k]) / span, 0.0f, 1.0f) : 0.0f;
    return (static_cast<float>(k) + within) / kSamplesPerSegment;
}

glm::vec3 SplinePath::PositionAt(float fraction) {
    const float t = ParameterAt(fraction);
    return Evaluate(world_, t);
}

glm::vec3 SplinePath::TangentAt(float fraction) {
    const float t = ParameterAt(fraction);
    const float segments = static_cast<float>(SegmentCount(world_.size()));
    // A small step either side along the spline, kept inside it at the ends.
    constexpr float kStep = 1e-3f;
    const float before = std::max(0.0f, t - kStep);
    const float after = std::min(segments, t + kStep);
    glm::vec3 direction = Evaluate(world_, after) - Evaluate(world_, before);
    if (closed && (t - kStep < 0.0f || t + kStep > segments)) {
        // Across the seam of a closed path, step into the first and the last segment.
        direction = Evaluate(world_, kStep) - Evaluate(world_, segments - kStep);
    }
    const float length = glm::length(direction);
    return length > 1e-7f ? direction / length : glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::vec3 SplinePath::PositionAtParameter(float t) const {
    std::vector<glm::vec3> world;
    GatherPoints(world);
    return Evaluate(world, t);
}

void SplinePath::Fields(FieldVisitor& v) {
    v.Field("controlPoints", controlPoints);
    v.Field("points", points);
    v.Field("closed", closed);
}
