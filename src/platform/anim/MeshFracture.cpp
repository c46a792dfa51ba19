#include "platform/anim/MeshFracture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>

#include <glm/gtc/constants.hpp>

#include "platform/core/Fields.h"
#include "platform/core/InstancePools.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConvexPolyhedron.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace {
// A cut is kept only when both halves hold at least this share of the piece cut, so that no
// sliver comes out.
constexpr float kMinShare = 0.08f;
constexpr int kCutAttempts = 24;
// Faces ready for the cuts when breakable objects are prepared: a break into the most pieces
// holds a few hundred at once.
constexpr size_t kSpareFaces = 1024;

// What the solid to break is made of, in the object's local frame: the points of a mesh, or
// the corners of a box collider.
struct Source {
    std::shared_ptr<const Mesh> mesh;
    std::vector<glm::vec3> corners;
};

Source SourceOf(const GameObject& object) {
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
std::vector<KeptHull>& KeptHulls() {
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

KeptHull& HullOf(const std::shared_ptr<const Mesh>& mesh) {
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

// The object's solid with its own scale built in (empty when there is nothing to break): a kept
// one, or `made` for a shape that is not kept. Valid until the next call.
const ConvexPolyhedron& WholeSolid(const GameObject& object, ConvexPolyhedron& made) {
    const Source source = SourceOf(object);
    const glm::vec3 scale = object.GetTransform().LocalScale();
    if (source.mesh == nullptr) {
        made = ConvexPolyhedron::FromPoints(source.corners).Scaled(scale);
        return made;
    }
    KeptHull& kept = HullOf(source.mesh);
    if (!kept.scaledKnown || kept.scale != scale) {
        kept.scaled = kept.hull.Scaled(scale);
        kept.scale = scale;
        kept.scaledKnown = true;
    }
    return kept.scaled;
}

glm::vec3 RandomDirection() {
    const float z = Random::Range(-1.0f, 1.0f);
    const float angle = Random::Range(0.0f, glm::two_pi<float>());
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

// The hash table of FillCorners, kept from one break to the next (under the cuts' lock).
std::vector<int>& CornerSlots() {
    static std::vector<int> slots;
    return slots;
}

size_t CornerTableSize(size_t points) {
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
CutStore& Cuts() {
    static CutStore store;
    return store;
}

// Runs `each` on the kept solids two by two (a last odd piece with the front side).
template <class Each>
void ForPairsOfCuts(CutStore& store, Each each) {
    each(store.front, store.back);
    for (size_t i = 0; i < store.pieces.size(); i += 2) {
        each(store.pieces[i], i + 1 < store.pieces.size() ? store.pieces[i + 1] : store.front);
    }
}

// Lets the kept solids go of their faces (back to the spare faces) and keeps the room of their
// lists: splitting nothing empties both sides.
void EmptyCuts(CutStore& store) {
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
    EmptyCuts(store);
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

// Gives a piece its shape: its mesh about its centre, its collider's corners, its place under
// the root, and the object's material and colour.
void Shape(GameObject& piece, Mesh& shown, Mesh& corners, const ConvexPolyhedron& solid,
           const MeshRenderer* source, const Color& color) {
    const glm::vec3 center = solid.Centroid();
    solid.ToMesh(shown, center);
    FillCorners(shown, corners);
    piece.GetTransform().SetLocalPosition(center);
    auto* renderer = piece.GetComponent<MeshRenderer>();
    if (source != nullptr && renderer->sharedMaterial.ptr != source->sharedMaterial.ptr) {
        renderer->SetSharedMaterial(source->sharedMaterial);
    }
    renderer->SetColor("_Color", color);
}

// Tells the fracture's listener, then its subscribers, that the pieces under `root` are ready.
void ReportCompleted(MeshFracture& fracture, GameObject* root) {
    const FractureCompletion record{root, &fracture};
    if (Component* target = fracture.completionListener.Get()) {
        if (auto* listener = dynamic_cast<FractureListener*>(target)) {
            listener->AfterFractureCompleted(record);
        } else {
            Log::Error("MeshFracture on \"" + fracture.GetGameObject().Path() +
                       "\": completionListener " + target->TypeName() +
                       " does not take fracture notices (it must derive from FractureListener)");
        }
    }
    fracture.completed.Raise(record);
}

void Hide(GameObject& object) {
    object.VisitComponentsInChildren<MeshRenderer>(true, [](MeshRenderer* renderer) {
        renderer->SetEnabled(false);
        return true;
    });
    object.VisitComponentsInChildren<Collider>(true, [](Collider* collider) {
        collider->SetEnabled(false);
        return true;
    });
    if (auto* body = object.GetComponent<Rigidbody>()) {
        body->SetEnabled(false);
    }
}
}  // namespace

void MeshFracture::FractureNow() {
    if (isFractured) {
        return;
    }
    GameObject& object = GetGameObject();
    if (numberOfPieces < 1 || numberOfPieces > kMaxPieces) {
        Log::Error("MeshFracture on \"" + object.Path() + "\": numberOfPieces " +
                   std::to_string(numberOfPieces) + " is outside 1.." + std::to_string(kMaxPieces) +
                   "; using the nearest");
    }
    const int count = std::clamp(numberOfPieces, 1, kMaxPieces);
    // The object's own scale goes into the pieces' shape, so that a piece turning under an
    // unscaled root keeps its true shape.
    Transform& own = object.GetTransform();
    std::unique_lock<std::mutex> hulls(KeptHullsLock());
    ConvexPolyhedron made;
    const ConvexPolyhedron& whole = WholeSolid(object, made);
    if (whole.Empty()) {
        Log::Error("MeshFracture on \"" + object.Path() +
                   "\" found nothing to break: give the object a MeshRenderer with a closed "
                   "mesh, a BoxCollider or a MeshCollider");
        return;
    }
    // What the pieces inherit from the object.
    const auto* renderer = object.GetComponent<MeshRenderer>();
    const Rigidbody* ownBody = object.GetComponent<Rigidbody>();
    const float totalMass = ownBody != nullptr ? ownBody->Mass() : mass;
    const glm::vec3 inherited =
        ownBody != nullptr && ownBody->IsInWorld() && !ownBody->IsKinematic() ? ownBody->Velocity()
                                                                              : glm::vec3(0.0f);
    const Color color = renderer != nullptr ? renderer->GetColor("_Color") : Color::White();

    GameObject& root = TakeRoot();
    Transform& rootTransform = root.GetTransform();
    rootTransform.SetLocalPosition(own.LocalPosition());
    rootTransform.SetLocalRotation(own.LocalRotation());

    Hide(object);
    isFractured = true;
    piecesRoot = &root;

    MakePieces(root, whole, count, renderer, {color, totalMass, inherited});
    hulls.unlock();  // a listener may break something else

    ReportCompleted(*this, &root);
}

void MeshFracture::MakePieces(GameObject& root, const ConvexPolyhedron& whole, int count,
                              const MeshRenderer* renderer, const Inherited& inherited) {
    // The pieces get their shapes while their root is inactive, then all wake at once (renderer,
    // collider and body of each, in order), and only then are pushed: the bodies are in the
    // world by then, as when each piece is made awake.
    std::lock_guard<std::mutex> lock(Cuts().mutex);
    const std::span<const ConvexPolyhedron> solids = Cut(whole, count);
    const size_t corners = ShapeCorners(whole);
    for (size_t i = 0; i < solids.size(); ++i) {
        if (i == pieces_.size()) {
            pieces_.push_back(MakePiece(root, static_cast<int>(i), corners));
        } else if (!pieces_[i].object) {
            pieces_[i] = MakePiece(root, static_cast<int>(i), corners);
        }
        const Piece& piece = pieces_[i];
        Shape(*piece.object, *piece.shown, *piece.corners, solids[i], renderer, inherited.color);
    }
    ReleaseUnused(solids.size());
    root.SetActive(true);
    const float wholeVolume = whole.Volume();
    const glm::vec3 wholeCenter = whole.Centroid();
    const Transform& rootTransform = root.GetTransform();
    for (size_t i = 0; i < solids.size(); ++i) {
        const ConvexPolyhedron& solid = solids[i];
        auto* body = pieces_[i].object->GetComponent<Rigidbody>();
        body->SetMass(inherited.mass * solid.Volume() / wholeVolume);
        glm::vec3 outward = solid.Centroid() - wholeCenter;
        outward = glm::length(outward) > 1e-6f ? glm::normalize(outward) : RandomDirection();
        body->SetVelocity(inherited.velocity +
                          rootTransform.TransformDirection(outward) * separationSpeed);
        body->SetAngularVelocity(RandomDirection() * Random::Range(0.5f, 2.0f));
    }
    pieces_.clear();
    EmptyCuts(Cuts());
}

void MeshFracture::PrepareShapes(const GameObject& tree) {
    ConvexPolyhedron::KeepSpareFaces(kSpareFaces);
    for (MeshFracture* fracture : tree.GetComponentsInChildren<MeshFracture>(true)) {
        if (const Source source = SourceOf(fracture->GetGameObject()); source.mesh != nullptr) {
            std::lock_guard<std::mutex> hulls(KeptHullsLock());
            HullOf(source.mesh);
        }
        if (fracture->GetScene().IsSimulated()) {
            fracture->PreparePieces();
        }
    }
}

void MeshFracture::PreparePieces() {
    PreparePiecesUnder(nullptr);
}

void MeshFracture::Awake() {
    if (GetScene().FrameNumber() == 0) {
        PreparePieces();
    }
}

void MeshFracture::OnKept() {
    if (keptBefore_) {
        return;
    }
    keptBefore_ = true;
    if (GetScene().IsSimulated()) {
        PreparePiecesUnder(GetTransform().Parent());
    }
}

void MeshFracture::PreparePiecesUnder(Transform* parent) {
    if (isFractured || readyRoot_) {
        return;
    }
    GameObject& object = GetGameObject();
    std::lock_guard<std::mutex> hulls(KeptHullsLock());
    ConvexPolyhedron made;
    const ConvexPolyhedron& whole = WholeSolid(object, made);
    if (whole.Empty()) {
        return;  // nothing to break: FractureNow says so when asked
    }
    const size_t corners = ShapeCorners(whole);
    const int count = std::clamp(std::max(numberOfPieces, kReadyPieces), 1, kMaxPieces);
    Scene& scene = GetScene();
    GameObject& root = *scene.CreateObject(object.Name() + " Pieces", parent);
    root.SetActive(false);
    GameObject& spares = *scene.CreateObject(object.Name() + " Spare Pieces", parent);
    spares.SetActive(false);
    // Made under the spares and moved to the root, so that the spares' list of children has
    // room for any the break leaves out.
    for (int i = 0; i < count; ++i) {
        pieces_.push_back(MakePiece(spares, i, corners));
    }
    for (const Piece& piece : pieces_) {
        piece.object->GetTransform().SetParent(&root.GetTransform(), false);
    }
    std::lock_guard<std::mutex> lock(Cuts().mutex);
    CornerSlots().reserve(CornerTableSize(corners));
    PrepareCuts(whole, count);
    readyRoot_ = &root;
    spares_ = &spares;
}

GameObject& MeshFracture::TakeRoot() {
    Transform* parent = GetTransform().Parent();
    if (GameObject* ready = readyRoot_.Get()) {
        readyRoot_.Reset();
        if (ready->GetTransform().Parent() != parent) {
            ready->GetTransform().SetParent(parent, false);
        }
        return *ready;
    }
    pieces_.clear();  // (those of a root that is gone)
    GameObject& root = *GetScene().CreateObject(GetGameObject().Name() + " Pieces", parent);
    root.SetActive(false);
    return root;
}

MeshFracture::Piece MeshFracture::MakePiece(GameObject& root, int index, size_t corners) {
    GameObject& object = GetGameObject();
    const std::string name = object.Name() + " Piece " + std::to_string(index);
    Piece piece;
    piece.shown = std::make_shared<Mesh>();
    piece.shown->positions.reserve(corners);
    piece.shown->normals.reserve(corners);
    piece.shown->indices.reserve(3 * corners);
    piece.corners = std::make_shared<Mesh>();
    piece.corners->positions.reserve(corners);
    GameObject* made = GetScene().CreateObject(name, &root.GetTransform());
    piece.object = made;
    auto* renderer = made->AddComponent<MeshRenderer>();
    renderer->mesh = {name, piece.shown};
    const auto* source = object.GetComponent<MeshRenderer>();
    if (source != nullptr) {
        renderer->SetSharedMaterial(source->sharedMaterial);
    }
    // Makes the piece's own material now; the break sets the colour the object has then.
    renderer->SetColor("_Color", Color::White());
    auto* collider = made->AddComponent<MeshCollider>();
    collider->SetMesh({name, piece.corners});
    collider->SetMeshIsHull(true);
    collider->SetConvex(true);
    made->AddComponent<Rigidbody>();
    return piece;
}

void MeshFracture::ReleaseUnused(size_t used) {
    GameObject* spares = spares_.Get();
    spares_.Reset();
    if (spares == nullptr) {
        return;
    }
    for (size_t i = used; i < pieces_.size(); ++i) {
        if (GameObject* unused = pieces_[i].object.Get()) {
            unused->GetTransform().SetParent(&spares->GetTransform(), false);
        }
    }
    GetScene().Destroy(spares);
}

void MeshFracture::OnDestroy() {
    // A kept copy going back unbroken keeps its pieces for its next life.
    if (const auto* pools = GetScene().FindSystem<InstancePools>();
        pools != nullptr && pools->GoesBack(GetGameObject())) {
        return;
    }
    // Pieces made ahead for a break that never came.
    GetScene().Destroy(readyRoot_.Get());
    GetScene().Destroy(spares_.Get());
}

void MeshFracture::Fields(FieldVisitor& v) {
    v.Field("numberOfPieces", numberOfPieces, FieldRange{1, 256});
    v.Field("separationSpeed", separationSpeed);
    v.Field("mass", mass, FieldRange{1e-4, 1e6});
    v.Field("completionListener", completionListener);
    v.Field("isFractured", isFractured);
    v.Field("piecesRoot", piecesRoot);
}
