#pragma once
// The physics module's start-up registration: Rigidbody, BoxCollider, SphereCollider,
// CapsuleCollider and MeshCollider. The scene's world (PhysicsWorld) is made on first use.
void RegisterPhysicsComponents();
