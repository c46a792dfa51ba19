#pragma once
// A route progress marker between a start and an end mark, placed each frame by the share of the
// route covered (actualCurrentDistance / actualTotalDistance). Nothing in this game writes the
// route, so the marker rests on the start mark.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class RectTransform;
class SplinePath;
class Text;

class UIPlayerMarkerPos : public Component, public Singleton<UIPlayerMarkerPos> {
    STAIRBLADE_COMPONENT(UIPlayerMarkerPos)
  public:
    void Awake() override;
    // Measures the on-screen distance between the marks.
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;

    // The level labels: `currentLevel` at the start mark, the next level at the end (no caller).
    void SetUp(int currentLevel);

    bool isSplineFollower = false;
    Ref<RectTransform> startRect;
    Ref<RectTransform> endRect;
    Ref<RectTransform> playerRect;
    Ref<Text> startLevelText;
    Ref<Text> endLevelText;
    float totalDistance = 0.0f;
    Ref<SplinePath> spline;
    // Written by whatever moves along the route; a route of length 0 keeps the marker at the start.
    float actualTotalDistance = 0.0f;
    float actualCurrentDistance = 0.0f;
    float distToGoal = 0.0f;
};
