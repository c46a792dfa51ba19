#pragma once
// The physics module's start-up registration: Rigidbody, BoxCollider, SphereCollider,
// CapsuleCollider and MeshCollider. The scene's world (PhysicsWorld) is made on first use.
// AnimatedRagdoll and MeshFracture live in the anim module, which builds on this one, so
// RegisterAnimComponents registers them (this library cannot reach them).
void RegisterPhysicsComponents();
