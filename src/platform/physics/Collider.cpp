/*
 * Ties a collider's life to the physics world: enabling registers it, disabling removes it, and
 * setters report changes while it is registered. The lists of ignored partners are kept on both
 * sides, so they are undone on destruction.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

Transform& Collision::GetTransform() const {
    return collider->GetTransform();
}

Collider::~Collider() {
    ForgetIgnored();
}

void Collider::ForgetIgnored() {
    // Each partner holds a raw pointer back to this collider, which would dangle if it stayed
    // there. A second call finds an empty list and does nothing.
    for (const Collider* partner : ignoredWith_) {
        std::erase(partner->ignoredWith_, this);
    }
    ignoredWith_.clear();
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger == trigger) {
        return;
    }
    isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& offset) {
    center = offset;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    // Starts at the collider's own object and climbs, so the nearest body in the world wins.
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        for (const auto& component : t->GetGameObject().Components()) {
            auto* rigidbody = dynamic_cast<Rigidbody*>(component.get());
            if (rigidbody != nullptr && rigidbody->IsInWorld()) {
                return rigidbody;
            }
        }
    }
    return nullptr;
}

void Collider::Fields(FieldVisitor& v) {
    v.Field("isTrigger", isTrigger);
    v.Field("center", center);
}

void Collider::OnEnable() {
    PhysicsWorld::Of(GetScene()).impl_->AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = GetScene().FindSystem<PhysicsWorld>()) {
        world->impl_->RemoveCollider(*this);
    }
}

void Collider::OnDestroy() {
    ForgetIgnored();
}

void Collider::ShapeChanged() {
    // Without an entry there is nothing registered to update.
    if (entry_ != nullptr) {
        if (PhysicsWorld* world = GetScene().FindSystem<PhysicsWorld>()) {
            world->impl_->ColliderChanged(*this);
        }
    }
}
