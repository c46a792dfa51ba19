#include "template/SpawnAlongSpline.h"

#include "platform/anim/PathFollower.h"
#include "platform/anim/SplinePath.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"

void SpawnAlongSpline::Start() {
    currentPercent = startP;
    SplinePath* path = GetComponent<SplinePath>();
    while (currentPercent < endP) {
        GameObject* made = GetScene().Instantiate(*spawnTemplate->Root());
        PathFollower* follower = made->GetComponent<PathFollower>();
        follower->path = path;
        // Placing teleports the copy: no trigger on the way is reported.
        follower->SetPercent(currentPercent);
        currentPercent += gap;
        currentCount += 1;
    }
}

void SpawnAlongSpline::Fields(FieldVisitor& v) {
    v.Field("spawnTemplate", spawnTemplate);
    v.Field("gap", gap);
    v.Field("startP", startP);
    v.Field("endP", endP);
    v.Field("moveAfterEvery", moveAfterEvery);
    v.Field("numberToMove", numberToMove);
    v.Field("currentPercent", currentPercent);
    v.Field("currentCount", currentCount);
}
