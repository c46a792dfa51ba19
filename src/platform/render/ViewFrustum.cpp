/*
 * Extracts the six clip planes from the matrix by adding each axis row to the w row or subtracting
 * it, then stores them by component for Excludes.
 */
#include "platform/render/ViewFrustum.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

ViewFrustum ViewFrustum::Of(const glm::mat4& clip) {
    const auto row = [&](int i) {
        return glm::vec4(clip[0][i], clip[1][i], clip[2][i], clip[3][i]);
    };
    const glm::vec4 x = row(0), y = row(1), z = row(2), w = row(3);
    const glm::vec4 planes[6] = {w + x, w - x, w + y, w - y, w + z, w - z};
    ViewFrustum frustum;
    for (int i = 0; i < 8; ++i) {
        glm::vec4 plane(0.0f, 0.0f, 0.0f, 1.0f);
        // Slots 6 and 7 keep this plane, whose distance is 1 everywhere.
        if (i < 6) {
            plane = planes[i] / glm::length(glm::vec3(planes[i]));
        }
        frustum.x_[i / 4][i % 4] = plane.x;
        frustum.y_[i / 4][i % 4] = plane.y;
        frustum.z_[i / 4][i % 4] = plane.z;
        frustum.w_[i / 4][i % 4] = plane.w;
    }
    return frustum;
}
