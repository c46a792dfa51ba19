/*
 * Connects game events and screen controls to the panels and texts of a level. Subscriptions to
 * the static events of GameManager and PlayerControl last from Awake to OnDestroy, while the two
 * EventManager listeners are active only between OnEnable and OnDisable. Handlers swap panels by
 * switching one off and another on, so each relies on the screen that came before it. The tutorial
 * hand has its own small cycle: ShowTouchHand resets it and starts a tween, and HideTutorial ends
 * the showing, called by a goal hit or through Complete when a counted move runs out.
 */
#include "ui/UIManager.h"

#include "flow/GameManager.h"
#include "flow/LevelScenes.h"
#include "platform/core/Fields.h"
#include "platform/io/SceneManager.h"
#include "platform/io/SettingsStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "player/PlayerControl.h"
#include "ui/CoinsSpawner.h"

namespace {
// Growth and fade share this duration, so the label reaches full size just as it turns invisible.
constexpr float kMultiplierTweenSeconds = 2.0f;
constexpr float kMultiplierEndScale = 5.0f;
constexpr float kHandScale = 2.0f;
// The pulse shrinks the hand from 2 to 1.75, an eighth of its size, so ShowTouchHand must set
// kHandScale before the tween starts.
constexpr float kHandPulseScale = 1.75f;
constexpr float kHandMoveX = 5.0f;
constexpr float kHandMoveY = -25.0f;
// Sets how long an undisturbed move lasts: with a tweenTime of 0.5 the 100 loops take 50 seconds
// before Complete hides the hand.
constexpr int kHandMoveLoops = 100;
}  // namespace

void UIManager::RegisterMethods(ComponentType& type) {
    type.Method("OnTapStart", &UIManager::OnTapStart);
    type.Method("OnTapPlayNext", &UIManager::OnTapPlayNext);
    type.Method("OnTapReplay", &UIManager::OnTapReplay);
    type.Method("LevelCleared", &UIManager::LevelCleared);
    type.Method("HideTouchHandForCursorPosition", &UIManager::HideTouchHandForCursorPosition);
    type.Method("HideTutorial", &UIManager::HideTutorial);
    type.Method("Complete", &UIManager::Complete);
}

void UIManager::Awake() {
    RegisterInstance();
    GameManager::OnLevelKnown.Subscribe(this, &UIManager::SetLevelText);
    GameManager::OnCoinsChanged.Subscribe(this, &UIManager::SetCoins);
    GameManager::OnNextLevelDue.Subscribe(this, &UIManager::OnTapPlayNext);
    PlayerControl::OnReachedGoal.Subscribe(this, &UIManager::HideTutorial);
    // Built once and kept as members, because OnDisable has to hand the bus the same listeners
    // that OnEnable gave it.
    onCleared = EventManager::Listener(this, &UIManager::LevelCleared);
    onGameOver = EventManager::TextListener(this, &UIManager::GameOver);
    CoinsSpawner::PreparePools(GetScene());
}

void UIManager::OnEnable() {
    EventManager::StartListening(EVENT_TYPE::LEVEL_CLEAR, onCleared);
    EventManager::StartListening(EVENT_TYPE::GAME_OVER, onGameOver);
}

void UIManager::Start() {
    // Only the title is switched on here; the other three panels keep the active state they were
    // loaded with.
    panelTitle->SetActive(true);
}

void UIManager::OnDisable() {
    EventManager::StopListening(EVENT_TYPE::LEVEL_CLEAR, onCleared);
    EventManager::StopListening(EVENT_TYPE::GAME_OVER, onGameOver);
}

// The events are static and outlast this object, so the four subscriptions made in Awake are given
// back one for one. A new subscription there needs its partner here.
void UIManager::OnDestroy() {
    GameManager::OnLevelKnown.Unsubscribe(this, &UIManager::SetLevelText);
    GameManager::OnCoinsChanged.Unsubscribe(this, &UIManager::SetCoins);
    GameManager::OnNextLevelDue.Unsubscribe(this, &UIManager::OnTapPlayNext);
    PlayerControl::OnReachedGoal.Unsubscribe(this, &UIManager::HideTutorial);
    ClearInstance();
}

void UIManager::Fields(FieldVisitor& v) {
    v.Field("tweenType", tweenType);
    v.Field("panelTitle", panelTitle);
    v.Field("panelGameplay", panelGameplay);
    v.Field("panelClear", panelClear);
    v.Field("panelGameOver", panelGameOver);
    v.Field("tutorialText", tutorialText);
    v.Field("tutorialHand", tutorialHand);
    v.Field("touchHandForCursorPos", touchHandForCursorPos);
    v.Field("isRecording", isRecording);
    v.Field("levelText", levelText);
    v.Field("coinsText", coinsText);
    v.Field("coinsTextTitle", coinsTextTitle);
    v.Field("goalCoinsCountText", goalCoinsCountText);
    v.Field("multipleValueTextOnClear", multipleValueTextOnClear);
    v.Field("gameOverTitle", gameOverTitle);
}

void UIManager::SetLevelText(int lvl) {
    levelText->SetText("LEVEL " + std::to_string(lvl));
}

// For 120 coins with 15 earned, both balance labels read "$ 120" and the clear screen's label
// reads "+ $15".
void UIManager::SetCoins(int coins, int coinsEarnedInLevel) {
    const std::string balance = "$ " + std::to_string(coins);
    coinsTextTitle->SetText(balance);
    coinsText->SetText(balance);
    goalCoinsCountText->SetText("+ $" + std::to_string(coinsEarnedInLevel));
}

