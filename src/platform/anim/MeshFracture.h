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
// The listener is bound in the object template: `completionListener` names a component (in a
// template file ".#ExtraTarget", the root's ExtraTarget) whose class also derives from
// FractureListener; its AfterFractureCompleted runs synchronously inside FractureNow. Code can
// listen on `completed` as well.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class GameObject;
class MeshFracture;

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
    static void PrepareShapes(const GameObject& tree);

    void Fields(FieldVisitor& v) override;
};
