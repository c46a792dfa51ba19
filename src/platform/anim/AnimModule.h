#pragma once
// The anim module's start-up registration: its component types (AnimationPlayer, CameraFollow,
// SplinePath, PathFollower, AnimatedRagdoll, MeshFracture) and the "clip" asset loader
// (assets/clips/<name>.json).
void RegisterAnimComponents();