void UIManager::OnTapStart() {
    EventManager::TriggerEvent(EVENT_TYPE::TAPPED_START);
    panelTitle->SetActive(false);
    panelGameplay->SetActive(true);
}

void UIManager::OnTapPlayNext() {
    // The number is read from the settings store at the moment of the call, so the level to play
    // must be stored before the tap or OnNextLevelDue arrives.
    LevelScenes::LoadLevel(SettingsStore::GetInt(GameManager::kDefaultKeyLevelNumber));
}

void UIManager::OnTapReplay() {
    SceneManager::ReloadActiveScene();
}

void UIManager::LevelCleared() {
    panelGameplay->SetActive(false);
    panelClear->SetActive(true);
    Text& label = *multipleValueTextOnClear;
    // Appended rather than "x" + ...: GCC 12's -Wrestrict misfires on that form in release builds.
    std::string multiplier = "x";
    // Without a GameManager the label shows a bare "x" and the clear screen still appears; with a
    // multiple of 3 it reads "x3".
    if (GameManager* game = GameManager::Require("UIManager.LevelCleared")) {
        multiplier += std::to_string(game->currentGoalMultiple);
    }
    label.SetText(multiplier);
    // The label grows and fades out at once; nothing resets it, the next level is a new scene.
    Tweens::Scale(label.GetTransform(), kMultiplierEndScale, kMultiplierTweenSeconds);
    // Fades from the label's present alpha to 0. Both lambdas hold a plain reference to the label,
    // so it has to live as long as they can be called.
    Tweens::To(
        label, [&label] { return label.Alpha(); }, [&label](float a) { label.SetAlpha(a); }, 0.0f,
        kMultiplierTweenSeconds);
}

void UIManager::GameOver(const std::string& str) {
    gameOverTitle->SetText(str);
    panelGameplay->SetActive(false);
    panelGameOver->SetActive(true);
}

void UIManager::ShowTouchHandForCursorPosition(const glm::vec3& pos) {
    if (!isRecording) {
        return;
    }
    RectTransform& hand = *touchHandForCursorPos;
    // A tween still running on the hand could move it again after it is placed, so it is stopped
    // first.
    Tweens::Kill(hand.GetGameObject());
    hand.GetGameObject().SetActive(true);
    // With a zero offset from its anchors, the hand lands exactly where the anchors are put next.
    hand.SetAnchoredPosition({0.0f, 0.0f});
    hand.SetAnchorsToWorldPoint(pos);
}

void UIManager::HideTouchHandForCursorPosition() {
    // Outside recordings neither touch-hand method reaches the reference, so it may stay unset
    // there.
    if (isRecording) {
        touchHandForCursorPos->GetGameObject().SetActive(false);
    }
}

void UIManager::ShowTouchHand(const std::string& text, TUTORIAL_TYPE tutorialType,
                              TWEEN_TYPE tweenType, float tweenTime, LoopType loopType) {
    (void)tutorialType;
    RectTransform& hand = *tutorialHand;
    hand.GetGameObject().SetActive(true);
    hand.GetTransform().SetLocalScale(glm::vec3(kHandScale));
    tutorialText->SetText(text);
    // Stopped before the position is reset below, or an earlier move could overwrite the rest
    // position on its next step.
    Tweens::Kill(hand.GetGameObject());
    // Recorded once only. If the hand rests at x 40 and a move is cut off at 43, the next MOVE_X
    // starts at 40 and aims for 45 again, not 48.
    if (!tutorialHandRestKnown) {
        tutorialHandRest = hand.AnchoredPosition();
        tutorialHandRestKnown = true;
    }
    hand.SetAnchoredPosition(tutorialHandRest);
    Transform& handTransform = hand.GetTransform();
    // This is the parameter, which hides the member of the same name.
    switch (tweenType) {
        case TWEEN_TYPE::SCALE:
            // Endless: it never completes, so the hand stays until the throw hides it.
            Tweens::Scale(handTransform, kHandPulseScale, tweenTime).SetLoops(-1, loopType);
            return;
        case TWEEN_TYPE::MOVE_X:
            // A nudge from where the hand stands, in canvas units: its anchored x plus 5. (Read as
            // a world x, under the canvas that would be window pixels and throw the hand to the
            // screen's edge.)
            UiTweens::AnchorPosX(hand, hand.AnchoredPosition().x + kHandMoveX, tweenTime, false)
                .SetLoops(kHandMoveLoops, loopType)
                .OnComplete(Callback<>(this, &UIManager::Complete));
            return;
        case TWEEN_TYPE::MOVE_Y:
            // Canvas y grows upward, so the negative offset moves the hand down: from a rest of
            // -100 it goes to -125.
            UiTweens::AnchorPosY(hand, hand.AnchoredPosition().y + kHandMoveY, tweenTime, false)
                .SetLoops(kHandMoveLoops, loopType)
                .OnComplete(Callback<>(this, &UIManager::Complete));
            return;
        // No tween means no Complete call, so the hand stays up until HideTutorial is called from
        // elsewhere.
        case TWEEN_TYPE::MOVE_ALONG_POSITIONS:
            return;
    }
}

// Hiding a hand that is already hidden changes nothing, so a goal hit and the end of the loops may
// both get here.
void UIManager::HideTutorial() {
    tutorialHand->GetGameObject().SetActive(false);
}

void UIManager::Complete() {
    HideTutorial();
}

void UIManager::ChangeTutorialText(const std::string& s) {
    tutorialText->SetText(s);
}
