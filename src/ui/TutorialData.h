#pragma once
// The tutorial sequencer: per step a text and how the tutorial hand moves. The blade's spin asks
// for the resting prompt (ONE) while it rests and the spinning prompt (TWO) when a spin starts, and
// hides the hand on the throw; each request shows its step once. When the first step is
// MOVE_ALONG_POSITIONS a second hand travels on a loop between world points over a pulsing
// bottom text.
#include <string>
#include <vector>

#include "flow/EventManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"
#include "platform/tween/LoopType.h"
#include "ui/TutorialType.h"
#include "ui/TweenType.h"

class RectTransform;
class Text;
class Transform;

class TutorialData : public Component, public Singleton<TutorialData> {
    STAIRBLADE_COMPONENT(TutorialData)
  public:
    static void RegisterMethods(ComponentType& type);
    // It shows its steps on UIManager's tutorial hand.
    static void DeclareNeeds(ComponentType& type);

    void Awake() override;
    // Listens to the bus and, for a MOVE_ALONG_POSITIONS first step, starts the travelling hand
    // and the pulsing bottom text.
    void OnEnable() override;
    // Makes room in UIManager's tutorial text for the longest step, and in the settings store for
    // the gestures' counts, so that no step shown or counted in play takes memory.
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;
    // Every per-step list holds the three steps; a travelling first step has two points or more.
    void CheckContent(std::vector<std::string>& problems) const override;

    // Shows step `t` through UIManager.ShowTouchHand unless `t` is already the current step, so a
    // request made every frame shows its prompt once. A step whose gesture the player has done
    // often enough (TutorialProgress) hides the hand instead; TWO, asked when a spin starts,
    // counts the gesture of the resting step before it (ONE, or THREE at the goal).
    void ShowTutorial(TUTORIAL_TYPE t);
    // The throw: counts it once per spin (TutorialProgress) and hides the tutorial hand.
    void HideTutorial();
    // PlayerFlip.OnResting: the resting prompt, or the goal column's once the enemies are gone.
    void ShowRestingTutorial(bool atGoal);
    // PlayerFlip.OnSpinStarted: the spinning prompt.
    void ShowSpinningTutorial();
    // Stepping operations (no caller in the game): show step 2, 1 or 0 and set indexTutorial,
    // leaving currentTutorialType as it is.
    void ShowTutorial();
    void ShowNextTutorial();
    void ShowPreviousTutorial();
    // End of one leg of the travelling hand: starts the next leg, from point 0 again after the
    // last point.
    void OnCompleteMove();
    // Bus handlers: TAPPED_START shows step ONE (hides the hand when that step is learnt);
    // LEVEL_CLEAR and GAME_OVER change nothing.
    void Started();
    void Cleared();
    void GameOver(const std::string& str);

    // Per-step lists, indexed by TUTORIAL_TYPE; each holds three entries.
    std::vector<std::string> tutorialTexts;
    std::vector<TUTORIAL_TYPE> tutorialTypes;
    std::vector<TWEEN_TYPE> tweenTypes;
    // Seconds per loop of the hand animation.
    std::vector<float> tweenTimes;
    std::vector<LoopType> tweenLoopTypes;
    // World points the travelling hand visits in order; at least two for MOVE_ALONG_POSITIONS.
    std::vector<Ref<Transform>> movePositionsForTween;
    Ref<Text> tutorialTextFixedBottom;
    Ref<RectTransform> touchHandMoveBtwPositions;
    int indexForMovePositions = 0;
    int indexTutorial = 0;
    TUTORIAL_TYPE currentTutorialType = TUTORIAL_TYPE::ONE;
    // The throw of the current spin has been counted.
    bool throwCounted = false;

  private:
    void HideHand();
    // Shows step `index` on UIManager's hand.
    void ShowStep(int index);
    // Tweens both anchors of the travelling hand to the viewport point of move point `index`.
    void MoveHandTo(int index);

    EventManager::Listener onStarted;
    EventManager::Listener onCleared;
    EventManager::TextListener onGameOver;
};
