#pragma once
// Copies of object templates made ahead, so that play takes and gives back objects instead of
// making and freeing them. Once a template has a pool in a scene, Scene::Instantiate of it takes
// a kept copy, and destroying that copy (Destroy at the frame's end, DestroyImmediate) gives it
// back; a dry pool makes one more copy (that one allocates), which is then kept too.
//
// A kept copy belongs to the scene, inactive, under the holder "Kept Copies", which is not one of
// the scene's roots: lookups (Find, FindObjectsOfType even of inactive objects), scene files
// and run reports do not see kept copies. How a reused copy is seen is what a fresh copy and a
// freed one would see:
//   - taken: its name, tag, active flags, local placement, components' enabled flags and every
//     field are set again from the template (into the same strings and lists, which keep their
//     room), then it is placed and woken as Instantiate places and wakes a copy: Awake, OnEnable,
//     and Start before its first Update, its components joining the update order at the end as
//     new components do;
//   - given back: OnDisable and OnDestroy, as when it is freed, its routines stop, the scene's
//     systems are told it went (SceneSystem::OnObjectDestroyed), and every Ref, Callback and
//     pending call that watched it reads gone, since each object and component of the copy gets
//     a new life token.
// So a component's state is its Fields; what it keeps outside them must be made in Awake or
// OnEnable and let go in OnDisable or OnDestroy, as it must for a freed object anyway. After its
// fields are set, each component of a kept copy gets Component::OnKept, where it makes ahead what
// play would make on first use (a renderer's own material).
//
// A copy whose tree no longer matches its template when it is destroyed (a child removed or added,
// a component destroyed or added in play) is freed as any object is. So is every copy when the
// scene goes.
#include <cstddef>
#include <vector>

#include "platform/core/FieldCopy.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"

class Component;
class GameObject;
class Scene;
class Transform;

class InstancePools final : public SceneSystem {
  public:
    explicit InstancePools(Scene& scene);
    SystemStage Stage() const override { return SystemStage::SETTINGS; }

    // Keeps at least `count` copies of `original` (a template's root) ready in this scene,
    // making those missing now: call while the level is built.
    void Prepare(const GameObject& original, size_t count);
    // The same, for copies play takes under `takenUnder`: its children keep room for `count`.
    void Prepare(const GameObject& original, size_t count, Transform& takenUnder);
    // The copies of `original` ready to be taken (0 when it has no pool).
    size_t Ready(const GameObject& original) const;
    // Copies made for `original`'s pool, including those in play (0 when it has no pool).
    size_t Made(const GameObject& original) const;

    // Scene hooks. Whether Instantiate of `original` should take from a pool.
    bool Keeps(const GameObject& original) const;
    // A copy of `original` placed under `parent` and woken as Instantiate does (Keeps first).
    GameObject* Take(const GameObject& original, Transform* parent);
    // Called for an object being destroyed, after its OnDisable and OnDestroy: true when it was
    // a kept copy and went back to its pool; false when it is to be freed.
    bool GiveBack(GameObject& object);
    // Whether `object` (a copy or a part of one) goes back to its pool if its copy is destroyed
    // now: for a component's OnDestroy to keep what it made ahead for its next life.
    bool GoesBack(const GameObject& object) const;

  private:
    struct Pool {
        const GameObject* original = nullptr;
        std::vector<Ref<GameObject>> ready;
        size_t made = 0;
    };
    struct Lent {
        Ref<GameObject> object;
        size_t pool = 0;
    };

    Pool* Find(const GameObject& original);
    const Pool* Find(const GameObject& original) const;
    // A new copy of `pool`'s template under the holder, out of the update order.
    GameObject* MakeCopy(Pool& pool);
    // Sets `copy` again from `original`, both trees of the same shape.
    void Reset(const GameObject& original, GameObject& copy);
    void ResetTree(const GameObject& original, GameObject& copy);
    // Takes the tree out of play: systems told, update order and routines left, tokens renewed,
    // lifecycle as before Awake.
    void Retire(GameObject& object);
    void JoinUpdates(GameObject& object);
    static bool SameShape(const GameObject& original, const GameObject& copy);

    Scene& scene_;
    Ref<GameObject> holder_;
    std::vector<Pool> pools_;
    std::vector<Lent> lent_;
    // True while a pool makes a copy, so that Instantiate makes it as usual.
    bool making_ = false;
    // What Reset works with, kept from one copy to the next.
    ObjectRemap remap_;
    std::vector<std::pair<Component*, Component*>> pairs_;
};
