/*
 * Turns a breakable object into separate moving pieces, either from objects made ahead or from new
 * ones. A break runs from FractureNow through TakeRoot, Hide and MakePieces to ReportCompleted.
 * Awake, OnKept or PrepareShapes may have run PreparePiecesUnder before that, leaving an inactive
 * root with blank pieces and a holder for spares; the break uses these up and makes whatever is
 * lacking. The solid being cut can belong to the shared kept hulls, so their lock stays held
 * through the cutting, with the cuts' lock taken inside it.
 */
#include "platform/anim/MeshFracture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <span>

#include "platform/anim/FractureSolid.h"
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

using namespace fracture_solid;

namespace {
// Gives a piece its shape: its mesh about its centre, its collider's corners, its place under
// the root, and the object's material and colour.
void Shape(GameObject& piece, Mesh& shown, Mesh& corners, const ConvexPolyhedron& solid,
           const MeshRenderer* source, const Color& color) {
    // The solid is in the object's frame with its scale built in. Building the mesh about the
    // centroid and placing the piece at that same point under the root leaves every corner where
    // it was in the whole.
    const glm::vec3 center = solid.Centroid();
    solid.ToMesh(shown, center);
    // Reads the positions ToMesh has just written, so it must come second. It uses the shared
    // corner table, which is why the caller holds CutsLock.
    FillCorners(shown, corners);
    piece.GetTransform().SetLocalPosition(center);
    auto* renderer = piece.GetComponent<MeshRenderer>();
    // A piece made ahead took the object's material at that time; it is set again only if the
    // object's material has changed since.
    if (source != nullptr && renderer->sharedMaterial.ptr != source->sharedMaterial.ptr) {
        renderer->SetSharedMaterial(source->sharedMaterial);
    }
    renderer->SetColor("_Color", color);
}

// Tells the fracture's listener, then its subscribers, that the pieces under `root` are ready.
void ReportCompleted(MeshFracture& fracture, GameObject* root) {
    // Lives on this stack frame, so a listener that needs the record later must copy it.
    const FractureCompletion record{root, &fracture};
    if (Component* target = fracture.completionListener.Get()) {
        if (auto* listener = dynamic_cast<FractureListener*>(target)) {
            listener->AfterFractureCompleted(record);
        } else {
            // A listener of the wrong class is only logged: the subscribers of `completed` still
            // get their notice.
            Log::Error("MeshFracture on \"" + fracture.GetGameObject().Path() +
                       "\": completionListener " + target->TypeName() +
                       " does not take fracture notices (it must derive from FractureListener)");
        }
    }
    fracture.completed.Raise(record);
}

// Renderers and colliders are disabled through the object's children as well, but only the
// object's own rigid body is. The pieces are not touched, since their root stands beside the
// object and not under it.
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
    // 0 gives 1 and 40 gives 32. With a count of 1 no cut is made and the whole solid becomes the
    // single piece.
    const int count = std::clamp(numberOfPieces, 1, kMaxPieces);
    // The object's own scale goes into the pieces' shape, so that a piece turning under an
    // unscaled root keeps its true shape.
    Transform& own = object.GetTransform();
    std::unique_lock<std::mutex> hulls(KeptHullsLock());
    // Holds the solid when it comes from a box collider and is not kept; `whole` may refer to it,
    // so it must live as long as `whole` does.
    ConvexPolyhedron made;
    const ConvexPolyhedron& whole = WholeSolid(object, made);
    if (whole.Empty()) {
        Log::Error("MeshFracture on \"" + object.Path() +
                   "\" found nothing to break: give the object a MeshRenderer with a closed "
                   "mesh, a BoxCollider or a MeshCollider");
        // Nothing has been changed yet, so isFractured stays false and a later call can try again.
        return;
    }
    // What the pieces inherit from the object.
    const auto* renderer = object.GetComponent<MeshRenderer>();
    // Mass, velocity and colour are read before Hide disables the components they come from. A
    // kinematic body, or one not in the world, passes on no velocity.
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
    // Set before the notice goes out, so a listener that calls FractureNow on this object again
    // returns at once and one that reads piecesRoot finds it filled.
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
    std::lock_guard<std::mutex> lock(CutsLock());
    // The solids lie in the shared store and hold only until EmptyCuts below. There may be fewer
    // than `count` when no clean cut was found.
    const std::span<const ConvexPolyhedron> solids = Cut(whole, count);
    const size_t corners = ShapeCorners(whole);
    for (size_t i = 0; i < solids.size(); ++i) {
        // Ready pieces are reused slot by slot. If 4 were made ahead and the break gives 6, pieces
        // 4 and 5 are made here; a ready piece destroyed in the meantime is replaced in its slot.
        if (i == pieces_.size()) {
            pieces_.push_back(MakePiece(root, static_cast<int>(i), corners));
        } else if (!pieces_[i].object) {
            pieces_[i] = MakePiece(root, static_cast<int>(i), corners);
        }
        // Taken only after the push_back above, which can move the list's elements.
        const Piece& piece = pieces_[i];
        Shape(*piece.object, *piece.shown, *piece.corners, solids[i], renderer, inherited.color);
    }
    // Must come before the root wakes, or the leftover pieces would wake with it, still without a
    // shape.
    ReleaseUnused(solids.size());
    root.SetActive(true);
    const float wholeVolume = whole.Volume();
    const glm::vec3 wholeCenter = whole.Centroid();
    const Transform& rootTransform = root.GetTransform();
    for (size_t i = 0; i < solids.size(); ++i) {
        const ConvexPolyhedron& solid = solids[i];
        auto* body = pieces_[i].object->GetComponent<Rigidbody>();
        // Share by volume: with a total mass of 6 and a whole of volume 2, a piece of volume 0.5
        // gets 1.5.
        body->SetMass(inherited.mass * solid.Volume() / wholeVolume);
        glm::vec3 outward = solid.Centroid() - wholeCenter;
        // A single piece has the same centre as the whole, so there is no outward direction to
        // normalize; a random one avoids dividing by zero.
        outward = glm::length(outward) > 1e-6f ? glm::normalize(outward) : RandomDirection();
        // The outward direction is in the root's frame and is turned into the world before it is
        // added to the inherited velocity.
        body->SetVelocity(inherited.velocity +
                          rootTransform.TransformDirection(outward) * separationSpeed);
        body->SetAngularVelocity(RandomDirection() * Random::Range(0.5f, 2.0f));
    }
    // Drops only this component's hold on the pieces; the objects stay in the scene under the
    // root.
    pieces_.clear();
    EmptyCuts();
}

