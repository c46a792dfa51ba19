#pragma once
// Places one of the game's effect templates (GameManager's prefab*FX) in the scene.
#include <glm/vec3.hpp>

#include "platform/core/Asset.h"
#include "platform/core/ObjectTemplate.h"

class Scene;

namespace enemy_effects {

// Instantiates `effect` in `scene` at the world `position`; an empty asset places nothing.
void Spawn(Scene& scene, const Asset<ObjectTemplate>& effect, const glm::vec3& position);
// Keeps copies of every effect template ready in `scene` (InstancePools), as many of each as
// can be seen at once, so that strikes, bursts and explosions in play make none; call while the
// level is built.
void PreparePools(Scene& scene);

}  // namespace enemy_effects
