#include "ui/UIManager.h"

#include "flow/GameManager.h"
#include "flow/LevelScenes.h"
#include "platform/core/Fields.h"
#include "platform/io/SceneManager.h"
#include "platform/io/SettingsStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
constexpr float kMultiplierTweenSeconds = 2.0f;
constexpr float kMultiplierEndScale = 5.0f;
}  // namespace

void UIManager::RegisterMethods(ComponentType& type) {
    type.Method("OnTapStart", &UIManager::OnTapStart);
    type.Method("OnTapPlayNext", &UIManager::OnTapPlayNext);
    type.Method("OnTapReplay", &UIManager::OnTapReplay);
    type.Method("LevelCleared", &UIManager::LevelCleared);
    type.Method("HideTouchHandForCursorPosition", &UIManager::HideTouchHandForCursorPosition);
}

void UIManager::Awake() {
    RegisterInstance();
    onCleared = EventManager::Listener(this, &UIManager::LevelCleared);
    onGameOver = EventManager::TextListener(this, &UIManager::GameOver);
}

void UIManager::OnEnable() {
    EventManager::StartListening(EVENT_TYPE::LEVEL_CLEAR, onCleared);
    EventManager::StartListening(EVENT_TYPE::GAME_OVER, onGameOver);
}

void UIManager::Start() {
    panelTitle->SetActive(true);
}

void UIManager::OnDisable() {
    EventManager::StopListening(EVENT_TYPE::LEVEL_CLEAR, onCleared);
    EventManager::StopListening(EVENT_TYPE::GAME_OVER, onGameOver);
}

void UIManager::OnDestroy() {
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
    multiplier += std::to_string(GameManager::Instance->currentGoalMultiple);
    label.SetText(multiplier);
    // The label grows and fades out at once; nothing resets it, the next level is a new scene.
    Tweens::Scale(label.GetTransform(), kMultiplierEndScale, kMultiplierTweenSeconds);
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
    Tweens::Kill(hand.GetGameObject());
    hand.GetGameObject().SetActive(true);
    hand.SetAnchoredPosition({0.0f, 0.0f});
    hand.SetAnchorsToWorldPoint(pos);
}

void UIManager::HideTouchHandForCursorPosition() {
    if (isRecording) {
        touchHandForCursorPos->GetGameObject().SetActive(false);
    }
}
