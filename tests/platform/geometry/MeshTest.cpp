/*
 * Judges meshes by their geometry instead of by expected vertex lists. Two helpers do most of the
 * work: one checks that the surface is closed and evenly wound, the other that its normals face
 * away from an inner point. The primitives, convex hulls and a mesh read from JSON go through
 * them, together with volume and bounds checks. Input that gives no solid is covered as well:
 * hulls come back empty but not null, while bad JSON gives null and a message.
 */
#include <cmath>
#include <map>
#include <random>
#include <tuple>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/geometry/Mesh.h"

namespace {
constexpr float kPi = 3.14159265358979f;

// Every edge of a closed, consistently wound mesh is walked once each way (positions compared
// exactly, since flat-shaded meshes repeat vertices per face).
bool IsClosed(const Mesh& mesh) {
    using Point = std::tuple<float, float, float>;
    // Keys are directed edges, so A to B and B to A are counted apart. Using positions instead of
    // indices lets faces meet even when each has its own copy of a corner.
    std::map<std::pair<Point, Point>, int> edges;
    const auto key = [&](unsigned i) {
        const glm::vec3& p = mesh.positions[i];
        return Point{p.x, p.y, p.z};
    };
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            // The modulo closes the triangle: for k = 2 the edge runs from the third corner back
            // to the first.
            edges[{key(mesh.indices[t + k]), key(mesh.indices[t + (k + 1) % 3])}] += 1;
        }
    }
    for (const auto& [edge, count] : edges) {
        const auto twin = edges.find({edge.second, edge.first});
        // A direction counted twice means a neighbour wound the wrong way or a repeated face; a
        // missing twin means a hole.
        if (count != 1 || twin == edges.end() || twin->second != 1) {
            return false;
        }
    }
    // A mesh without triangles would pass the loop untouched, so it is ruled out here.
    return !edges.empty();
}

// Every face normal points away from `inside`.
bool NormalsPointOut(const Mesh& mesh, const glm::vec3& inside) {
    // Reads the normal and position of the first corner of each triangle. The test suits shapes
    // whose faces can all be seen from `inside`, such as convex ones. A zero normal fails too,
    // because its dot product is 0.
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[t]];
        const glm::vec3 n = mesh.normals[mesh.indices[t]];
        if (glm::dot(n, a - inside) <= 0.0f) {
            return false;
        }
    }
    return true;
}
}  // namespace

TEST(MeshTest, PrimitivesAreClosedOutwardFacingWithTheirVolumes) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        float volume;
        float tolerance;
    };
    // The tolerance is a share of the volume, not an absolute amount. The capsule's height of 2
    // includes its caps: with radius 0.5 the straight part is 1 long, giving about 0.785 for it
    // plus 0.524 for the two half spheres, 1.309 together.
    const Case cases[] = {
        {"box", Mesh::Box({2.0f, 3.0f, 4.0f}), 24.0f, 1e-4f},
        // Faceted shapes hold a little less than the smooth ones they approximate.
        {"sphere", Mesh::Sphere(1.0f, 48, 24), 4.0f / 3.0f * kPi, 0.03f},
        {"cylinder", Mesh::Cylinder(0.5f, 2.0f, 64), kPi * 0.25f * 2.0f, 0.01f},
        {"capsule", Mesh::Capsule(0.5f, 2.0f, 64), kPi * 0.25f * 1.0f + 4.0f / 3.0f * kPi * 0.125f,
         0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(IsClosed(*c.mesh));
        EXPECT_TRUE(NormalsPointOut(*c.mesh, glm::vec3(0.0f)));
        EXPECT_NEAR(c.mesh->Volume(), c.volume, c.volume * c.tolerance);
        EXPECT_EQ(c.mesh->normals.size(), c.mesh->positions.size());
    }
    const auto box = Mesh::Box({2.0f, 3.0f, 4.0f});
    // The sizes are full extents centred on the origin, so a height of 3 reaches from -1.5 to 1.5.
    EXPECT_EQ(box->BoundsMin(), glm::vec3(-1.0f, -1.5f, -2.0f));
    EXPECT_EQ(box->BoundsMax(), glm::vec3(1.0f, 1.5f, 2.0f));
}

TEST(MeshTest, PlaneFacesUpAndBladeIsSolid) {
    const auto plane = Mesh::Plane(10.0f, 10.0f);
    ASSERT_EQ(plane->TriangleCount(), 2u);
    for (const glm::vec3& n : plane->normals) {
        EXPECT_EQ(n, glm::vec3(0.0f, 1.0f, 0.0f));
    }
    const auto blade = Mesh::Blade();
    EXPECT_GT(blade->Volume(), 0.0f);
    EXPECT_GT(blade->BoundsMax().y, 0.5f);  // the point is up, the handle down
    EXPECT_LT(blade->BoundsMin().y, -0.2f);
    for (const char* name :
         {"Box", "Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad", "Blade"}) {
        EXPECT_NE(Mesh::Primitive(name), nullptr) << name;
    }
    EXPECT_EQ(Mesh::Primitive("Teapot"), nullptr);
}

