/*
 * Turns the blade's rest, spin and throw events into prompts on UIManager's hand. ShowTutorial(t)
 * drops a request for the step already current, asks TutorialProgress whether its gesture is
 * learnt, and otherwise lets ShowStep pass that step's list entries on. currentTutorialType links
 * these calls: it filters repeats and tells which gesture a new spin completes. The travelling
 * hand is a separate loop: OnEnable starts the first leg, and each finished leg starts the next
 * through OnCompleteMove and MoveHandTo. Awake has to run before OnEnable, which registers the
 * listeners built there.
 */
#include "ui/TutorialData.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/Fields.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "player/PlayerFlip.h"
#include "ui/TutorialProgress.h"
#include "ui/UIManager.h"

namespace {
constexpr float kLegSeconds = 1.0f;
constexpr float kBottomPulseScale = 1.25f;
constexpr float kBottomPulseSeconds = 0.5f;
constexpr int kBottomPulseLoops = 100;
// CheckContent holds the per-step lists to this count, because TUTORIAL_TYPE's values 0 to 2 index
// them.
constexpr size_t kSteps = 3;
}  // namespace

void TutorialData::RegisterMethods(ComponentType& type) {
    type.Method("HideTutorial", &TutorialData::HideTutorial);
    // ShowTutorial is overloaded, so the cast picks the one without arguments; the bare address
    // would be ambiguous.
    type.Method("ShowTutorial", static_cast<void (TutorialData::*)()>(&TutorialData::ShowTutorial));
    type.Method("ShowNextTutorial", &TutorialData::ShowNextTutorial);
    type.Method("ShowPreviousTutorial", &TutorialData::ShowPreviousTutorial);
}

void TutorialData::DeclareNeeds(ComponentType& type) {
    type.NeedsInstance<UIManager>("add the template flow/Canvas, which holds the UIManager");
}

void TutorialData::Awake() {
    RegisterInstance();
    // These subscriptions are dropped only in OnDestroy, unlike the bus listeners, which come and
    // go with OnEnable and OnDisable.
    PlayerFlip::OnResting.Subscribe(this, &TutorialData::ShowRestingTutorial);
    PlayerFlip::OnSpinStarted.Subscribe(this, &TutorialData::ShowSpinningTutorial);
    PlayerFlip::OnSpinStopped.Subscribe(this, &TutorialData::HideTutorial);
    // Kept as members so that StopListening is given the same listener as StartListening.
    onStarted = EventManager::Listener(this, &TutorialData::Started);
    onCleared = EventManager::Listener(this, &TutorialData::Cleared);
    onGameOver = EventManager::TextListener(this, &TutorialData::GameOver);
}

void TutorialData::OnEnable() {
    EventManager::StartListening(EVENT_TYPE::TAPPED_START, onStarted);
    EventManager::StartListening(EVENT_TYPE::LEVEL_CLEAR, onCleared);
    EventManager::StartListening(EVENT_TYPE::GAME_OVER, onGameOver);
    // The travelling hand needs a leg to travel: two points at least.
    if (tweenTypes.empty() || tweenTypes[0] != TWEEN_TYPE::MOVE_ALONG_POSITIONS ||
        movePositionsForTween.size() < 2 || !movePositionsForTween[0] || tutorialTexts.empty()) {
        // Only the travelling hand is skipped here; the bus listeners are already registered.
        return;
    }
    RectTransform& hand = *touchHandMoveBtwPositions;
    hand.GetGameObject().SetActive(true);
    hand.PlaceAtWorldPoint(movePositionsForTween[0]->Position());
    Text& bottom = *tutorialTextFixedBottom;
    bottom.SetText(tutorialTexts[0]);
    Tweens::Scale(bottom.GetTransform(), kBottomPulseScale, kBottomPulseSeconds)
        .SetLoops(kBottomPulseLoops, LoopType::YOYO);
    // The index names the point the hand is heading for, not the one it stands on: from the
    // default 0 it becomes 1, so the first leg runs from point 0 to point 1.
    indexForMovePositions += 1;
    MoveHandTo(indexForMovePositions);
}

void TutorialData::OnDisable() {
    EventManager::StopListening(EVENT_TYPE::TAPPED_START, onStarted);
    EventManager::StopListening(EVENT_TYPE::LEVEL_CLEAR, onCleared);
    EventManager::StopListening(EVENT_TYPE::GAME_OVER, onGameOver);
}

