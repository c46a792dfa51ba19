#pragma once
// Triangle mesh data shared by drawing, colliders and fracture: positions, normals and indices
// (three per triangle, counter-clockwise seen from outside: for a triangle a, b, c the cross
// product (b - a) x (c - a) points out of the solid). Flat-shaded meshes repeat vertices per face
// so that every face has its own normal.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

struct Mesh {
    static constexpr const char* kAssetKind = "mesh";

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<unsigned> indices;
    // Bumped by whoever edits a mesh in place after it has been drawn, so the GPU copy follows.
    unsigned revision = 0;

    // Axis-aligned bounds of the positions (both zero for an empty mesh).
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;
    // Enclosed volume (a closed mesh); used to check fracture pieces add up.
    float Volume() const;
    size_t TriangleCount() const { return indices.size() / 3; }
    // Appends one flat-shaded triangle (three new vertices with its face normal); degenerate
    // triangles are dropped.
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    // Appends the triangles of `other`, moved by `offset`.
    void Append(const Mesh& other, const glm::vec3& offset = glm::vec3(0.0f));

    // Primitives centred on the origin, flat-shaded.
    static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 8);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f,
                                          int segments = 16);
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f,
                                         int segments = 16);
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f);
    // The throwing blade: a flat blade along +y with its edge, a guard and a handle along -y.
    static std::shared_ptr<Mesh> Blade();
    // A closed convex mesh from a point cloud (fracture pieces, convex colliders), flat-shaded.
    // Duplicate and interior points are ignored; points that span no volume (fewer than four,
    // or all on one plane or line) give an empty mesh.
    static std::shared_ptr<Mesh> ConvexHull(const std::vector<glm::vec3>& points);
    // The built-in mesh named `name` ("Box", "Sphere", "Cylinder", "Capsule", "Plane", "Blade",
    // "Cube" and "Quad" too), each in its default size; null for any other name.
    static std::shared_ptr<Mesh> Primitive(const std::string& name);

    // Reads mesh data: {"positions": [[x, y, z], ...], "indices": [i, ...]} with optional
    // "normals" (one per position; flat face normals are made when absent). Null, with `error`
    // naming `origin` and the key, when it is not valid.
    static std::shared_ptr<Mesh> FromJson(const std::string& text, const std::string& origin,
                                          std::string& error);
    // The "mesh" asset loader: a built-in name (see Primitive), else assets/meshes/<name>.json.
    static std::shared_ptr<void> LoadAsset(const std::string& name, std::string& error);
};
