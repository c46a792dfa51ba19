/*
 * Maps the covered share of a route onto the horizontal gap between two UI marks. Start measures
 * that gap once, then each Update turns the two route distances into a share and sets the marker
 * that far from the start mark, keeping the marker's own y.
 */
#include "template/UIPlayerMarkerPos.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/anim/SplinePath.h"
#include "platform/core/Fields.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void UIPlayerMarkerPos::Awake() {
    RegisterInstance();
}

void UIPlayerMarkerPos::Start() {
    // The sign is dropped and Update adds this width to the start mark's x, so the end mark has to
    // lie to the right of it.
    totalDistance = std::fabs(startRect->AnchoredPosition().x - endRect->AnchoredPosition().x);
}

void UIPlayerMarkerPos::Update(float dt) {
    (void)dt;
    // Until a route length is known the marker rests on the start mark.
    float covered = 0.0f;
    if (actualTotalDistance != 0.0f) {
        // Capped so the marker stops at the end mark. With marks at -200 and 200, 25 of 100
        // covered puts it at -100, and 120 of 100 puts it at 200.
        covered = std::min(actualCurrentDistance / actualTotalDistance, 1.0f);
    }
    RectTransform& marker = *playerRect;
    const float x = startRect->AnchoredPosition().x + totalDistance * covered;
    marker.SetAnchoredPosition({x, marker.AnchoredPosition().y});
}

void UIPlayerMarkerPos::OnDestroy() {
    ClearInstance();
}

void UIPlayerMarkerPos::Fields(FieldVisitor& v) {
    v.Field("isSplineFollower", isSplineFollower);
    v.Field("startRect", startRect);
    v.Field("endRect", endRect);
    v.Field("playerRect", playerRect);
    v.Field("startLevelText", startLevelText);
    v.Field("endLevelText", endLevelText);
    v.Field("totalDistance", totalDistance);
    v.Field("spline", spline);
    v.Field("actualTotalDistance", actualTotalDistance);
    v.Field("actualCurrentDistance", actualCurrentDistance);
    v.Field("distToGoal", distToGoal);
}

void UIPlayerMarkerPos::SetUp(int currentLevel) {
    startLevelText->SetText(std::to_string(currentLevel));
    // Widened before adding, so the largest int does not overflow.
    endLevelText->SetText(std::to_string(int64_t{currentLevel} + 1));
}
