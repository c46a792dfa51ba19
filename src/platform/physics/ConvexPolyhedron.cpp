/*
 * Builds closed convex solids as lists of outward-wound polygon faces, cuts them by planes, scales
 * and measures them, and turns them into meshes. Faces enter through FromPoints, and Split or
 * ScaleInto derive further solids from them; volume, centroid and mesh normals all rely on the
 * outward winding that these steps keep. Corner buffers are borrowed from spare_faces and handed
 * back when a solid is cleared or destroyed. The volume is cached, so code that edits faces calls
 * FacesChanged before asking for it again. A result without volume ends up with no faces at all.
 */
#include "platform/physics/ConvexPolyhedron.h"

#include <algorithm>
#include <cmath>

#include <LinearMath/btConvexHullComputer.h>
#include <glm/geometric.hpp>

#include "platform/geometry/Mesh.h"
#include "platform/physics/SpareFaces.h"

namespace {
using Face = ConvexPolyhedron::Face;

// Room for the faces of one solid.
constexpr size_t kFacesRoom = 32;

// Sums over every edge, so a few nearly collinear corners do not spoil the direction. The length
// is twice the face's area, not 1: the unit square (0,0) (1,0) (1,1) (0,1) in the xy plane gives
// (0, 0, 2), pointing to the side from which the corners run counter-clockwise.
glm::vec3 NewellNormal(const ConvexPolyhedron::Face& face) {
    glm::vec3 normal(0.0f);
    for (size_t i = 0; i < face.size(); ++i) {
        const glm::vec3& a = face[i];
        const glm::vec3& b = face[(i + 1) % face.size()];
        normal += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                            (a.x - b.x) * (a.y + b.y));
    }
    return normal;
}

// The point where the edge a-b meets the plane, computed the same way whichever face walks the
// edge, so that the two faces sharing it agree to the bit.
glm::vec3 Crossing(glm::vec3 a, float da, glm::vec3 b, float db) {
    // Neighbouring faces walk a shared edge in opposite directions; ordering the ends by x, then
    // y, then z makes both do identical arithmetic.
    if (a.x > b.x || (a.x == b.x && (a.y > b.y || (a.y == b.y && a.z > b.z)))) {
        std::swap(a, b);
        std::swap(da, db);
    }
    // The distances must have opposite signs, which keeps the divisor from being zero: da = 3 and
    // db = -1 give 3/4 of the way from a to b.
    return a + (b - a) * (da / (da - db));
}

// Adds `point` unless a point within `tolerance` is there already.
void AddDistinct(std::vector<glm::vec3>& points, const glm::vec3& point, float tolerance) {
    for (const glm::vec3& p : points) {
        if (glm::distance(p, point) <= tolerance) {
            return;
        }
    }
    points.push_back(point);
}

