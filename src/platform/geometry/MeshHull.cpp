// Mesh::ConvexHull: quickhull in double precision. Each face keeps the points outside it; the
// farthest of them is added next, the faces it sees are found by walking across edges from that
// face (so the horizon is always one connected loop), and the hole is closed with a fan of new
// faces. Points within a small tolerance of the surface count as inside, which keeps nearly
// coplanar input (fracture cuts, box corners) from producing slivers with flipped normals.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/geometry/Mesh.h"

namespace {
// One triangle of the growing hull, with its plane as dot(normal, p) = offset and the normal
// pointing outward. A dead face stays in the list, because edgeOwner_ and the work lists refer to
// faces by index.
struct Face {
    int v[3];
    glm::dvec3 normal{0.0};
    double offset = 0.0;
    // Indices of points beyond the tolerance in front of this face. A point sits in at most one
    // face's list, so handling a face moves or drops each of its points once.
    std::vector<int> outside;
    bool alive = true;
    // Number of the last walk that reached this face. Walks count from 1, so -1 means never
    // reached, and no clearing is needed between walks.
    int visitMark = -1;
};

class Hull {
  public:
    Hull(std::vector<glm::dvec3> points, double tolerance)
        : points_(std::move(points)), eps_(tolerance) {}

    bool Build();
    void Write(Mesh& mesh) const;

  private:
    // Packs a directed edge into one number: 1 to 2 gives 0x0000000100000002, while 2 to 1 gives
    // 0x0000000200000001. Going through uint32_t keeps a sign bit from spreading into the upper
    // half.
    static uint64_t Key(int from, int to) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(from)) << 32) |
               static_cast<uint32_t>(to);
    }
    // Signed distance to the face's plane: positive in front (outside), negative behind. It is a
    // true length because the normal has unit length.
    double Distance(const Face& face, int point) const {
        return glm::dot(face.normal, points_[point]) - face.offset;
    }
    int AddFace(int a, int b, int c);
    void KillFace(int index);
    // Gives `point` to the face among `candidates` it lies farthest outside; false when inside all.
    bool Assign(int point, const std::vector<int>& candidates);
    bool InitialSimplex(std::vector<int>& simplexFaces);

    std::vector<glm::dvec3> points_;
    // Distance below which a point counts as lying on a plane, in the units of the input.
    double eps_;
    std::vector<Face> faces_;
    std::unordered_map<uint64_t, int> edgeOwner_;  // directed edge -> face holding it
};

// The order a, b, c must run counter-clockwise seen from outside, as it sets both the normal and
// the direction of the three edges. Two neighbouring faces hold their common edge in opposite
// directions, which is how Build finds the face across an edge.
int Hull::AddFace(int a, int b, int c) {
    Face face;
    face.v[0] = a;
    face.v[1] = b;
    face.v[2] = c;
    const glm::dvec3 n = glm::cross(points_[b] - points_[a], points_[c] - points_[a]);
    const double length = glm::length(n);
    // A triangle without area keeps a zero normal and offset, so every distance to it is 0: it
    // never counts as seen and never collects points.
    if (length > 0.0) {
        face.normal = n / length;
        face.offset = glm::dot(face.normal, points_[a]);
    }
    const int index = static_cast<int>(faces_.size());
    faces_.push_back(std::move(face));
    edgeOwner_[Key(a, b)] = index;
    edgeOwner_[Key(b, c)] = index;
    edgeOwner_[Key(c, a)] = index;
    return index;
}

void Hull::KillFace(int index) {
    Face& face = faces_[index];
    face.alive = false;
    for (int k = 0; k < 3; ++k) {
        const auto it = edgeOwner_.find(Key(face.v[k], face.v[(k + 1) % 3]));
        // Only an entry that still names this face is removed, so an edge since taken over by
        // another face survives.
        if (it != edgeOwner_.end() && it->second == index) {
            edgeOwner_.erase(it);
        }
    }
}

bool Hull::Assign(int point, const std::vector<int>& candidates) {
    int best = -1;
    // Starting at the tolerance rather than at zero is what makes points on or just above the
    // surface count as inside.
    double bestDistance = eps_;
    for (int f : candidates) {
        const double d = Distance(faces_[f], point);
        if (d > bestDistance) {
            bestDistance = d;
            best = f;
        }
    }
    if (best < 0) {
        return false;
    }
    faces_[best].outside.push_back(point);
    return true;
}

