#pragma once
// Breaks its object into convex pieces: FractureNow cuts the object's mesh (the mesh of its
// MeshRenderer, or its box or mesh collider; a concave mesh is broken as its convex hull) into
// `numberOfPieces` convex pieces along random planes. Each piece becomes an object of its own with
// a renderer in the object's colour, a convex MeshCollider and a dynamic Rigidbody, pushed gently
// apart; all go under a new object "<name> Pieces" placed where the object is (same parent, same
// local position and rotation; the object's own scale is built into the pieces). The object itself
// is hidden: its renderers, colliders and rigid body are disabled. Then the completion notice goes
// out with the pieces' root.
//
// The piece objects and their meshes can be made ahead (PreparePieces; PrepareShapes does it for
// a level's objects as it is built): they wait, inactive, at the scene's root, and the break
// only gives them their shapes and wakes them, so that it allocates next to nothing. The pieces
// are the same either way.
//
// The listener is bound in the object template: `completionListener` names a component (in a
// template file ".#ExtraTarget", the root's ExtraTarget) whose class also derives from
// FractureListener; its AfterFractureCompleted runs synchronously inside FractureNow. Code can
// listen on `completed` as well.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class ConvexPolyhedron;
class GameObject;
class MeshFracture;
class MeshRenderer;
class Transform;
struct Mesh;

// What a finished fracture hands its listener; valid during the call.
struct FractureCompletion {
    GameObject* piecesRoot = nullptr;  // the object under which the pieces were placed
    MeshFracture* fracture = nullptr;
};

// Implemented by components that want the completion notice of a MeshFracture.
class FractureListener {
  public:
    virtual ~FractureListener() = default;
    virtual void AfterFractureCompleted(const FractureCompletion& e) = 0;
};

class MeshFracture : public Component {
    STAIRBLADE_COMPONENT(MeshFracture)

  public:
    // How many pieces FractureNow makes (1 to kMaxPieces).
    int numberOfPieces = 3;
    static constexpr int kMaxPieces = 32;
    // Speed (units per second) at which the pieces drift apart from the object's centre, on top
    // of the velocity the object's own rigid body had.
    float separationSpeed = 1.0f;
    // Mass shared out among the pieces by volume, when the object has no rigid body of its own
    // (else that body's mass is used).
    float mass = 1.0f;
    // The component told when the pieces are ready; must derive from FractureListener.
    Ref<Component> completionListener;
    // Runtime state: whether the object was broken, and the root of its pieces.
    bool isFractured = false;
    Ref<GameObject> piecesRoot;

    // Raised after the listener, with the same record.
    Event<const FractureCompletion&> completed;

    // Breaks the object now (once; later calls do nothing). Logs an error and leaves the object
    // whole when it has no mesh, box or mesh collider to cut.
    void FractureNow();
    // Works out ahead the shape of every MeshFracture in `tree` (inactive parts and object
    // templates too), so that their first break does not have to: code that spawns breakable
    // objects during play calls this as the level is built.
    // Pieces are made ahead too, for the fractures of `tree` that are in a running scene (not
    // those of object templates).
    static void PrepareShapes(const GameObject& tree);
    // Makes ahead the piece objects of this object's break: enough for kReadyPieces pieces, or
    // numberOfPieces when it asks for more (a break into more makes the rest then). Once.
    void PreparePieces();
    static constexpr int kReadyPieces = 4;

    // A copy kept in a pool makes its pieces ahead, beside itself among the kept copies, when it
    // is first kept, and keeps them through lives that end unbroken; a copy taken again after a
    // break makes its pieces at its next break, as an object not prepared does.
    void OnKept() override;
    // Room beside the object for its pieces' root, which a break places there.
    void AfterFirstFrame() override;
    // An object there as its level is built (awoken before the first frame) makes its pieces
    // ahead.
    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

  private:
    // A piece's object (a renderer, a convex collider and a rigid body under the pieces' root),
    // with the mesh it shows and the corners its collider takes.
    struct Piece {
        Ref<GameObject> object;
        std::shared_ptr<Mesh> shown;
        std::shared_ptr<Mesh> corners;
    };

    // What the pieces take from the object: its colour, its mass (shared out by volume) and its
    // velocity.
    struct Inherited {
        Color color;
        float mass = 1.0f;
        glm::vec3 velocity{0.0f};
    };

    // PreparePieces, with the pieces' root and spares under `parent` (null: the scene's roots).
    void PreparePiecesUnder(Transform* parent);
    // Cuts `whole` into `count` pieces under `root` (inactive), wakes them and sets them moving.
    void MakePieces(GameObject& root, const ConvexPolyhedron& whole, int count,
                    const MeshRenderer* renderer, const Inherited& inherited);
    // The pieces' root, inactive: the one made ahead (placed beside this object now), else a new
    // one.
    GameObject& TakeRoot();
    // A new piece `index` under `root`, shaped later; its meshes have room for `corners` corners.
    Piece MakePiece(GameObject& root, int index, size_t corners);
    // Parks the ready pieces beyond the first `used` out of the root, to be freed with the spares.
    void ReleaseUnused(size_t used);

    Ref<GameObject> readyRoot_;
    // Holds the ready pieces a break does not use, until they are freed with it.
    Ref<GameObject> spares_;
    std::vector<Piece> pieces_;
    // Whether this copy was kept before (its pieces were made ahead then).
    bool keptBefore_ = false;
};