// Orders points that lie in a plane with normal `normal` counter-clockwise seen from the side
// the normal points to.
void SortAround(std::vector<glm::vec3>& points, const glm::vec3& normal) {
    glm::vec3 center(0.0f);
    for (const glm::vec3& p : points) {
        center += p;
    }
    center /= static_cast<float>(points.size());
    // u and v span the plane, with v a quarter turn counter-clockwise from u, so rising atan2
    // angles give the wanted order. Needs a unit normal and a first point away from the center.
    const glm::vec3 u = glm::normalize(points[0] - center);
    const glm::vec3 v = glm::cross(normal, u);
    // Each point's angle once, not once per comparison.
    thread_local std::vector<std::pair<float, glm::vec3>> around;
    // Keeps its capacity for this thread's next call.
    around.clear();
    for (const glm::vec3& p : points) {
        around.emplace_back(std::atan2(glm::dot(p - center, v), glm::dot(p - center, u)), p);
    }
    std::sort(around.begin(), around.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (size_t i = 0; i < points.size(); ++i) {
        points[i] = around[i].second;
    }
}

// The largest absolute coordinate, not the solid's width, because float rounding grows with
// distance from the origin. Callers take a millionth of it as tolerance: corners reaching out to
// 50 give 0.00005. The floor keeps the tolerance above zero for an empty solid.
float Scale(const std::vector<ConvexPolyhedron::Face>& faces) {
    float extent = 0.0f;
    for (const auto& face : faces) {
        for (const glm::vec3& p : face) {
            extent = std::max({extent, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
        }
    }
    return std::max(extent, 1e-6f);
}
}  // namespace

// Returns a solid without faces when there are fewer than four points or the hull encloses no
// volume, as with points in one plane.
ConvexPolyhedron ConvexPolyhedron::FromPoints(const std::vector<glm::vec3>& points) {
    ConvexPolyhedron solid;
    if (points.size() < 4) {
        return solid;
    }
    btConvexHullComputer hull;
    hull.compute(&points[0].x, sizeof(glm::vec3), static_cast<int>(points.size()), 0.0f, 0.0f);
    glm::vec3 inside(0.0f);
    for (int i = 0; i < hull.vertices.size(); ++i) {
        inside += glm::vec3(hull.vertices[i].x(), hull.vertices[i].y(), hull.vertices[i].z());
    }
    if (hull.vertices.size() < 4) {
        return solid;
    }
    // The mean of the hull's corners lies inside it, which makes it the reference for telling
    // outward from inward below.
    inside /= static_cast<float>(hull.vertices.size());
    for (int f = 0; f < hull.faces.size(); ++f) {
        Face face = spare_faces::Take();
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* edge = first;
        do {
            const btVector3& p = hull.vertices[edge->getSourceVertex()];
            face.emplace_back(p.x(), p.y(), p.z());
            // The size limit ends the walk even if the edges never lead back to the first one.
            edge = edge->getNextEdgeOfFace();
        } while (edge != first && face.size() < 1024);
        if (face.size() < 3) {
            spare_faces::GiveBack(face);
            continue;
        }
        // Make the winding face outwards whatever order the hull walked it in.
        if (glm::dot(NewellNormal(face), face[0] - inside) < 0.0f) {
            std::reverse(face.begin(), face.end());
        }
        solid.faces_.push_back(std::move(face));
    }
    solid.FacesChanged();
    if (solid.Volume() <= 0.0f) {
        solid.ClearFaces();
    }
    return solid;
}

void ConvexPolyhedron::KeepSpareFaces(size_t count) {
    spare_faces::Keep(count);
}

ConvexPolyhedron::~ConvexPolyhedron() {
    ClearFaces();
}

ConvexPolyhedron::ConvexPolyhedron(const ConvexPolyhedron& other) {
    CopyFacesOf(other);
}

ConvexPolyhedron& ConvexPolyhedron::operator=(const ConvexPolyhedron& other) {
    // Without this check, self-assignment would clear the faces before copying them.
    if (this != &other) {
        ClearFaces();
        CopyFacesOf(other);
    }
    return *this;
}

ConvexPolyhedron& ConvexPolyhedron::operator=(ConvexPolyhedron&& other) noexcept {
    if (this != &other) {
        ClearFaces();
        faces_.swap(other.faces_);
        volume_ = other.volume_;
        volumeKnown_ = other.volumeKnown_;
        // The source now holds the emptied list, so its old volume no longer applies.
        other.FacesChanged();
    }
    return *this;
}

void ConvexPolyhedron::ClearFaces() {
    // Each corner buffer goes back for reuse before the list drops it; clearing alone would free
    // them.
    for (Face& face : faces_) {
        spare_faces::GiveBack(face);
    }
    faces_.clear();
    FacesChanged();
}

void ConvexPolyhedron::CopyFacesOf(const ConvexPolyhedron& other) {
    faces_.reserve(other.faces_.size());
    for (const Face& face : other.faces_) {
        Face copy = spare_faces::Take(face.size());
        copy.assign(face.begin(), face.end());
        faces_.push_back(std::move(copy));
    }
    volume_ = other.volume_;
    volumeKnown_ = other.volumeKnown_;
}

// Adds signed tetrahedra from the origin to each triangle of each face's fan. For the tetrahedron
// with corners at the origin and one unit along each axis, the three faces through the origin add
// 0 and the slanted one adds 1, so the volume is 1/6. The origin may lie outside, since the excess
// cancels through the signs.
float ConvexPolyhedron::Volume() const {
    if (volumeKnown_) {
        return volume_;
    }
    double volume = 0.0;
    for (const Face& face : faces_) {
        for (size_t i = 1; i + 1 < face.size(); ++i) {
            volume += glm::dot(face[0], glm::cross(face[i], face[i + 1]));
        }
    }
    volume_ = static_cast<float>(volume / 6.0);
    volumeKnown_ = true;
    return volume_;
}

glm::vec3 ConvexPolyhedron::Centroid() const {
    double volume = 0.0;
    glm::dvec3 weighted(0.0);
    for (const Face& face : faces_) {
        for (size_t i = 1; i + 1 < face.size(); ++i) {
            const double tetra = glm::dot(face[0], glm::cross(face[i], face[i + 1]));
            volume += tetra;
            // A tetrahedron's centroid is the sum of its corners over 4, the origin corner adding
            // nothing. The missing factor of 6 is in both sums and cancels, leaving only the 4 for
            // the final division.
            weighted += glm::dvec3(face[0] + face[i] + face[i + 1]) * tetra;
        }
    }
    if (volume <= 0.0) {
        return glm::vec3(0.0f);
    }
    return glm::vec3(weighted / (4.0 * volume));
}

// Faces store their own copies of shared corners, so they are merged here: a cube's 24 face
// corners become 8.
std::vector<glm::vec3> ConvexPolyhedron::Corners() const {
    std::vector<glm::vec3> corners;
    const float tolerance = 1e-6f * Scale(faces_);
    for (const Face& face : faces_) {
        for (const glm::vec3& p : face) {
            AddDistinct(corners, p, tolerance);
        }
    }
    return corners;
}

// The front is where dot(n, p) is at least `offset`, measured along the normalized normal: (0, 2,
// 0) with offset 1 cuts at y = 1. Both outputs are cleared first, so neither may be the solid
// being split, and the normal must not be zero.
void ConvexPolyhedron::Split(const glm::vec3& normal, float offset, ConvexPolyhedron& front,
                             ConvexPolyhedron& back) const {
    front.ClearFaces();
    back.ClearFaces();
    front.faces_.reserve(std::max(faces_.size() + 1, kFacesRoom));
    back.faces_.reserve(std::max(faces_.size() + 1, kFacesRoom));
    const glm::vec3 n = glm::normalize(normal);
    const float tolerance = 1e-6f * Scale(faces_);
    Face& cap = spare_faces::CapCorners();
    cap.clear();
    for (const Face& face : faces_) {
        // A plane cuts a convex face at most twice: a side keeps at most one corner more.
        Face frontFace = spare_faces::Take(face.size() + 1);
        Face backFace = spare_faces::Take(face.size() + 1);
        for (size_t i = 0; i < face.size(); ++i) {
            const glm::vec3& a = face[i];
            const glm::vec3& b = face[(i + 1) % face.size()];
            float da = glm::dot(n, a) - offset;
            float db = glm::dot(n, b) - offset;
            // Corners within rounding of the plane count as on it.
            da = std::abs(da) <= tolerance ? 0.0f : da;
            db = std::abs(db) <= tolerance ? 0.0f : db;
            // A corner on the plane goes to both sides and to the cap. The strict signs in the
            // crossing test below then keep that corner from being added a second time as a
            // crossing.
            if (da >= 0.0f) {
                frontFace.push_back(a);
            }
            if (da <= 0.0f) {
                backFace.push_back(a);
            }
            if (da == 0.0f) {
                AddDistinct(cap, a, tolerance);
            }
            if ((da > 0.0f && db < 0.0f) || (da < 0.0f && db > 0.0f)) {
                const glm::vec3 crossing = Crossing(a, da, b, db);
                // Added after a and before b is visited, so both pieces keep the face's winding. A
                // square from x = -1 to 1 cut at x = 0 leaves four corners on each side.
                frontFace.push_back(crossing);
                backFace.push_back(crossing);
                AddDistinct(cap, crossing, tolerance);
            }
        }
        for (auto [part, made] : {std::pair{&front, &frontFace}, std::pair{&back, &backFace}}) {
            // Fewer than three corners means the face only touches this side at a corner or an
            // edge.
            if (made->size() >= 3) {
                part->faces_.push_back(std::move(*made));
            } else {
                spare_faces::GiveBack(*made);
            }
        }
    }
    if (cap.size() >= 3) {
        // The front part's cap looks along -n out of it, the back part's along +n.
        SortAround(cap, -n);
        Face frontCap = spare_faces::Take(cap.size());
        frontCap.assign(cap.begin(), cap.end());
        front.faces_.push_back(std::move(frontCap));
        Face backCap = spare_faces::Take(cap.size());
        // The same corners in reverse order turn the cap to face the other way.
        backCap.assign(cap.rbegin(), cap.rend());
        back.faces_.push_back(std::move(backCap));
    }
    // A side that holds only faces lying in the plane (or nothing) has no volume.
    for (ConvexPolyhedron* part : {&front, &back}) {
        part->FacesChanged();
        if (part->Volume() <= tolerance * tolerance * tolerance) {
            part->ClearFaces();
        }
    }
}

ConvexPolyhedron ConvexPolyhedron::Scaled(const glm::vec3& scale) const {
    ConvexPolyhedron solid;
    ScaleInto(scale, solid);
    return solid;
}

void ConvexPolyhedron::ScaleInto(const glm::vec3& scale, ConvexPolyhedron& solid) const {
    // Passing the solid itself scales it in place, as self-assignment does nothing. Otherwise the
    // cached volume is copied along and must be dropped before the scaled one is measured.
    solid = *this;
    solid.FacesChanged();
    // An odd number of negative factors mirrors the solid and turns its faces inwards: (-1, 1, 1)
    // needs the reversal, (-1, -1, 1) does not.
    const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
    for (Face& face : solid.faces_) {
        for (glm::vec3& p : face) {
            p *= scale;
        }
        if (mirrored) {
            std::reverse(face.begin(), face.end());
        }
    }
    // Written as a negation so that a NaN volume also empties the solid, as a zero scale factor
    // does.
    if (!(solid.Volume() > 0.0f)) {
        solid.ClearFaces();
    }
}

void ConvexPolyhedron::ToMesh(Mesh& mesh, const glm::vec3& origin) const {
    mesh.positions.clear();
    mesh.normals.clear();
    mesh.indices.clear();
    size_t corners = 0;
    for (const Face& face : faces_) {
        corners += face.size();
    }
    mesh.positions.reserve(corners);
    mesh.normals.reserve(corners);
    // A face of n corners fans into n - 2 triangles: a cube has 24 corners and 6 faces, so 3 * (24
    // - 12) = 36 indices. The min keeps the unsigned subtraction from wrapping.
    mesh.indices.reserve(3 * (corners - std::min(corners, 2 * faces_.size())));
    for (const Face& face : faces_) {
        const glm::vec3 normal = glm::normalize(NewellNormal(face));
        const unsigned base = static_cast<unsigned>(mesh.positions.size());
        for (const glm::vec3& p : face) {
            // Corners are repeated for each face instead of shared, so every face keeps its own
            // flat normal.
            mesh.positions.push_back(p - origin);
            mesh.normals.push_back(normal);
        }
        for (unsigned i = 1; i + 1 < face.size(); ++i) {
            mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
        }
    }
    ++mesh.revision;
}