bool Hull::InitialSimplex(std::vector<int>& simplexFaces) {
    const int n = static_cast<int>(points_.size());
    // The two farthest apart of the extreme points along the axes.
    int extremes[6] = {0, 0, 0, 0, 0, 0};
    // Slots 2 * axis and 2 * axis + 1 hold the lowest and highest point along that axis. All start
    // at point 0, so a cloud that is flat along an axis still has valid entries.
    for (int i = 0; i < n; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            if (points_[i][axis] < points_[extremes[axis * 2]][axis]) {
                extremes[axis * 2] = i;
            }
            if (points_[i][axis] > points_[extremes[axis * 2 + 1]][axis]) {
                extremes[axis * 2 + 1] = i;
            }
        }
    }
    int i0 = 0;
    int i1 = 0;
    double widest = -1.0;
    for (int a = 0; a < 6; ++a) {
        for (int b = a + 1; b < 6; ++b) {
            const double d = glm::length(points_[extremes[a]] - points_[extremes[b]]);
            if (d > widest) {
                widest = d;
                i0 = extremes[a];
                i1 = extremes[b];
            }
        }
    }
    // Even the extremes lie within the tolerance of each other, so the cloud is a single point for
    // this purpose.
    if (widest <= eps_) {
        return false;
    }
    const glm::dvec3 axis = glm::normalize(points_[i1] - points_[i0]);
    int i2 = -1;
    double farthest = eps_;
    for (int i = 0; i < n; ++i) {
        // The cross product with a unit axis has the length of the perpendicular distance to the
        // line. For the axis (1, 0, 0) through the origin, the point (5, 3, 0) gives (0, 0, -3),
        // so 3.
        const double d = glm::length(glm::cross(points_[i] - points_[i0], axis));
        if (d > farthest) {
            farthest = d;
            i2 = i;
        }
    }
    if (i2 < 0) {
        return false;
    }
    const glm::dvec3 planeNormal =
        glm::normalize(glm::cross(points_[i1] - points_[i0], points_[i2] - points_[i0]));
    int i3 = -1;
    farthest = eps_;
    for (int i = 0; i < n; ++i) {
        // The fourth corner may lie on either side of the plane, hence the absolute value. If none
        // is farther off than the tolerance, the cloud is flat and there is no solid.
        const double d = std::abs(glm::dot(points_[i] - points_[i0], planeNormal));
        if (d > farthest) {
            farthest = d;
            i3 = i;
        }
    }
    if (i3 < 0) {
        return false;
    }
    const int corners[4] = {i0, i1, i2, i3};
    const glm::dvec3 centroid = (points_[i0] + points_[i1] + points_[i2] + points_[i3]) * 0.25;
    const int triples[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
    for (const auto& t : triples) {
        int a = corners[t[0]];
        int b = corners[t[1]];
        int c = corners[t[2]];
        const glm::dvec3 normal = glm::cross(points_[b] - points_[a], points_[c] - points_[a]);
        // The centroid is inside, so a normal pointing towards it is the wrong way round. For
        // (0,0,0), (1,0,0), (0,1,0) with a fourth corner at (0,0,1), the normal is (0,0,1) and the
        // dot product 0.25, so b and c are swapped and the normal becomes (0,0,-1).
        if (glm::dot(normal, centroid - points_[a]) > 0.0) {
            std::swap(b, c);
        }
        simplexFaces.push_back(AddFace(a, b, c));
    }
    for (int i = 0; i < n; ++i) {
        // Points that no face takes are dropped for good: the hull only grows, so what is inside
        // now stays inside.
        if (i != i0 && i != i1 && i != i2 && i != i3) {
            Assign(i, simplexFaces);
        }
    }
    return true;
}

