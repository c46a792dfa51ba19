/*
 * Lays out its row of coins once, in Start, by stepping a stored world position; a missing or
 * empty template leaves no coins.
 */
#include "ui/CoinsPickUpSpawner.h"

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"

void CoinsPickUpSpawner::Start() {
    currentSpawnPos = GetTransform().Position();
    if (!coinTemplate || coinTemplate->Root() == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        GameObject* made = GetScene().Instantiate(*coinTemplate->Root(), &GetTransform());
        made->GetTransform().SetPosition(currentSpawnPos);
        // Moves on only after placing, so with an offset of (2, 0, 0) the coins stand at 0, 2 and
        // 4 from the start along x.
        currentSpawnPos += offsetAddition;
    }
}

void CoinsPickUpSpawner::Fields(FieldVisitor& v) {
    v.Field("coinTemplate", coinTemplate);
    v.Field("offsetAddition", offsetAddition);
    v.Field("count", count, FieldRange{0, 1000});
    v.Field("currentSpawnPos", currentSpawnPos);
}