void MeshFracture::PrepareShapes(const GameObject& tree) {
    ConvexPolyhedron::KeepSpareFaces(kSpareFaces);
    for (MeshFracture* fracture : tree.GetComponentsInChildren<MeshFracture>(true)) {
        // Takes and releases KeptHullsLock by itself. PreparePieces takes the same lock again, so
        // it must not be held across this loop.
        KeepHullOf(fracture->GetGameObject());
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
        // Made under the copy's own parent, so TakeRoot need not move the root unless the copy has
        // been moved since.
        PreparePiecesUnder(GetTransform().Parent());
    }
}

void MeshFracture::AfterFirstFrame() {
    if (Transform* parent = GetTransform().Parent()) {
        parent->KeepChildRoom(1);
    }
}

// Does nothing once the object is broken or while a ready root waits, so its several callers may
// overlap. The hulls' lock stays held to the end because PrepareCuts still reads `whole`.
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
    // Asking for 3 makes 4 ready, 10 makes 10 and 100 makes 32.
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
    std::lock_guard<std::mutex> lock(CutsLock());
    ReserveCornerTable(corners);
    PrepareCuts(whole, count);
    readyRoot_ = &root;
    spares_ = &spares;
}

GameObject& MeshFracture::TakeRoot() {
    Transform* parent = GetTransform().Parent();
    if (GameObject* ready = readyRoot_.Get()) {
        // From here the root belongs to the break: with the reference cleared, OnDestroy no longer
        // destroys it, and the pieces outlive the broken object.
        readyRoot_.Reset();
        if (ready->GetTransform().Parent() != parent) {
            ready->GetTransform().SetParent(parent, false);
        }
        return *ready;
    }
    pieces_.clear();  // (those of a root that is gone)
    GameObject& root = *GetScene().CreateObject(GetGameObject().Name() + " Pieces", parent);
    // Inactive while pieces are added and shaped; MakePieces wakes it once they are complete.
    root.SetActive(false);
    return root;
}

// Both meshes start empty and are shared with the renderer and collider, so Shape can fill them in
// place later.
MeshFracture::Piece MeshFracture::MakePiece(GameObject& root, int index, size_t corners) {
    GameObject& object = GetGameObject();
    const std::string name = object.Name() + " Piece " + std::to_string(index);
    Piece piece;
    piece.shown = std::make_shared<Mesh>();
    piece.shown->positions.reserve(corners);
    piece.shown->normals.reserve(corners);
    // A face of n corners splits into n - 2 triangles, so three indices per corner are enough: 4
    // corners need 6 and get room for 12.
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

// With 4 ready pieces and 3 used, piece 3 moves under the spares and is destroyed with them. A
// break that was not prepared has no spares and made only what it uses, so there is nothing to
// release.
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

// The ready root and the spares are not children of this object, so they have to be destroyed
// here. After a break both references are empty and the pieces in play are left alone.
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
