// The solid a breakable object is cut from, and the cuts: what MeshFracture shares from one break
// to the next (kept hulls, the cuts' solids, the corner table), each under its lock.
#include "platform/anim/FractureSolid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include <glm/gtc/constants.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"

namespace fracture_solid {
// A cut is kept only when both halves hold at least this share of the piece cut, so that no
// sliver comes out.
constexpr float kMinShare = 0.08f;
constexpr int kCutAttempts = 24;

// What the solid to break is made of, in the object's local frame: the points of a mesh, or
// the corners of a box collider.
struct Source {
    std::shared_ptr<const Mesh> mesh;
    std::vector<glm::vec3> corners;
};

static Source SourceOf(const GameObject& object) {
    Source source;
    if (const auto* renderer = object.GetComponent<MeshRenderer>()) {
        if (renderer->mesh && renderer->mesh->positions.size() >= 4) {
            source.mesh = renderer->mesh.ptr;
            return source;
        }
    }
    if (const auto* box = object.GetComponent<BoxCollider>()) {
        const glm::vec3 half = glm::abs(box->Size()) * 0.5f;
        for (int corner = 0; corner < 8; ++corner) {
            source.corners.push_back(box->Center() + glm::vec3(corner & 1 ? half.x : -half.x,
                                                               corner & 2 ? half.y : -half.y,
                                                               corner & 4 ? half.z : -half.z));
        }
        return source;
    }
    if (const auto* collider = object.GetComponent<MeshCollider>()) {
        if (collider->GetMesh() && collider->GetMesh()->positions.size() >= 4) {
            source.mesh = collider->GetMesh().ptr;
        }
    }
    return source;
}

// The hull of a mesh, kept from one break to the next: every fruit of a level breaks the same
// sphere, and working out its hull costs more than the whole rest of the break. The object's
// scale is put in afterwards (and the scaled solid kept too, for the next object of that scale),
// so a kept hull serves any scale and is exactly a fresh one.
struct KeptHull {
    std::weak_ptr<const Mesh> mesh;
    unsigned revision = 0;
    ConvexPolyhedron hull;
    bool scaledKnown = false;
    glm::vec3 scale{1.0f};
    ConvexPolyhedron scaled;
};
constexpr size_t kKeptHulls = 8;
static std::vector<KeptHull>& KeptHulls() {
    static std::vector<KeptHull> kept;
    return kept;
}
// A level built on the loading thread keeps hulls while the main thread may be breaking things
// with one: whoever looks a hull up holds this for as long as it uses the hull, since keeping
// another can move or drop it. Taken before the cuts' lock, never inside it.
std::mutex& KeptHullsLock() {
    static std::mutex lock;
    return lock;
}

static KeptHull& HullOf(const std::shared_ptr<const Mesh>& mesh) {
    std::vector<KeptHull>& kept = KeptHulls();
    for (KeptHull& entry : kept) {
        if (entry.mesh.lock() == mesh && entry.revision == mesh->revision) {
            return entry;
        }
    }
    if (kept.size() == kKeptHulls) {
        kept.erase(kept.begin());
    }
    KeptHull& entry = kept.emplace_back();
    entry.mesh = mesh;
    entry.revision = mesh->revision;
    entry.hull = ConvexPolyhedron::FromPoints(mesh->positions);
    return entry;
}

// The kept hull with `scale` built in, worked out again (in the room it has) for a new scale.
static const ConvexPolyhedron& ScaledHull(KeptHull& kept, const glm::vec3& scale) {
    if (!kept.scaledKnown || kept.scale != scale) {
        kept.hull.ScaleInto(scale, kept.scaled);
        kept.scale = scale;
        kept.scaledKnown = true;
    }
    return kept.scaled;
}

// The object's solid with its own scale built in (empty when there is nothing to break): a kept
// one, or `made` for a shape that is not kept. Valid until the next call.
const ConvexPolyhedron& WholeSolid(const GameObject& object, ConvexPolyhedron& made) {
    const Source source = SourceOf(object);
    const glm::vec3 scale = object.GetTransform().LocalScale();
    if (source.mesh == nullptr) {
        made = ConvexPolyhedron::FromPoints(source.corners).Scaled(scale);
        return made;
    }
    return ScaledHull(HullOf(source.mesh), scale);
}

glm::vec3 RandomDirection() {
    const float z = Random::Range(-1.0f, 1.0f);
    const float angle = Random::Range(0.0f, glm::two_pi<float>());
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

// The hash table of FillCorners, kept from one break to the next (under the cuts' lock).
static std::vector<int>& CornerSlots() {
    static std::vector<int> slots;
    return slots;
}

static size_t CornerTableSize(size_t points) {
    size_t size = 16;
    while (size < 2 * points) {
        size *= 2;
    }
    return size;
}

// The distinct corners of a piece's mesh, for its convex collider: the same hull from a fraction
// of the points (a flat-shaded mesh repeats each corner once per face it touches, and the faces
// that share a corner hold it to the bit). Found with a small hash table, in first-seen order.
void FillCorners(const Mesh& shown, Mesh& points) {
    const std::vector<glm::vec3>& all = shown.positions;
    std::vector<glm::vec3>& kept = points.positions;
    kept.clear();
    kept.reserve(all.size());
    const size_t size = CornerTableSize(all.size());
    std::vector<int>& slots = CornerSlots();
    slots.assign(size, -1);
    for (const glm::vec3& p : all) {
        uint32_t bits[3];
        std::memcpy(bits, &p, sizeof bits);
        size_t slot =
            (bits[0] * 73856093u ^ bits[1] * 19349663u ^ bits[2] * 83492791u) & (size - 1);
        while (slots[slot] >= 0 && kept[static_cast<size_t>(slots[slot])] != p) {
            slot = (slot + 1) & (size - 1);
        }
        if (slots[slot] < 0) {
            slots[slot] = static_cast<int>(kept.size());
            kept.push_back(p);
        }
    }
    ++points.revision;
}

// The solids of a break, kept from one break to the next with their lists of faces: the pieces
// (the first `used` are the break's) and the two sides of a cut. With the corner table, it is
// used under the lock: a level being built on the loading thread prepares them while another
// may still break things.
struct CutStore {
    std::mutex mutex;
    std::vector<ConvexPolyhedron> pieces;
    ConvexPolyhedron front, back;
};
static CutStore& Cuts() {
    static CutStore store;
    return store;
}

// Runs `each` on the kept solids two by two (a last odd piece with the front side).
template <class Each>
static void ForPairsOfCuts(CutStore& store, Each each) {
    each(store.front, store.back);
    for (size_t i = 0; i < store.pieces.size(); i += 2) {
        each(store.pieces[i], i + 1 < store.pieces.size() ? store.pieces[i + 1] : store.front);
    }
}

// Lets the kept solids go of their faces (back to the spare faces) and keeps the room of their
// lists: splitting nothing empties both sides.
static void EmptyStore(CutStore& store) {
    static const ConvexPolyhedron nothing;
    ForPairsOfCuts(store, [](ConvexPolyhedron& a, ConvexPolyhedron& b) {
        nothing.Split(glm::vec3(0.0f, 1.0f, 0.0f), 0.0f, a, b);
    });
}

// Gives the kept solids their room ahead, for breaks into up to `count` pieces of `whole`: the
// sides of a plain cut through its centre have room for as many faces as any cut's.
void PrepareCuts(const ConvexPolyhedron& whole, int count) {
    CutStore& store = Cuts();
    if (store.pieces.size() < static_cast<size_t>(count)) {
        store.pieces.resize(static_cast<size_t>(count));
    }
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const float offset = glm::dot(up, whole.Centroid());
    ForPairsOfCuts(
        store, [&](ConvexPolyhedron& a, ConvexPolyhedron& b) { whole.Split(up, offset, a, b); });
    EmptyStore(store);
}

// Cuts `whole` in two, then the largest piece in two, until there are `count` pieces (or no clean
// cut is found).
std::span<const ConvexPolyhedron> Cut(const ConvexPolyhedron& whole, int count) {
    CutStore& store = Cuts();
    std::vector<ConvexPolyhedron>& pieces = store.pieces;
    // Room for every piece: `largest` points into the list while a piece is added.
    if (pieces.size() < static_cast<size_t>(std::max(count, 2))) {
        pieces.resize(static_cast<size_t>(std::max(count, 2)));
    }
    size_t used = 0;
    // While none is cut yet the whole is the piece to cut (cut as it stands, not a copy). A side
    // moved into the list takes that slot's room in exchange, for the next attempt.
    while (static_cast<int>(used) < count && count > 1) {
        ConvexPolyhedron* largest =
            used == 0 ? nullptr
                      : &*std::max_element(
                            pieces.begin(), pieces.begin() + used,
                            [](const auto& a, const auto& b) { return a.Volume() < b.Volume(); });
        const ConvexPolyhedron& cutting = largest != nullptr ? *largest : whole;
        const float volume = cutting.Volume();
        const glm::vec3 center = cutting.Centroid();
        bool cut = false;
        for (int attempt = 0; attempt < kCutAttempts && !cut; ++attempt) {
            const glm::vec3 normal = RandomDirection();
            // Through the centre, shifted a little so that pieces differ in size.
            // The solid's extent along the normal (a corner shared by several faces counts once
            // or more: the extent is the same).
            float low = 1e30f, high = -1e30f;
            for (const ConvexPolyhedron::Face& face : cutting.Faces()) {
                for (const glm::vec3& corner : face) {
                    low = std::min(low, glm::dot(normal, corner));
                    high = std::max(high, glm::dot(normal, corner));
                }
            }
            const float offset =
                glm::dot(normal, center) + Random::Range(-0.15f, 0.15f) * (high - low);
            cutting.Split(normal, offset, store.front, store.back);
            if (store.front.Volume() >= kMinShare * volume &&
                store.back.Volume() >= kMinShare * volume) {
                *(largest != nullptr ? largest : &pieces[used++]) = std::move(store.front);
                pieces[used++] = std::move(store.back);
                cut = true;
            }
        }
        if (!cut) {
            break;
        }
    }
    if (used == 0) {
        pieces[used++] = whole;
    }
    return {pieces.data(), used};
}

// Room for the corners of any piece cut from `whole`: each cut adds a face and splits others, so
// a piece may hold more corners than the whole; a larger piece makes its meshes grow.
size_t ShapeCorners(const ConvexPolyhedron& whole) {
    size_t corners = 0;
    for (const ConvexPolyhedron::Face& face : whole.Faces()) {
        corners += face.size();
    }
    return 2 * corners + 64;
}

void KeepHullOf(const GameObject& object) {
    if (const Source source = SourceOf(object); source.mesh != nullptr) {
        std::lock_guard<std::mutex> hulls(KeptHullsLock());
        // Scaled now as well, so that its first break in play finds the solid and its room.
        ScaledHull(HullOf(source.mesh), object.GetTransform().LocalScale());
    }
}

std::mutex& CutsLock() {
    return Cuts().mutex;
}

void ReserveCornerTable(size_t corners) {
    CornerSlots().reserve(CornerTableSize(corners));
}

void EmptyCuts() {
    EmptyStore(Cuts());
}
}  // namespace fracture_solid
