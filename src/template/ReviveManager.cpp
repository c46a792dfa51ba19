/*
 * Runs a clock behind a countdown display and works out where a crashed run would restart.
 * ShowReviveChance computes and saves that restart fraction, zeroes the clock and raises
 * showingReviveChance. From then on Update adds the frame time and redraws the number and the fill
 * from the same remaining time.
 */
#include "template/ReviveManager.h"

#include <cmath>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void ReviveManager::RegisterMethods(ComponentType& type) {
    type.Method("OnClickRevive", &ReviveManager::OnClickRevive);
}

void ReviveManager::Awake() {
    RegisterInstance();
}

void ReviveManager::OnDestroy() {
    ClearInstance();
}

void ReviveManager::Fields(FieldVisitor& v) {
    v.Field("revivePercentKey", revivePercentKey);
    v.Field("trainPercentAlongSplineWhenCrashed", trainPercentAlongSplineWhenCrashed);
    v.Field("offsetPercentOnRevive", offsetPercentOnRevive);
    v.Field("reviveUIs", reviveUIs);
    v.Field("gameOverUIs", gameOverUIs);
    v.Field("timerLeftFill", timerLeftFill);
    v.Field("timerText", timerText);
    v.Field("timeToDecide", timeToDecide);
    v.Field("currentTimeLeftToDeceide", currentTimeLeftToDeceide);
    v.Field("showingReviveChance", showingReviveChance);
    v.Field("percentAlongSplineToStartOnRevive", percentAlongSplineToStartOnRevive);
}

void ReviveManager::Update(float dt) {
    if (!showingReviveChance) {
        return;
    }
    currentTimeLeftToDeceide += dt;
    // With timeToDecide at 3 and 0.6 seconds elapsed, 2.4 remains: the number shows 2 and the fill
    // is 0.8. Under the default rounding mode a half goes to the even neighbour, so 2.5 also shows
    // 2.
    const float remaining = timeToDecide - currentTimeLeftToDeceide;
    // Nothing closes the offer: past zero the number goes negative and the image stays empty.
    timerText->SetText(std::to_string(static_cast<long>(std::nearbyint(remaining))));
    // Divides by timeToDecide, which therefore has to be above 0.
    timerLeftFill->SetFillAmount(remaining / timeToDecide);
}

void ReviveManager::ShowReviveChance(double percentAlongSpline) {
    // A crash at 0.45 with the default offset of 0.1 gives a restart at 0.35.
    percentAlongSplineToStartOnRevive =
        static_cast<float>(percentAlongSpline) - offsetPercentOnRevive;
    showingReviveChance = true;
    // Zeroed so that a second offer starts with the full time.
    currentTimeLeftToDeceide = 0.0f;
    trainPercentAlongSplineWhenCrashed = static_cast<float>(percentAlongSpline);
    Log::Info("percentAlongSplineToStartOnRevive = " +
              std::to_string(percentAlongSplineToStartOnRevive));
    SettingsStore::SetFloat(revivePercentKey, percentAlongSplineToStartOnRevive);
}

void ReviveManager::OnClickRevive() {}
