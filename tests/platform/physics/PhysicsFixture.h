#pragma once
// Shared by the physics, ragdoll and fracture tests: a component that records the contact reports
// its object receives, and a fixture with helpers to build boxes, spheres and bodies.
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/SceneFixture.h"

// Records every report as "<own object> hit <other object>" or "<own> trigger <other>", and runs
// `onReport` (when set) inside the report.
class ContactRecorder : public Component {
    STAIRBLADE_COMPONENT(ContactRecorder)

  public:
    std::vector<std::string> reports;
    std::vector<Collision> collisions;
    std::function<void(ContactRecorder&, GameObject& other)> onReport;

    void OnCollisionEnter(const Collision& collision) override {
        reports.push_back(GetGameObject().Name() + " hit " + collision.gameObject->Name());
        collisions.push_back(collision);
        if (onReport) {
            onReport(*this, *collision.gameObject);
        }
    }
    void OnTriggerEnter(Collider& other) override {
        reports.push_back(GetGameObject().Name() + " trigger " + other.GetGameObject().Name());
        if (onReport) {
            onReport(*this, other.GetGameObject());
        }
    }
    int Count(const std::string& report) const {
        int count = 0;
        for (const std::string& line : reports) {
            count += line == report ? 1 : 0;
        }
        return count;
    }
};

class PhysicsFixture : public SceneFixture {
  protected:
    // A box collider object at `position` with edge lengths `size`, recording its reports.
    GameObject* Box(const char* name, const glm::vec3& position, const glm::vec3& size,
                    Transform* parent = nullptr) {
        GameObject* object = Make(name, parent);
        object->GetTransform().SetPosition(position);
        object->AddComponent<BoxCollider>()->SetSize(size);
        object->AddComponent<ContactRecorder>();
        return object;
    }
    Rigidbody* Body(GameObject* object, bool kinematic, float mass = 1.0f) {
        auto* body = object->AddComponent<Rigidbody>();
        body->SetMass(mass);
        body->SetKinematic(kinematic);
        return body;
    }
    ContactRecorder& Reports(GameObject* object) {
        return *object->GetComponent<ContactRecorder>();
    }
    PhysicsWorld& World() { return PhysicsWorld::Of(*scene); }
};
