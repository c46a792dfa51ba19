/*
 * Fills the SplinePath on its own object with copies of one template, in a single pass in Start.
 * CheckContent reports the settings for which Start places nothing, and also a template whose root
 * lacks a PathFollower.
 */
#include "template/SpawnAlongSpline.h"

#include <string>
#include "platform/anim/PathFollower.h"
#include "platform/anim/SplinePath.h"

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

void SpawnAlongSpline::DeclareNeeds(ComponentType& type) {
    type.NeedsSibling<SplinePath>("add a SplinePath beside it");
}

void SpawnAlongSpline::Start() {
    currentPercent = startP;
    SplinePath* path = GetComponent<SplinePath>();
    // Written as a negation so that NaN, which fails any comparison, is turned away along with
    // zero and negative gaps.
    if (!(gap > 0.0f)) {
        // A step that does not advance would place copies for ever.
        Log::Error(GetGameObject().Path() + ": SpawnAlongSpline.gap must be above 0 (it is " +
                   std::to_string(gap) + "); nothing placed");
        return;
    }
    if (!spawnTemplate || spawnTemplate->Root() == nullptr) {
        return;
    }
    // With the default fields the copies sit at 0.15, 0.25 and so on up to 0.85, eight in all,
    // because the next step, about 0.95, is past endP. A startP at or above endP places none.
    while (currentPercent < endP) {
        GameObject* made = GetScene().Instantiate(*spawnTemplate->Root());
        if (PathFollower* follower = made->GetComponent<PathFollower>()) {
            // The path is bound first, because the percent is a position on it.
            follower->path = path;
            // Placing teleports the copy: no trigger on the way is reported.
            follower->SetPercent(currentPercent);
        }
        currentPercent += gap;
        currentCount += 1;
    }
}

void SpawnAlongSpline::CheckContent(std::vector<std::string>& problems) const {
    if (!(gap > 0.0f)) {
        problems.push_back("gap is " + std::to_string(gap) + "; it must be above 0");
    }
    // The order matters: the template and its root are tested before the root is asked for a
    // component.
    if (!spawnTemplate || spawnTemplate->Root() == nullptr ||
        spawnTemplate->Root()->GetComponent<PathFollower>() == nullptr) {
        problems.push_back("spawnTemplate must name a template whose root has a PathFollower");
    }
}

void SpawnAlongSpline::Fields(FieldVisitor& v) {
    v.Field("spawnTemplate", spawnTemplate);
    v.Field("gap", gap, FieldRange{0.001, 1});
    v.Field("startP", startP, FieldRange{0, 1});
    v.Field("endP", endP, FieldRange{0, 1});
    v.Field("moveAfterEvery", moveAfterEvery);
    v.Field("numberToMove", numberToMove);
    v.Field("currentPercent", currentPercent);
    v.Field("currentCount", currentCount);
}
