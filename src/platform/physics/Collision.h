#pragma once
// What a solid-contact report tells the components of one collider's object about the other side
// of the contact. Handed to Component::OnCollisionEnter; valid only during that call.
#include <glm/vec3.hpp>

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    // The other collider, its object and the rigid body it belongs to (null for a static
    // collider). Never null inside the call.
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    // A world point of the contact and the contact normal, pointing from the other collider
    // towards the receiving one.
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    // Velocity of the receiving side relative to the other side when the contact began.
    glm::vec3 relativeVelocity{0.0f};

    // The other collider's transform.
    Transform& GetTransform() const;
};
