#pragma once
// Triangle mesh data shared by drawing, colliders and fracture: positions, normals and indices
// (three per triangle, counter-clockwise seen from outside). Flat-shaded meshes repeat vertices
// per face so that every face has its own normal.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

struct Mesh {
    static constexpr const char* kAssetKind = "mesh";

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<unsigned> indices;

    // Axis-aligned bounds of the positions (both zero for an empty mesh).
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;
    // Enclosed volume (a closed mesh); used to check fracture pieces add up.
    float Volume() const;

    // Primitives centred on the origin, flat-shaded.
    static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 8);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16);
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f);
    // The throwing blade: a flat blade along +y with its edge, a guard and a handle along -y.
    static std::shared_ptr<Mesh> Blade();
    // A closed convex mesh from a point cloud (fracture pieces, convex colliders).
    static std::shared_ptr<Mesh> ConvexHull(const std::vector<glm::vec3>& points);
};