bool Hull::Build() {
    std::vector<int> initial;
    if (points_.size() < 4 || !InitialSimplex(initial)) {
        return false;
    }
    std::vector<int> stack;
    std::vector<int> visible;
    std::vector<std::pair<int, int>> horizon;
    std::vector<int> orphans;
    std::vector<int> created;
    int mark = 0;
    // The size is read again on each pass because the body appends faces. The loop ends because
    // each pass that does work uses up one point as the eye and never hands it out again.
    for (size_t scan = 0; scan < faces_.size(); ++scan) {
        if (!faces_[scan].alive || faces_[scan].outside.empty()) {
            continue;
        }
        // The farthest outside point of this face goes on the hull next.
        Face& start = faces_[scan];
        int eye = start.outside.front();
        for (int p : start.outside) {
            if (Distance(start, p) > Distance(start, eye)) {
                eye = p;
            }
        }
        ++mark;
        visible.clear();
        horizon.clear();
        stack.assign(1, static_cast<int>(scan));
        faces_[scan].visitMark = mark;
        // Flood fill over the faces the eye can see. An edge between a seen and an unseen face
        // belongs to the horizon, and is stored in the direction the seen face holds it.
        while (!stack.empty()) {
            const int f = stack.back();
            stack.pop_back();
            visible.push_back(f);
            for (int k = 0; k < 3; ++k) {
                const int a = faces_[f].v[k];
                const int b = faces_[f].v[(k + 1) % 3];
                const auto twin = edgeOwner_.find(Key(b, a));
                if (twin == edgeOwner_.end()) {
                    continue;
                }
                Face& neighbour = faces_[twin->second];
                if (neighbour.visitMark == mark) {
                    continue;
                }
                if (Distance(neighbour, eye) > eps_) {
                    neighbour.visitMark = mark;
                    stack.push_back(twin->second);
                } else {
                    horizon.emplace_back(a, b);
                }
            }
        }
        orphans.clear();
        for (int f : visible) {
            for (int p : faces_[f].outside) {
                if (p != eye) {
                    orphans.push_back(p);
                }
            }
            // The seen faces must be gone before the fan is added, so that their edges are free
            // for the new faces.
            faces_[f].outside.clear();
            KillFace(f);
        }
        created.clear();
        for (const auto& [a, b] : horizon) {
            // Keeping the direction a to b makes the new face match the surviving neighbour's b to
            // a, and turns its normal outward. AddFace can move the face list in memory, so no
            // reference to a face, such as start, may be used from here on.
            created.push_back(AddFace(a, b, eye));
        }
        for (int p : orphans) {
            Assign(p, created);
        }
        // New faces sit after `scan`, so this same loop reaches them; faces before it are either
        // dead or hold no points, since points only ever move to new faces.
    }
    return true;
}

void Hull::Write(Mesh& mesh) const {
    for (const Face& face : faces_) {
        if (face.alive) {
            mesh.AddTriangle(glm::vec3(points_[face.v[0]]), glm::vec3(points_[face.v[1]]),
                             glm::vec3(points_[face.v[2]]));
        }
    }
}
}  // namespace

std::shared_ptr<Mesh> Mesh::ConvexHull(const std::vector<glm::vec3>& points) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<glm::dvec3> usable;
    usable.reserve(points.size());
    glm::dvec3 low(0.0);
    glm::dvec3 high(0.0);
    for (const glm::vec3& p : points) {
        // A single NaN or infinity would spoil the bounds, and with them the tolerance, so such
        // points are left out before anything is measured.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            continue;
        }
        const glm::dvec3 q(p);
        low = usable.empty() ? q : glm::min(low, q);
        high = usable.empty() ? q : glm::max(high, q);
        usable.push_back(q);
    }
    if (usable.size() < 4) {
        return mesh;
    }
    // Float input is only good to about 1e-7 of its size; stay well above that.
    const glm::dvec3 extent = high - low;
    // Distance from the origin counts as well as extent, since float spacing grows with the
    // coordinate. A unit box around the origin gives a tolerance of 1e-6; moved to x = 1000 it
    // reaches 1000.5, which gives about 0.001.
    const double size =
        std::max({extent.x, extent.y, extent.z, std::abs(low.x), std::abs(low.y), std::abs(low.z),
                  std::abs(high.x), std::abs(high.y), std::abs(high.z)});
    Hull hull(std::move(usable), size * 1e-6);
    if (hull.Build()) {
        hull.Write(*mesh);
    }
    return mesh;
}
