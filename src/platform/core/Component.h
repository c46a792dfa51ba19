#pragma once
// A piece of behaviour or data attached to a game object. The engine calls, in this order:
// Awake (on creation, or on first activation of an object created inactive), OnEnable, Start
// (once, before the first Update), then every frame Update and LateUpdate while active and enabled,
// OnDisable when it stops being active and enabled, and OnDestroy once before it is freed.
// Physics reports arrive through OnCollisionEnter and OnTriggerEnter.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"

class GameObject;
class Transform;
class Scene;
class FieldVisitor;
struct Collision;
class Collider;

// Identifies one timed routine of a component; empty once stopped or finished.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    // The descriptor of the concrete class (STAIRBLADE_COMPONENT provides it).
    virtual const ComponentType& Type() const = 0;
    const char* TypeName() const { return Type().Name().c_str(); }

    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    bool Enabled() const { return enabled_; }
    // Enabling or disabling sends OnEnable / OnDisable when the object is active.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Runs `continuation` after `seconds` of game time, unless stopped first or the component is
    // destroyed or its object deactivated. Returns a handle for StopRoutine.
    RoutineHandle StartRoutine(float seconds, std::function<void()> continuation);
    void StopRoutine(RoutineHandle& routine);
    void StopAllRoutines();
    // Calls the method registered under `method` (see ComponentType) after `seconds` of game time.
    void Invoke(std::string_view method, float seconds);
    // Cancels the pending calls of `method`, or all of them when empty.
    void CancelInvoke(std::string_view method = {});
    bool IsInvoking(std::string_view method) const;
    // Room in the scene for `count` more routines or invokes running at once, made now (from
    // AfterFirstFrame, by a component that starts them in play), so that starting them takes no
    // memory for the list; more still may run, and grow it.
    void KeepRoutineRoom(size_t count);

    // The component's whole data model, settings and runtime state alike.
    virtual void Fields(FieldVisitor& visitor);
    // Appends to `problems` each mistake in this component's settings that loading cannot see
    // but play would trip over (a list too short for another); `stairblade --check` reports
    // them. Called on a loaded scene that never runs, so only fields and assets may be read, and
    // on each object template, where GetScene().IsSimulated() is false and references to the
    // scene the template will join are not bound yet.
    virtual void CheckContent(std::vector<std::string>& problems) const { (void)problems; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float dt) { (void)dt; }
    virtual void LateUpdate(float dt) { (void)dt; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    // On a copy an instance pool keeps, each time its fields were set from its template, before
    // it is woken: makes ahead what play would make on first use (see InstancePools).
    virtual void OnKept() {}
    // Once, at the end of the scene's first frame, on every component the scene holds then,
    // awoken or not (on objects hidden until play, on kept copies): makes ahead room that play
    // would take as the component first wakes (a listener's place in an event it joins then).
    // Makes room only: no object is made or freed here.
    virtual void AfterFirstFrame() {}

  private:
    friend class Scene;
    friend class GameObject;
    friend class InstancePools;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    // Lifecycle bookkeeping kept by the scene.
    bool awoken_ = false;
    bool started_ = false;
    bool enableSent_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyed_ = false;
    bool startQueued_ = false;
};

#include "platform/core/GameObject.h"

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

inline Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

inline Scene& Component::GetScene() const {
    return owner_->GetScene();
}
