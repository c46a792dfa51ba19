/*
 * Puts a copy of an effect template into a scene; a template without a root object is skipped like
 * an empty asset.
 */
#include "enemies/EnemyEffects.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

void enemy_effects::Spawn(Scene& scene, const Asset<ObjectTemplate>& effect,
                          const glm::vec3& position) {
    if (!effect || effect->Root() == nullptr) {
        return;
    }
    scene.Instantiate(*effect->Root())->GetTransform().SetPosition(position);
}
