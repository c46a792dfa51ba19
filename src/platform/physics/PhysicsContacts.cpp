// Contacts: sweeps for fast kinematic movers, the touching pairs of each step, and the reports
// of the pairs that began touching. A pair is keyed by its two collider registrations, so a
// collider that leaves the world (disabled, destroyed) and comes back starts afresh.
//
// Index: sweeps | gathering and beginnings | reports
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace {
// A contact begins when the shapes are this close (or overlap) and lasts while Bullet keeps a
// contact point for them (within its breaking threshold), so a resting pair does not flicker.
constexpr float kBeginDistance = 0.005f;

// The velocity a contact began with: a simulated body's from before the step resolved it, a
// kinematic one's from its move during the step.
glm::vec3 VelocityOf(const PhysicsBody& body) {
    return ToGlm(body.mode == BodyMode::DYNAMIC ? body.velocityBefore
                                                : body.rb->getLinearVelocity());
}

// The smaller id goes in the high half, so AddTouch must order the two ids first. The cast comes
// before the shift because shifting a 32-bit value by 32 is undefined. Ids 3 and 7 give 3 * 2^32 +
// 7 = 12884901895.
uint64_t KeyOf(uint32_t a, uint32_t b) {
    return (static_cast<uint64_t>(a) << 32) | b;
}

// Maps the index Bullet reports to the collider's shape. With several children an index out of
// range, such as -1, gives null, and so does a body with no children; callers skip the contact
// then.
PhysicsShape* ChildOf(const PhysicsBody& body, int index) {
    if (body.children.size() == 1) {
        return body.children.front();  // a triangle mesh reports triangle indices here
    }
    if (index >= 0 && static_cast<size_t>(index) < body.children.size()) {
        return body.children[static_cast<size_t>(index)];
    }
    return nullptr;
}

void AddTouch(std::vector<TouchRecord>& touches, PhysicsShape* first, PhysicsShape* second,
              const glm::vec3& point, const glm::vec3& normalToFirst, float distance, bool close) {
    // A shape paired with itself would make a key of two equal ids, so it is dropped.
    if (first == second) {
        return;
    }
    TouchRecord touch;
    touch.point = point;
    touch.distance = distance;
    touch.close = close;
    // Bullet may name a pair in either order, but both orders must give one key. With first id 7
    // and second id 3, the second shape becomes a and the normal is negated, so it still points
    // from b towards a.
    if (first->id < second->id) {
        touch.a = first;
        touch.b = second;
        touch.normal = normalToFirst;
    } else {
        touch.a = second;
        touch.b = first;
        touch.normal = -normalToFirst;
    }
    touch.key = KeyOf(touch.a->id, touch.b->id);
    touches.push_back(touch);
}

// Collects every collider the swept shape passes through, not only the nearest.
struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
    PhysicsWorldImpl* impl = nullptr;
    PhysicsBody* self = nullptr;
    PhysicsShape* shape = nullptr;

    // Replaces Bullet's own group and mask test with the pair filter that the broadphase uses, so
    // a sweep skips the same ignored pairs and own triggers as the simulation. The moving body
    // itself is left out, since the sweep starts inside it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == self->rb.get() || object->getUserPointer() == nullptr) {
            return false;
        }
        return impl->pairFilter.needBroadphaseCollision(self->rb->getBroadphaseHandle(), proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        const auto* other =
            static_cast<const PhysicsBody*>(result.m_hitCollisionObject->getUserPointer());
        // For a compound this index is the child that was hit. Without shape info the first child
        // is taken.
        const int child =
            result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : 0;
        PhysicsShape* hit = other != nullptr ? ChildOf(*other, child) : nullptr;
        if (hit != nullptr) {
            btVector3 normal = result.m_hitNormalLocal;
            // AddTouch needs a world-space normal, so one given in the hit object's space is
            // turned by that object's rotation.
            if (!normalInWorldSpace) {
                normal = result.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
            }
            // A hit counts as close at distance 0, so it can begin a contact even if the shapes
            // are apart again at the end of the move. When the pair also has manifold points, an
            // overlapping one at -0.002 is preferred to this hit, while one at 0.003 is not.
            AddTouch(impl->touches, shape, hit, ToGlm(result.m_hitPointLocal), ToGlm(normal), 0.0f,
                     true);
        }
        return m_closestHitFraction;  // stays 1: keep looking further along the sweep
    }
};
}  // namespace