void TutorialData::OnDestroy() {
    PlayerFlip::OnResting.Unsubscribe(this, &TutorialData::ShowRestingTutorial);
    PlayerFlip::OnSpinStarted.Unsubscribe(this, &TutorialData::ShowSpinningTutorial);
    PlayerFlip::OnSpinStopped.Unsubscribe(this, &TutorialData::HideTutorial);
    ClearInstance();
}

void TutorialData::Start() {
    TutorialProgress::KeepRoom();
    size_t longest = 0;
    for (const std::string& text : tutorialTexts) {
        // Text sizes of 12, 30 and 18 leave 30 here; with no texts the result stays 0.
        longest = std::max(longest, text.size());
    }
    if (UIManager::Instance != nullptr && UIManager::Instance->tutorialText) {
        UIManager::Instance->tutorialText->ReserveText(longest);
    }
}

void TutorialData::ShowRestingTutorial(bool atGoal) {
    // The goal has a step of its own, so a request for it while ONE is current passes
    // ShowTutorial's same-step test and changes the prompt.
    ShowTutorial(atGoal ? TUTORIAL_TYPE::THREE : TUTORIAL_TYPE::ONE);
}

void TutorialData::ShowSpinningTutorial() {
    ShowTutorial(TUTORIAL_TYPE::TWO);
}

void TutorialData::Fields(FieldVisitor& v) {
    v.Field("tutorialTexts", tutorialTexts);
    v.Field("tutorialTypes", tutorialTypes);
    v.Field("tweenTypes", tweenTypes);
    v.Field("tweenTimes", tweenTimes);
    v.Field("tweenLoopTypes", tweenLoopTypes);
    v.Field("movePositionsForTween", movePositionsForTween);
    v.Field("tutorialTextFixedBottom", tutorialTextFixedBottom);
    v.Field("touchHandMoveBtwPositions", touchHandMoveBtwPositions);
    v.Field("indexForMovePositions", indexForMovePositions);
    v.Field("indexTutorial", indexTutorial);
    v.Field("currentTutorialType", currentTutorialType);
    v.Field("throwCounted", throwCounted);
}

void TutorialData::CheckContent(std::vector<std::string>& problems) const {
    const std::pair<const char*, size_t> lists[] = {{"tutorialTexts", tutorialTexts.size()},
                                                    {"tutorialTypes", tutorialTypes.size()},
                                                    {"tweenTypes", tweenTypes.size()},
                                                    {"tweenTimes", tweenTimes.size()},
                                                    {"tweenLoopTypes", tweenLoopTypes.size()}};
    for (const auto& [name, size] : lists) {
        // The loop goes on after a mismatch, so one check reports every list of the wrong length.
        if (size != kSteps) {
            problems.push_back(std::string(name) + " holds " + std::to_string(size) +
                               " entries; give one per tutorial step (ONE, TWO, THREE)");
        }
    }
    if (!tweenTypes.empty() && tweenTypes[0] == TWEEN_TYPE::MOVE_ALONG_POSITIONS) {
        if (movePositionsForTween.size() < 2) {
            problems.push_back(
                "the first step travels (MOVE_ALONG_POSITIONS) but "
                "movePositionsForTween holds " +
                std::to_string(movePositionsForTween.size()) + " points; give it two or more");
        }
        // OnEnable dereferences both once the first step travels, so the scene has to set them.
        if (!touchHandMoveBtwPositions || !tutorialTextFixedBottom) {
            problems.push_back(
                "the first step travels (MOVE_ALONG_POSITIONS); set "
                "touchHandMoveBtwPositions and tutorialTextFixedBottom");
        }
    }
}

void TutorialData::ShowTutorial(TUTORIAL_TYPE t) {
    // This also keeps the counting below to one per change of step: a second request for TWO
    // during the same spin neither counts the resting gesture again nor reopens the throw.
    if (t == currentTutorialType) {
        return;
    }
    // A spin starts from a resting prompt: the player has done that prompt's gesture.
    if (t == TUTORIAL_TYPE::TWO) {
        // The count has to come before currentTutorialType is overwritten. Going from THREE to TWO
        // credits the goal gesture; after the assignment it would credit TWO instead.
        TutorialProgress::Count(currentTutorialType);
        throwCounted = false;
    }
    currentTutorialType = t;
    // The step is already recorded as current, so a learnt step still stops repeated requests and
    // is still the one a following spin looks at.
    if (TutorialProgress::Learnt(t)) {
        HideHand();
        return;
    }
    ShowStep(static_cast<int>(t));
}

