#pragma once
// Internal to the GL backend (include from platform .cpp files only): the camera's view volume,
// which the renderer tests each renderer's bounding sphere against to skip what cannot be seen.
// Made once a frame; the test is a few wide operations and one branch.
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

class ViewFrustum {
  public:
    // The volume that `clip` (projection times view) maps into the clip cube.
    static ViewFrustum Of(const glm::mat4& clip);

    // True only when the sphere (centre, radius) lies wholly on the outer side of one plane, so
    // nothing partly in view is ever skipped. The planes are normalised, so a distance compares
    // with the radius.
    bool Excludes(const glm::vec4& sphere) const {
        const Lanes limit = Lanes{} - sphere.w;
        const Lanes first = x_[0] * sphere.x + y_[0] * sphere.y + z_[0] * sphere.z + w_[0];
        const Lanes second = x_[1] * sphere.x + y_[1] * sphere.y + z_[1] * sphere.z + w_[1];
        const auto out = (first < limit) | (second < limit);
        return (out[0] | out[1] | out[2] | out[3]) != 0;
    }

  private:
    // Four floats worked on at once (SSE on desktops, NEON on phones).
    using Lanes = float __attribute__((vector_size(16)));
    // Six world-space planes; a point p is inside when a.x * p.x + a.y * p.y + a.z * p.z + a.w
    // >= 0 for every plane a. Kept a component per group of four planes, the last two padded
    // with planes nothing is outside of.
    Lanes x_[2]{}, y_[2]{}, z_[2]{}, w_[2]{};
};