// --- sweeps ---

void PhysicsWorldImpl::Sweep(PhysicsBody& body, const btTransform& from, const btTransform& to) {
    // Overlap tests at both ends cover a move shorter than half the body's thinnest size.
    const btScalar distance = (to.getOrigin() - from.getOrigin()).length();
    // With a thinnest size of 0.2 the limit is 0.1: a move of 0.08 returns here and one of 0.15 is
    // swept. Only the origin's travel counts, so a turn in place is not swept.
    if (body.children.empty() || distance < 0.5f * body.minExtent) {
        return;
    }
    // One collector serves all children. Its hit fraction is not lowered by a hit, so nothing has
    // to be reset between sweeps.
    SweepCollector collector;
    collector.impl = this;
    collector.self = &body;
    const btBroadphaseProxy* proxy = body.rb->getBroadphaseHandle();
    collector.m_collisionFilterGroup = proxy->m_collisionFilterGroup;
    collector.m_collisionFilterMask = proxy->m_collisionFilterMask;
    for (size_t i = 0; i < body.children.size(); ++i) {
        const btCollisionShape* child = body.compound->getChildShape(static_cast<int>(i));
        // convexSweepTest takes convex shapes only, and the cast below relies on this check.
        if (!child->isConvex()) {
            continue;
        }
        const btTransform& local = body.compound->getChildTransform(static_cast<int>(i));
        // children follows the compound's order, so i picks the same shape in both.
        collector.shape = body.children[i];
        // The body's pose times the child's local pose gives the child's pose in the world. For an
        // unturned body moving from x = 2 to x = 5, a child at offset 1 sweeps from 3 to 6.
        world.convexSweepTest(static_cast<const btConvexShape*>(child), from * local, to * local,
                              collector, 0.0f);
    }
}

// --- gathering and beginnings ---

void PhysicsWorldImpl::GatherContacts() {
    CollectTouches();
    FindBeginnings();
}

// A touch record for every contact point of every manifold between two registered shapes.
void PhysicsWorldImpl::CollectTouches() {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int count = manifold->getNumContacts();
        if (count == 0) {
            continue;
        }
        const auto* body0 = static_cast<const PhysicsBody*>(manifold->getBody0()->getUserPointer());
        const auto* body1 = static_cast<const PhysicsBody*>(manifold->getBody1()->getUserPointer());
        if (body0 == nullptr || body1 == nullptr) {
            continue;
        }
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            PhysicsShape* shape0 = ChildOf(*body0, point.m_index0);
            PhysicsShape* shape1 = ChildOf(*body1, point.m_index1);
            if (shape0 == nullptr || shape1 == nullptr) {
                continue;
            }
            const float distance = static_cast<float>(point.getDistance());
            AddTouch(touches, shape0, shape1, ToGlm(point.getPositionWorldOnB()),
                     ToGlm(point.m_normalWorldOnB), distance, distance <= kBeginDistance);
        }
    }
}

// Each pair's deepest touch: the pairs touching now, and a contact event for each that began.
void PhysicsWorldImpl::FindBeginnings() {
    std::sort(touches.begin(), touches.end(),
              [](const TouchRecord& x, const TouchRecord& y) { return x.key < y.key; });
    currentKeys.clear();
    events.clear();
    for (size_t i = 0; i < touches.size();) {
        size_t end = i;
        bool close = false;
        size_t deepest = i;
        for (; end < touches.size() && touches[end].key == touches[i].key; ++end) {
            close = close || touches[end].close;
            if (touches[end].distance < touches[deepest].distance) {
                deepest = end;
            }
        }
        const TouchRecord& touch = touches[deepest];
        const bool wasTouching =
            std::binary_search(previousKeys.begin(), previousKeys.end(), touch.key);
        if (wasTouching || close) {
            currentKeys.push_back(touch.key);
        }
        if (!wasTouching && close) {
            ContactEvent event;
            event.a = touch.a->collider;
            event.b = touch.b->collider;
            event.idA = touch.a->id;
            event.idB = touch.b->id;
            event.trigger = touch.a->collider->IsTrigger() || touch.b->collider->IsTrigger();
            event.point = touch.point;
            event.normal = touch.normal;
            event.velocityA = VelocityOf(*touch.a->body);
            event.velocityB = VelocityOf(*touch.b->body);
            events.push_back(event);
        }
        i = end;
    }
    previousKeys.swap(currentKeys);
    touches.clear();
}

