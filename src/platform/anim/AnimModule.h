#pragma once
// The anim module's start-up registration: its component types (AnimationPlayer, CameraFollow,
// SplinePath, PathFollower) and the "clip" asset loader (assets/clips/<name>.json). The ragdoll
// and fracture components of this folder are registered by the physics module.
void RegisterAnimComponents();