void TutorialData::HideTutorial() {
    // One throw per spin, however often the hand is hidden.
    if (currentTutorialType == TUTORIAL_TYPE::TWO && !throwCounted) {
        // The current step stays TWO after the throw, so the next resting request is a change of
        // step and can bring its prompt up.
        TutorialProgress::Count(TUTORIAL_TYPE::TWO);
        throwCounted = true;
    }
    HideHand();
}

// Hides the hand without touching the throw count, which is what ShowTutorial and Started need for
// a learnt step.
void TutorialData::HideHand() {
    if (UIManager* ui = UIManager::Require("TutorialData.HideTutorial")) {
        ui->HideTutorial();
    }
}

void TutorialData::ShowTutorial() {
    indexTutorial = static_cast<int>(TUTORIAL_TYPE::THREE);
    // The stepping operations go straight to ShowStep, so neither the same-step test nor
    // TutorialProgress holds them back: a learnt step is shown again.
    ShowStep(indexTutorial);
}

void TutorialData::ShowNextTutorial() {
    indexTutorial = static_cast<int>(TUTORIAL_TYPE::TWO);
    ShowStep(indexTutorial);
}

void TutorialData::ShowPreviousTutorial() {
    indexTutorial = static_cast<int>(TUTORIAL_TYPE::ONE);
    ShowStep(indexTutorial);
}

void TutorialData::OnCompleteMove() {
    indexForMovePositions += 1;
    // With three points the targets run 1, 2, then 3, which is past the end: the hand jumps to
    // point 0 and the next target is 1 again. The return to point 0 is a jump, not a leg.
    if (indexForMovePositions >= static_cast<int>(movePositionsForTween.size())) {
        if (movePositionsForTween[0]) {
            touchHandMoveBtwPositions->SetAnchorsToWorldPoint(movePositionsForTween[0]->Position());
        }
        indexForMovePositions = 1;
    }
    MoveHandTo(indexForMovePositions);
}

void TutorialData::Started() {
    // The start leaves the blade resting: its prompt shows now, though ONE already counts as the
    // current step, or a new player would meet the first gesture untaught. A player who has
    // learnt it is not shown it again.
    currentTutorialType = TUTORIAL_TYPE::ONE;
    if (TutorialProgress::Learnt(TUTORIAL_TYPE::ONE)) {
        HideHand();
        return;
    }
    // ShowTutorial(ONE) would return at its same-step test, since ONE has just been made current,
    // so the step is shown directly.
    ShowStep(static_cast<int>(TUTORIAL_TYPE::ONE));
}

void TutorialData::Cleared() {}

void TutorialData::GameOver(const std::string& str) {
    (void)str;
}

void TutorialData::ShowStep(int index) {
    // A negative index becomes a very large size_t, so the tests against the list sizes reject it
    // too.
    const auto i = static_cast<size_t>(index);
    // A step the scene left out of any list has nothing to show.
    if (i >= tutorialTexts.size() || i >= tutorialTypes.size() || i >= tweenTypes.size() ||
        i >= tweenTimes.size() || i >= tweenLoopTypes.size()) {
        return;
    }
    if (UIManager* ui = UIManager::Require("TutorialData.ShowTutorial")) {
        ui->ShowTouchHand(tutorialTexts[i], tutorialTypes[i], tweenTypes[i], tweenTimes[i],
                          tweenLoopTypes[i]);
    }
}

void TutorialData::MoveHandTo(int index) {
    // The index is not tested here: OnEnable requires two points before the first leg, and
    // OnCompleteMove wraps the index before it calls.
    const Ref<Transform>& point = movePositionsForTween[static_cast<size_t>(index)];
    if (!point) {
        return;  // a point removed from the scene ends the tour where the hand stands
    }
    RectTransform& hand = *touchHandMoveBtwPositions;
    // The point is read when the leg starts, so the hand follows a moving camera leg by leg.
    const glm::vec3 world = point->Position();
    // Without a main camera this stays the target, so the leg barely moves the hand but still runs
    // its time and completes, which keeps the tour going.
    glm::vec2 viewport = hand.AnchorMin();
    if (const Camera* camera = Camera::Main()) {
        viewport = glm::vec2(camera->WorldToViewportPoint(world));
    }
    UiTweens::AnchorMax(hand, viewport, kLegSeconds, false);
    // Both anchors get the same target and duration, so they meet at one point when the leg ends.
    // Only this tween reports completion; a callback on both would advance the index twice per
    // leg.
    UiTweens::AnchorMin(hand, viewport, kLegSeconds, false)
        .OnComplete(Callback<>(this, &TutorialData::OnCompleteMove));
}
