/*
 * Plays the payout of a cleared level as an animated count. OnEnable hides the button and the note
 * and sets a flag; a later Update then calls BeginCount, which takes the paid amounts from
 * GameManager, fills in the texts, starts the coin burst and sets counting. From there Update
 * moves the shown balance by elapsed time until the time is up or a press comes, and both ways end
 * in FinishCount, which brings the button back.
 */
#include "ui/ClearReward.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "flow/BladeCatalog.h"
#include "flow/BladeCollection.h"
#include "flow/CoinMath.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "ui/CoinsSpawner.h"

namespace {
constexpr float kButtonPopSeconds = 0.25f;
constexpr float kButtonPopFrom = 0.6f;
constexpr float kNotePulseScale = 1.08f;
constexpr float kNotePulseSeconds = 0.5f;
constexpr std::string_view kNewBladePrefix = "NEW BLADE IN THE SHOP: ";
}  // namespace

void ClearReward::DeclareNeeds(ComponentType& type) {
    type.NeedsInstance<GameManager>("add the template flow/Managers, which holds the GameManager");
}

void ClearReward::OnEnable() {
    nextButton->SetActive(false);
    newBladeNote->SetActive(false);
    beginPending = true;
}

void ClearReward::AfterFirstFrame() {
    size_t longest = 0;
    if (const BladeCatalog* catalog = BladeCatalog::Instance) {
        for (int i = 0; i < catalog->Count(); ++i) {
            longest = std::max(longest, catalog->At(i).name.size());
        }
    }
    // The prefix is 23 characters, so a longest name of 10 reserves 33. Without a catalog only the
    // prefix's own room is kept.
    newBladeLine_.reserve(kNewBladePrefix.size() + longest);
    if (newBladeText) {
        newBladeText->ReserveText(kNewBladePrefix.size() + longest);
    }
}

// beginPending, sinceTick and newBladeLine_ are left out: OnEnable and BeginCount set them anew
// when they are needed.
void ClearReward::Fields(FieldVisitor& v) {
    v.Field("breakdownText", breakdownText);
    v.Field("balanceText", balanceText);
    v.Field("newBladeNote", newBladeNote);
    v.Field("newBladeText", newBladeText);
    v.Field("nextButton", nextButton);
    v.Field("countSeconds", countSeconds);
    v.Field("tickSeconds", tickSeconds);
    v.Field("minBurstCoins", minBurstCoins);
    v.Field("maxBurstCoins", maxBurstCoins);
    v.Field("balanceBefore", balanceBefore);
    v.Field("balanceAfter", balanceAfter);
    v.Field("balanceShown", balanceShown);
    v.Field("countElapsed", countElapsed);
    v.Field("counting", counting);
}

void ClearReward::Update(float dt) {
    // This frame only sets the count up: its dt is not added and a press in it is not looked at,
    // so the old balance stays up until the next Update.
    if (beginPending) {
        beginPending = false;
        BeginCount();
        return;
    }
    if (!counting) {
        return;
    }
    if (PressBegan()) {
        FinishCount();
        return;
    }
    countElapsed += dt;
    sinceTick += dt;
    // The gap restarts from zero and drops any excess, so a long frame gives one sound, not
    // several. With frames of 0.05 s and a gap of 0.12 s, the sound comes on every third frame.
    if (sinceTick >= tickSeconds && SoundManager::Instance != nullptr) {
        sinceTick = 0.0f;
        SoundManager::Instance->PlaySfx(SoundManager::Instance->coinCollect);
    }
    // A countSeconds of 0 counts as done at once, which also avoids dividing by zero.
    const float done = countSeconds > 0.0f ? std::min(1.0f, countElapsed / countSeconds) : 1.0f;
    // The difference is taken in double, as two far-apart balances could overflow an int. From 100
    // to 160, 0.6 s into a count of 1.2 s, this shows 100 + 60 * 0.5 = 130.
    const double gained = static_cast<double>(balanceAfter) - balanceBefore;
    ShowBalance(balanceBefore + static_cast<int>(gained * done));
    if (done >= 1.0f) {
        FinishCount();
    }
}

bool ClearReward::PressBegan() {
    for (int i = 0; i < Input::TouchCount(); ++i) {
        if (Input::GetTouch(i).phase == TouchPhase::BEGAN) {
            return true;
        }
    }
    return Input::GetMouseButtonDown(0);
}

void ClearReward::CheckContent(std::vector<std::string>& problems) const {
    // BeginCount passes both bounds to std::clamp, whose behaviour is undefined when the lower one
    // is above the upper.
    if (minBurstCoins > maxBurstCoins) {
        problems.push_back(
            "minBurstCoins is above maxBurstCoins (the burst has between the two: "
            "swap them)");
    }
    if (countSeconds < 0.0f || tickSeconds <= 0.0f) {
        problems.push_back(
            "countSeconds must be 0 or more and tickSeconds above 0 (seconds of "
            "the balance's count and between its coin sounds)");
    }
}

void ClearReward::BeginCount() {
    const GameManager* game = GameManager::Require("ClearReward.BeginCount");
    if (game == nullptr) {
        // With no figures there is no count to end, and only FinishCount would otherwise bring
        // back the button that OnEnable hid.
        nextButton->SetActive(true);
        return;
    }
    // After the payment coinsEarnedInThisLevel holds the multiplied amount.
    const int earned = game->coinsEarnedInThisLevel;
    // Dividing recovers the amount before the multiplier: 60 earned at 3 reads "$20 x 3". A
    // multiplier of 0 skips the division.
    const int multiplier = game->currentGoalMultiple;
    const int base = multiplier != 0 ? earned / multiplier : earned;
    breakdownText->SetText("$" + std::to_string(base) + " x " + std::to_string(multiplier));
    balanceAfter = game->coinsCount;
    // coinsCount already includes the payment, so the old balance is worked back from it: 160 with
    // 60 earned gives 100.
    balanceBefore = coin_math::Subtract(balanceAfter, earned);

    if (const BladeCatalog* catalog = BladeCatalog::Instance) {
        const int blade = BladeCollection::NewlyAffordable(*catalog, balanceBefore, balanceAfter);
        // A negative index means there is no blade to announce, and the note stays hidden as
        // OnEnable left it.
        if (blade >= 0) {
            newBladeLine_.assign(kNewBladePrefix);
            newBladeLine_.append(catalog->At(blade).name);
            newBladeText->SetText(newBladeLine_);
            newBladeNote->SetActive(true);
            Tweens::Scale(newBladeNote->GetTransform(), kNotePulseScale, kNotePulseSeconds)
                .SetLoops(-1, LoopType::YOYO);
        }
    }
    if (CoinsSpawner* burst = CoinsSpawner::Instance) {
        burst->SpawnCoins(std::clamp(earned, minBurstCoins, maxBurstCoins));
    }
    ShowBalance(balanceBefore);
    countElapsed = 0.0f;
    sinceTick = 0.0f;
    counting = true;
}

// Shows the exact balance that BeginCount stored, so it relies on BeginCount having run. Clearing
// counting keeps Update from ending the same count twice.
void ClearReward::FinishCount() {
    counting = false;
    ShowBalance(balanceAfter);
    nextButton->SetActive(true);
    Transform& button = nextButton->GetTransform();
    button.SetLocalScale(glm::vec3(kButtonPopFrom));
    Tweens::Scale(button, 1.0f, kButtonPopSeconds);
}

void ClearReward::ShowBalance(int balance) {
    balanceShown = balance;
    balanceText->SetText("$ " + std::to_string(balance));
}