// --- reports ---

bool PhysicsWorldImpl::StillValid(const Ref<Collider>& collider, uint32_t id) const {
    // A collider that was disabled and enabled again has a new id, so an event from its earlier
    // registration is refused.
    const Collider* target = collider.Get();
    return target != nullptr && target->entry_ != nullptr && target->entry_->id == id &&
           target->IsActiveAndEnabled() && !target->GetGameObject().IsDestroyPending();
}

void PhysicsWorldImpl::Dispatch() {
    // Reports may disable or destroy colliders, or add new ones; each is checked again before
    // every call.
    for (size_t i = 0; i < events.size(); ++i) {
        const ContactEvent event = events[i];
        // Side a is told first, then side b. If a's report destroys either collider, the break
        // skips b's turn and moves on to the next event.
        for (const bool toA : {true, false}) {
            if (!StillValid(event.a, event.idA) || !StillValid(event.b, event.idB)) {
                break;
            }
            if (event.trigger) {
                DeliverTrigger(event, toA);
            } else {
                DeliverCollision(event, toA);
            }
        }
    }
    events.clear();
}

namespace {
// The objects a collider's reports go to: its own, and its rigid body's when that differs.
template <class Call>
void DeliverToObjects(PhysicsWorldImpl& impl, const ContactEvent& event, Collider& self,
                      Rigidbody* attached, Call&& call) {
    // The second target stays null when the rigid body sits on the collider's own object, so its
    // components are not told twice.
    GameObject* targets[2] = {&self.GetGameObject(), nullptr};
    if (attached != nullptr && &attached->GetGameObject() != targets[0]) {
        targets[1] = &attached->GetGameObject();
    }
    for (GameObject* target : targets) {
        if (target == nullptr) {
            continue;
        }
        // The components are copied as references first, because a report may add or remove
        // components while the loop runs. One added meanwhile does not hear this event on this
        // object.
        impl.receivers.clear();
        for (const auto& component : target->Components()) {
            impl.receivers.emplace_back(component.get());
        }
        for (const Ref<Component>& receiver : impl.receivers) {
            Component* component = receiver.Get();
            if (component == nullptr || !component->IsActiveAndEnabled()) {
                continue;
            }
            // An earlier receiver may have ended the contact. Returning also skips the rigid
            // body's object if it is still to come.
            if (!impl.StillValid(event.a, event.idA) || !impl.StillValid(event.b, event.idB)) {
                return;
            }
            call(*component);
        }
    }
}
}  // namespace

// Both references are dereferenced without a check, so StillValid must have passed just before, as
// it does in Dispatch.
void PhysicsWorldImpl::DeliverCollision(const ContactEvent& event, bool toA) {
    Collider& self = toA ? *event.a : *event.b;
    Collider& other = toA ? *event.b : *event.a;
    Collision collision;
    collision.collider = &other;
    collision.gameObject = &other.GetGameObject();
    collision.rigidbody = other.entry_->attached;
    collision.point = event.point;
    // Each side gets a normal pointing towards itself: (0, 1, 0) for a becomes (0, -1, 0) for b.
    collision.normal = toA ? event.normal : -event.normal;
    // The velocity is self minus other. If a falls at (0, -4, 0) onto a resting b, a is given (0,
    // -4, 0) and b (0, 4, 0).
    collision.relativeVelocity =
        toA ? event.velocityA - event.velocityB : event.velocityB - event.velocityA;
    DeliverToObjects(*this, event, self, self.entry_->attached,
                     [&](Component& component) { component.OnCollisionEnter(collision); });
}

// Both the trigger and the collider that met it are told, each receiving the other collider. As in
// DeliverCollision, the references must have been checked first.
void PhysicsWorldImpl::DeliverTrigger(const ContactEvent& event, bool toA) {
    Collider& self = toA ? *event.a : *event.b;
    Collider& other = toA ? *event.b : *event.a;
    DeliverToObjects(*this, event, self, self.entry_->attached,
                     [&](Component& component) { component.OnTriggerEnter(other); });
}
