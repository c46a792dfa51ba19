#pragma once
// The revive offer of the earlier template: a countdown over a fill image and a number. Nothing in
// this game opens it, so its per-frame countdown stays idle; the revive control does nothing.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class GameObject;
class Image;
class Text;

class ReviveManager : public Component, public Singleton<ReviveManager> {
    STAIRBLADE_COMPONENT(ReviveManager)
  public:
    static void RegisterMethods(ComponentType& type);

    void Awake() override;
    void OnDestroy() override;
    // While the offer is open: counts the time and shows what is left (it never closes itself).
    void Update(float dt) override;
    void Fields(FieldVisitor& visitor) override;

    // Opens the offer for a crash at path fraction `percentAlongSpline`: the revive point is
    // offsetPercentOnRevive before it, logged and stored under revivePercentKey.
    void ShowReviveChance(double percentAlongSpline);
    // The revive control: nothing.
    void OnClickRevive();

    std::string revivePercentKey = "revivePercent";
    float trainPercentAlongSplineWhenCrashed = 0.0f;
    float offsetPercentOnRevive = 0.1f;
    std::vector<Ref<GameObject>> reviveUIs;
    std::vector<Ref<GameObject>> gameOverUIs;
    Ref<Image> timerLeftFill;
    Ref<Text> timerText;
    float timeToDecide = 3.0f;
    // Time elapsed since the offer opened.
    float currentTimeLeftToDeceide = 0.0f;
    bool showingReviveChance = false;
    float percentAlongSplineToStartOnRevive = 0.0f;
};
