#include "platform/geometry/Mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

// Index: bounds and volume | building | primitives

namespace {
constexpr float kPi = 3.14159265358979f;

// A quad a-b-c-d going counter-clockwise seen from outside.
void AddQuad(Mesh& mesh, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
             const glm::vec3& d) {
    mesh.AddTriangle(a, b, c);
    mesh.AddTriangle(a, c, d);
}

// Revolves a profile of (radius, height) points, bottom to top, about the y axis.
std::shared_ptr<Mesh> Revolve(const std::vector<glm::vec2>& profile, int segments) {
    auto mesh = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    const auto at = [&](size_t i, int j) {
        const float angle = 2.0f * kPi * static_cast<float>(j % segments) / segments;
        return glm::vec3(profile[i].x * std::cos(angle), profile[i].y,
                         profile[i].x * std::sin(angle));
    };
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int j = 0; j < segments; ++j) {
            AddQuad(*mesh, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    return mesh;
}
}  // namespace

// --- bounds and volume ---

glm::vec3 Mesh::BoundsMin() const {
    if (positions.empty()) {
        return glm::vec3(0.0f);
    }
    glm::vec3 low = positions.front();
    for (const glm::vec3& p : positions) {
        low = glm::min(low, p);
    }
    return low;
}

glm::vec3 Mesh::BoundsMax() const {
    if (positions.empty()) {
        return glm::vec3(0.0f);
    }
    glm::vec3 high = positions.front();
    for (const glm::vec3& p : positions) {
        high = glm::max(high, p);
    }
    return high;
}

float Mesh::Volume() const {
    // Divergence theorem: the signed tetrahedra from the origin to each face add up to the volume.
    double volume = 0.0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::dvec3 a = positions[indices[i]];
        const glm::dvec3 b = positions[indices[i + 1]];
        const glm::dvec3 c = positions[indices[i + 2]];
        volume += glm::dot(a, glm::cross(b, c));
    }
    return static_cast<float>(volume / 6.0);
}

// --- building ---

void Mesh::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    if (!(length > 1e-12f)) {
        return;
    }
    const auto base = static_cast<unsigned>(positions.size());
    for (const glm::vec3& p : {a, b, c}) {
        positions.push_back(p);
        normals.push_back(normal / length);
    }
    for (unsigned k = 0; k < 3; ++k) {
        indices.push_back(base + k);
    }
}

void Mesh::Append(const Mesh& other, const glm::vec3& offset) {
    const auto base = static_cast<unsigned>(positions.size());
    for (const glm::vec3& p : other.positions) {
        positions.push_back(p + offset);
    }
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    normals.resize(positions.size(), glm::vec3(0.0f, 1.0f, 0.0f));
    for (unsigned index : other.indices) {
        indices.push_back(base + index);
    }
}

// --- primitives ---

std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            glm::vec3 u(0.0f);
            u[(axis + 1) % 3] = 1.0f;
            const glm::vec3 v = glm::cross(n, u);  // cross(u, v) == n
            const glm::vec3 c = n * h;
            const glm::vec3 du = u * h;
            const glm::vec3 dv = v * h;
            AddQuad(*mesh, c - du - dv, c + du - dv, c + du + dv, c - du + dv);
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    rings = std::max(rings, 2);
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float angle = -0.5f * kPi + kPi * static_cast<float>(i) / rings;
        profile.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    profile.front().x = profile.back().x = 0.0f;
    return Revolve(profile, segments);
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    const float h = height * 0.5f;
    return Revolve({{0.0f, -h}, {radius, -h}, {radius, h}, {0.0f, h}}, segments);
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments) {
    // `height` is the whole length, caps included; the straight part shrinks to nothing when the
    // height is less than the diameter.
    const float straight = std::max(height - 2.0f * radius, 0.0f) * 0.5f;
    const int capRings = std::max(segments / 4, 2);
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= capRings; ++i) {
        const float angle = -0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / capRings;
        profile.emplace_back(radius * std::cos(angle), -straight + radius * std::sin(angle));
    }
    for (int i = 0; i <= capRings; ++i) {
        const float angle = 0.5f * kPi * static_cast<float>(i) / capRings;
        profile.emplace_back(radius * std::cos(angle), straight + radius * std::sin(angle));
    }
    profile.front().x = profile.back().x = 0.0f;
    return Revolve(profile, segments);
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth) {
    auto mesh = std::make_shared<Mesh>();
    const float x = width * 0.5f;
    const float z = depth * 0.5f;
    // Facing +y: going -z, +z seen from above is counter-clockwise with x to the right.
    AddQuad(*mesh, {-x, 0.0f, -z}, {-x, 0.0f, z}, {x, 0.0f, z}, {x, 0.0f, -z});
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Blade() {
    // Three convex pieces: the blade (thick spine on -x, sharp edge on +x, a point at the top),
    // the cross guard, and the handle with a wider pommel at the bottom.
    auto mesh = std::make_shared<Mesh>();
    const float spine = 0.02f;
    auto blade = ConvexHull({{-0.07f, 0.03f, -spine},
                             {-0.07f, 0.03f, spine},
                             {-0.07f, 0.62f, -spine},
                             {-0.07f, 0.62f, spine},
                             {0.08f, 0.03f, 0.0f},
                             {0.08f, 0.5f, 0.0f},
                             {-0.02f, 0.8f, 0.0f}});
    mesh->Append(*blade);
    mesh->Append(*Box({0.26f, 0.06f, 0.08f}));
    mesh->Append(*Box({0.07f, 0.26f, 0.06f}), {0.0f, -0.16f, 0.0f});
    mesh->Append(*Box({0.1f, 0.05f, 0.08f}), {0.0f, -0.315f, 0.0f});
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Primitive(const std::string& name) {
    if (name == "Box" || name == "Cube") {
        return Box();
    }
    if (name == "Sphere") {
        return Sphere();
    }
    if (name == "Cylinder") {
        return Cylinder(0.5f, 2.0f);
    }
    if (name == "Capsule") {
        return Capsule();
    }
    if (name == "Plane") {
        return Plane();
    }
    if (name == "Quad") {
        // A 1 x 1 square facing -z (towards a camera looking along +z), for flat markers.
        auto quad = std::make_shared<Mesh>();
        AddQuad(*quad, {-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f},
                {0.5f, -0.5f, 0.0f});
        return quad;
    }
    if (name == "Blade") {
        return Blade();
    }
    return nullptr;
}
