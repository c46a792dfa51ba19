#include "platform/anim/MeshFracture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include <glm/gtc/constants.hpp>

#include "platform/core/Fields.h"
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

// The distinct corners of a piece's mesh, for its convex collider: the same hull from a fraction
// of the points (a flat-shaded mesh repeats each corner once per face it touches, and the faces
// that share a corner hold it to the bit). Found with a small hash table, in first-seen order.
std::shared_ptr<Mesh> HullPointsMesh(const Mesh& shown) {
    auto points = std::make_shared<Mesh>();
    const std::vector<glm::vec3>& all = shown.positions;
    std::vector<glm::vec3>& kept = points->positions;
    kept.reserve(all.size());
    size_t size = 16;
    while (size < 2 * all.size()) {
        size *= 2;
    }
    std::vector<int> slots(size, -1);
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
    return points;
}

// Cuts `whole` in two, then the largest piece in two, until there are `count` pieces (or no clean
// cut is found).
std::vector<ConvexPolyhedron> Cut(const ConvexPolyhedron& whole, int count) {
    std::vector<ConvexPolyhedron> pieces;
    // Room for every piece: `largest` points into the list while a piece is added.
    pieces.reserve(static_cast<size_t>(std::max(count, 2)));
    // The two sides of a cut, kept from one attempt to the next.
    ConvexPolyhedron front, back;
    // While the list is empty the whole is the piece to cut (cut as it stands, not a copy).
    while (static_cast<int>(pieces.size()) < count && count > 1) {
        ConvexPolyhedron* largest = pieces.empty()
                                        ? nullptr
                                        : &*std::max_element(pieces.begin(), pieces.end(),
                                                             [](const auto& a, const auto& b) {
                                                                 return a.Volume() < b.Volume();
                                                             });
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
            cutting.Split(normal, offset, front, back);
            if (front.Volume() >= kMinShare * volume && back.Volume() >= kMinShare * volume) {
                if (largest != nullptr) {
                    *largest = std::move(front);
                } else {
                    pieces.push_back(std::move(front));
                }
                pieces.push_back(std::move(back));
                cut = true;
            }
        }
        if (!cut) {
            break;
        }
    }
    if (pieces.empty()) {
        pieces.push_back(whole);
    }
    return pieces;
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

namespace {
// What every piece of one fracture takes from the broken object.
struct PieceInheritance {
    const GameObject& object;
    const MeshRenderer* renderer;  // null when the object shows no mesh
    Color color;
    float totalMass;
    float wholeVolume;
    glm::vec3 wholeCenter;
    glm::vec3 inherited;  // the object's velocity
    float separationSpeed;
};

// Makes piece `i` under `rootTransform`: its mesh, renderer, hull collider and a body flying out
// from the whole's centre.
void MakePiece(Scene& scene, Transform& rootTransform, const ConvexPolyhedron& piece, size_t i,
               const PieceInheritance& from) {
    const glm::vec3 center = piece.Centroid();
    auto mesh = std::make_shared<Mesh>();
    piece.ToMesh(*mesh, center);
    const std::string name = from.object.Name() + " Piece " + std::to_string(i);

    GameObject* pieceObject = scene.CreateObject(name, &rootTransform);
    pieceObject->GetTransform().SetLocalPosition(center);
    auto* pieceRenderer = pieceObject->AddComponent<MeshRenderer>();
    pieceRenderer->mesh = {name, mesh};
    if (from.renderer != nullptr) {
        pieceRenderer->SetSharedMaterial(from.renderer->sharedMaterial);
    }
    pieceRenderer->SetColor("_Color", from.color);
    auto* collider = pieceObject->AddComponent<MeshCollider>();
    collider->SetMesh({name, HullPointsMesh(*mesh)});
    collider->SetMeshIsHull(true);
    collider->SetConvex(true);
    auto* body = pieceObject->AddComponent<Rigidbody>();
    body->SetMass(from.totalMass * piece.Volume() / from.wholeVolume);
    glm::vec3 outward = center - from.wholeCenter;
    outward = glm::length(outward) > 1e-6f ? glm::normalize(outward) : RandomDirection();
    body->SetVelocity(from.inherited +
                      rootTransform.TransformDirection(outward) * from.separationSpeed);
    body->SetAngularVelocity(RandomDirection() * Random::Range(0.5f, 2.0f));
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
    const PieceInheritance from{
        object,
        renderer,
        renderer != nullptr ? renderer->GetColor("_Color") : Color::White(),
        ownBody != nullptr ? ownBody->Mass() : mass,
        whole.Volume(),
        whole.Centroid(),
        ownBody != nullptr && ownBody->IsInWorld() && !ownBody->IsKinematic() ? ownBody->Velocity()
                                                                              : glm::vec3(0.0f),
        separationSpeed,
    };

    Scene& scene = GetScene();
    GameObject* root = scene.CreateObject(object.Name() + " Pieces", own.Parent());
    Transform& rootTransform = root->GetTransform();
    rootTransform.SetLocalPosition(own.LocalPosition());
    rootTransform.SetLocalRotation(own.LocalRotation());

    Hide(object);
    isFractured = true;
    piecesRoot = root;

    std::vector<ConvexPolyhedron> pieces = Cut(whole, count);
    for (size_t i = 0; i < pieces.size(); ++i) {
        MakePiece(scene, rootTransform, pieces[i], i, from);
    }
    ReportCompleted(*this, root);
}

void MeshFracture::PrepareShapes(const GameObject& tree) {
    ConvexPolyhedron::KeepSpareFaces(kSpareFaces);
    for (const MeshFracture* fracture : tree.GetComponentsInChildren<MeshFracture>(true)) {
        if (const Source source = SourceOf(fracture->GetGameObject()); source.mesh != nullptr) {
            HullOf(source.mesh);
        }
    }
}

void MeshFracture::Fields(FieldVisitor& v) {
    v.Field("numberOfPieces", numberOfPieces, FieldRange{1, 256});
    v.Field("separationSpeed", separationSpeed);
    v.Field("mass", mass, FieldRange{1e-4, 1e6});
    v.Field("completionListener", completionListener);
    v.Field("isFractured", isFractured);
    v.Field("piecesRoot", piecesRoot);
}