TEST(MeshTest, HullOfACubeWithInsideAndDuplicatePointsIsTheCube) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the signs of x, y and z: i = 5 is binary 101 and gives (1,
        // -1, 1).
        points.emplace_back(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    }
    points.push_back(points[3]);  // duplicate corner
    points.emplace_back(0.0f, 0.0f, 0.0f);
    points.emplace_back(0.3f, -0.2f, 0.9f);
    points.emplace_back(1.0f, 0.0f, 0.0f);  // on a face
    points.emplace_back(1.0f, 1.0f, 0.0f);  // on an edge
    const auto hull = Mesh::ConvexHull(points);
    EXPECT_TRUE(IsClosed(*hull));
    EXPECT_NEAR(hull->Volume(), 8.0f, 1e-4f);
    // Two triangles for each of the six faces. The extra points on a face and on an edge must not
    // become corners, or the count would rise.
    EXPECT_EQ(hull->TriangleCount(), 12u);
    EXPECT_TRUE(NormalsPointOut(*hull, glm::vec3(0.0f)));
}

TEST(MeshTest, HullOfRandomCloudsContainsEveryPoint) {
    // A fixed seed gives the same clouds on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int round = 0; round < 20; ++round) {
        std::vector<glm::vec3> points;
        // From 4 points, the fewest that can enclose a volume, up to 479 in the last round.
        const int count = 4 + round * 25;
        // Points away from the origin, in a flat-ish box: the cases fracture pieces make.
        const glm::vec3 offset(40.0f, -3.0f, 12.0f);
        for (int i = 0; i < count; ++i) {
            points.push_back(offset + glm::vec3(unit(rng), unit(rng) * 0.2f, unit(rng)));
        }
        const auto hull = Mesh::ConvexHull(points);
        SCOPED_TRACE(count);
        ASSERT_TRUE(IsClosed(*hull));
        EXPECT_GT(hull->Volume(), 0.0f);
        // The cloud fits in a box of 2 by 0.4 by 2, so its hull cannot exceed 1.6 apart from
        // rounding.
        EXPECT_LE(hull->Volume(), 2.0f * 0.4f * 2.0f + 1e-3f);
        for (size_t t = 0; t < hull->indices.size(); t += 3) {
            const glm::vec3 a = hull->positions[hull->indices[t]];
            const glm::vec3 n = hull->normals[hull->indices[t]];
            for (const glm::vec3& p : points) {
                // In a convex hull no point lies in front of a face's plane. The small allowance
                // covers float rounding, which grows with the distance from the origin.
                ASSERT_LE(glm::dot(n, p - a), 1e-3f);
            }
        }
    }
}

TEST(MeshTest, HullOfPointsWithoutVolumeIsEmpty) {
    const std::vector<std::vector<glm::vec3>> flat = {
        {},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}},  // one plane
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}},                   // one line
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, NAN}},
    };
    for (const auto& points : flat) {
        // The last set has three usable points and one NaN coordinate; it too must end in an empty
        // mesh.
        const auto hull = Mesh::ConvexHull(points);
        ASSERT_NE(hull, nullptr);
        EXPECT_EQ(hull->TriangleCount(), 0u);
    }
}

TEST(MeshTest, MeshDataFromJson) {
    std::string error;
    const auto tetra = Mesh::FromJson(
        R"({"positions": [[0,0,0],[1,0,0],[0,1,0],[0,0,1]], "indices": [0,2,1, 0,1,3, 0,3,2, 1,2,3]})",
        "tetra.json", error);
    ASSERT_NE(tetra, nullptr) << error;
    // The corner tetrahedron with unit edges along the axes holds a sixth of a unit cube.
    EXPECT_NEAR(tetra->Volume(), 1.0f / 6.0f, 1e-6f);
    EXPECT_TRUE(IsClosed(*tetra));

    // Each text is paired with a part of the message it must cause. 1e39 is a valid double but too
    // large for a float, so the position field is blamed; 1e400 is too large even for a double and
    // is reported as a number overflow.
    const std::vector<std::pair<const char*, const char*>> bad = {
        {R"([1,2])", "a mesh is an object"},
        {R"({"positions": [[0,0,0]], "indices": [0,0]})", "whole triangles"},
        {R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,7]})",
         "field \"indices[2]\": 7 is not a position"},
        {R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,-1]})",
         "field \"indices[2]\": -1 is not a position"},
        {R"({"positions": [[0,0]], "indices": []})", "field \"positions[0]\": expected a 3-vector"},
        {R"({"positions": [[0,1e39,0]], "indices": []})", "field \"positions[0]\""},
        {R"({"positions": [[0,1e400,0]], "indices": []})", "number overflow"},
        {R"({"positions": [], "indices": [], "colour": 1})", "field \"colour\": no such field"},
        {R"({"positions": [], "positions": [], "indices": []})", "appears twice"},
        {R"({"indices": []})", "field \"positions\": missing"},
        {R"({"positions": [[0,0,0]], "normals": [], "indices": []})", "one per position"},
        {R"({"positions": [], "indices": []})", "the mesh has no triangle"},
        {R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": []})", "no triangle"},
    };
    for (const auto& [text, message] : bad) {
        // Cleared so that a message left from the previous case cannot satisfy the checks below.
        error.clear();
        EXPECT_EQ(Mesh::FromJson(text, "bad.json", error), nullptr) << text;
        // rfind with position 0 can match only at the start, so the message has to begin with the
        // file name.
        EXPECT_EQ(error.rfind("bad.json", 0), 0u) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}
