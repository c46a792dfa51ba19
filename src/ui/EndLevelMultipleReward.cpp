/*
 * Swings a needle between two bounds and settles the coins earned on a level clear.
 * UpdateCoinsToBeRewarded has to come first, as it stores the base amount that OnClickNoThanks
 * later pays out. Update moves the needle while canMove is set, and declining clears that flag,
 * which both stops the needle and blocks a second payout. CheckNeedlePositionAndDetermineReward
 * only turns the needle's x into a multiple and changes no state.
 */
#include "ui/EndLevelMultipleReward.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "flow/EventManager.h"
#include "flow/GameManager.h"
#include "platform/core/Fields.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
// Feeds the label for the highest possible amount. The zone multiples are separate fields, so
// changing one of them does not change this.
constexpr int kMaxRewardFactor = 4;
}  // namespace

void EndLevelMultipleReward::RegisterMethods(ComponentType& type) {
    type.Method("OnClickNoThanks", &EndLevelMultipleReward::OnClickNoThanks);
    type.Method("OnClickWatchRewardVideo", &EndLevelMultipleReward::OnClickWatchRewardVideo);
}

void EndLevelMultipleReward::DeclareNeeds(ComponentType& type) {
    type.NeedsInstance<GameManager>("add the template flow/Managers, which holds the GameManager");
}

void EndLevelMultipleReward::Awake() {
    RegisterInstance();
}

void EndLevelMultipleReward::OnDestroy() {
    ClearInstance();
}

void EndLevelMultipleReward::Fields(FieldVisitor& v) {
    v.Field("needle", needle);
    v.Field("minX", minX);
    v.Field("maxX", maxX);
    v.Field("moveSpeed", moveSpeed);
    v.Field("maxCoinsPossibleText", maxCoinsPossibleText);
    v.Field("zone1", zone1);
    v.Field("zone2", zone2);
    v.Field("zone3", zone3);
    v.Field("zone4", zone4);
    v.Field("zone5", zone5);
    v.Field("zone1Multiple", zone1Multiple);
    v.Field("zone2Multiple", zone2Multiple);
    v.Field("zone3Multiple", zone3Multiple);
    v.Field("zone4Multiple", zone4Multiple);
    v.Field("zone5Multiple", zone5Multiple);
    v.Field("canMove", canMove);
    v.Field("isMovingRight", isMovingRight);
    v.Field("minCoinsToBeEarnedByPlayerOnLevelClear", minCoinsToBeEarnedByPlayerOnLevelClear);
}

void EndLevelMultipleReward::Update(float dt) {
    if (!canMove) {
        return;
    }
    RectTransform& rect = *needle;
    glm::vec2 position = rect.AnchoredPosition();
    const float bound = isMovingRight ? maxX : minX;
    // The share of the remaining distance covered this frame, so the needle slows as it nears the
    // bound. With moveSpeed 2 and a frame of 0.1 the share is 0.2: from 0 towards 100 it goes to
    // 20, then 36, then 48.8. The clamp makes a long frame end on the bound and not beyond it.
    const float t = std::clamp(moveSpeed * dt, 0.0f, 1.0f);
    position.x += (bound - position.x) * t;
    rect.SetAnchoredPosition(position);
    // The approach never quite lands on the bound: the needle turns once its rounded x (a half
    // going to the even neighbour, as the default rounding mode does) reaches it.
    const float rounded = std::nearbyint(position.x);
    // Works for whole-number bounds: with maxX at 100 the needle turns once x reaches 99.5. A maxX
    // of 100.4 would not be reached, because x near it rounds to 100.
    if (isMovingRight && rounded >= maxX) {
        isMovingRight = false;
    } else if (!isMovingRight && rounded <= minX) {
        isMovingRight = true;
    }
}

void EndLevelMultipleReward::UpdateCoinsToBeRewarded(int c) {
    // Triggered before the new amount is stored, so a listener that runs during this call still
    // finds the previous one.
    EventManager::TriggerEvent(EVENT_TYPE::LEVEL_CLEAR);
    minCoinsToBeEarnedByPlayerOnLevelClear = c;
    // The product is taken in 64 bits, so a large amount cannot overflow int. An amount of 50
    // shows 200.
    maxCoinsPossibleText->SetText(std::to_string(int64_t{kMaxRewardFactor} * c));
}

void EndLevelMultipleReward::OnClickNoThanks() {
    if (!canMove) {
        return;
    }
    // Cleared before paying, so another click returns at the check above. It stays cleared even
    // when no GameManager is found and nothing is paid.
    canMove = false;
    if (GameManager* game = GameManager::Require("EndLevelMultipleReward.OnClickNoThanks")) {
        // Pays the base amount as stored, without any zone multiple.
        game->AddCoinsOnClear(minCoinsToBeEarnedByPlayerOnLevelClear);
    }
}

void EndLevelMultipleReward::OnClickWatchRewardVideo() {}

void EndLevelMultipleReward::CheckContent(std::vector<std::string>& problems) const {
    const std::pair<const char*, const std::vector<float>*> zones[] = {{"zone1", &zone1},
                                                                       {"zone2", &zone2},
                                                                       {"zone3", &zone3},
                                                                       {"zone4", &zone4},
                                                                       {"zone5", &zone5}};
    for (const auto& [name, bounds] : zones) {
        // The size is tested first, so both elements exist when they are compared. Equal bounds
        // pass, which makes a zone a single point wide. Exactly two numbers are wanted here, while
        // the reward lookup ignores extra ones.
        if (bounds->size() != 2 || (*bounds)[0] > (*bounds)[1]) {
            problems.push_back(std::string(name) +
                               " must be two numbers, [lower, upper], lower first");
        }
    }
}

float EndLevelMultipleReward::CheckNeedlePositionAndDetermineReward() const {
    const float x = needle->AnchoredPosition().x;
    const std::array<std::pair<const std::vector<float>*, float>, 5> zones{{
        {&zone1, zone1Multiple},
        {&zone2, zone2Multiple},
        {&zone3, zone3Multiple},
        {&zone4, zone4Multiple},
        {&zone5, zone5Multiple},
    }};
    for (const auto& [bounds, multiple] : zones) {
        // A zone the scene left without both bounds holds nothing.
        if (bounds->size() >= 2 && (*bounds)[0] <= x && x <= (*bounds)[1]) {
            // Both bounds are inclusive and the zones are tried in order, so on a shared edge the
            // lower-numbered zone wins: with zone1 at [0, 10] and zone2 at [10, 20], x 10 gives
            // zone1Multiple.
            return multiple;
        }
    }
    // A needle in a gap between zones, or outside them all, gets the neutral factor.
    return 1.0f;
}
