#pragma once
// Switches between the four screens of a level (title, gameplay HUD, level clear, game over),
// writes the level and coin texts, animates the goal multiplier on the clear screen, and holds
// the handlers of the screens' controls: start, next level and replay. It also shows and animates
// the tutorial hand with its prompt for TutorialData.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "flow/EventManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"
#include "platform/tween/LoopType.h"
#include "ui/TutorialType.h"
#include "ui/TweenType.h"

class GameObject;
class RectTransform;
class Text;

class UIManager : public Component, public Singleton<UIManager> {
    STAIRBLADE_COMPONENT(UIManager)
  public:
    static void RegisterMethods(ComponentType& type);

    void Awake() override;
    void OnEnable() override;
    // Shows the title screen.
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;

    // levelText = "LEVEL " + lvl.
    void SetLevelText(int lvl);
    // Both balance labels = "$ " + coins; the earned label = "+ $" + coinsEarnedInLevel.
    void SetCoins(int coins, int coinsEarnedInLevel);
    // The start control: raises TAPPED_START, then swaps the title screen for the HUD.
    void OnTapStart();
    // The next-level control: loads the stored level's scene (between frames).
    void OnTapPlayNext();
    // The replay control: loads the running scene again (between frames).
    void OnTapReplay();
    // Bus, LEVEL_CLEAR: the clear screen with the goal multiplier growing and fading out.
    void LevelCleared();
    // Bus, GAME_OVER: the game-over screen with `str` as its headline.
    void GameOver(const std::string& str);
    // Screen recordings only (isRecording): puts the hand icon on the screen point of `pos`.
    void ShowTouchHandForCursorPosition(const glm::vec3& pos);
    void HideTouchHandForCursorPosition();

    // --- the tutorial hand ---
    // Shows the hand at scale 2 with `text` and starts its animation by `tweenType`, one loop
    // lasting `tweenTime` seconds: SCALE pulses toward 1.75 endlessly; MOVE_X and MOVE_Y move it
    // right 5 / down 25 for 100 loops and then hide it; MOVE_ALONG_POSITIONS leaves it still.
    // Earlier hand tweens are killed first and the hand put back where it rests. `tutorialType`
    // is passed along and not used.
    void ShowTouchHand(const std::string& text, TUTORIAL_TYPE tutorialType, TWEEN_TYPE tweenType,
                       float tweenTime, LoopType loopType);
    // Hides the tutorial hand (the throw, a goal hit).
    void HideTutorial();
    // End of the hand's last animation loop: hides the hand.
    void Complete();
    // Sets the tutorial text to `s` (no caller in the game).
    void ChangeTutorialText(const std::string& s);

    // Kept for scene data; no operation reads it.
    TWEEN_TYPE tweenType = TWEEN_TYPE::SCALE;
    Ref<GameObject> panelTitle;
    Ref<GameObject> panelGameplay;
    Ref<GameObject> panelClear;
    Ref<GameObject> panelGameOver;
    Ref<Text> tutorialText;
    Ref<RectTransform> tutorialHand;
    Ref<RectTransform> touchHandForCursorPos;
    bool isRecording = false;
    Ref<Text> levelText;
    Ref<Text> coinsText;
    Ref<Text> coinsTextTitle;
    Ref<Text> goalCoinsCountText;
    Ref<Text> multipleValueTextOnClear;
    Ref<Text> gameOverTitle;

  private:
    // Where the tutorial hand rests (taken at its first showing): every step starts from there,
    // so a move stopped half way by a throw does not carry over into the next step.
    glm::vec2 tutorialHandRest{0.0f, 0.0f};
    bool tutorialHandRestKnown = false;
    EventManager::Listener onCleared;
    EventManager::TextListener onGameOver;
};
