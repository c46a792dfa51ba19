#pragma once
// The reward part of the level-clear screen: what the level earned before and after the goal's
// multiplier, the balance counting up from what it was to what it is now with a coin sound and
// a burst of coins flying to it, and a note when the new balance pays for a blade of the shop
// that it did not pay for before. NEXT LEVEL is offered once the count is done; a press during
// the count finishes it at once. Sits on an object of the clear screen, which shows after the
// clear payment.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameObject;
class Text;

class ClearReward : public Component {
    STAIRBLADE_COMPONENT(ClearReward)
  public:
    static void DeclareNeeds(ComponentType& type);

    // Hides NEXT LEVEL; the figures are read on the next frame, when the payment is surely made
    // (the screen shows from inside the clear event, whose listeners run in any order).
    void OnEnable() override;
    // Room for the note's text with the longest blade name, so that the clear writes it in place.
    void AfterFirstFrame() override;
    void Update(float dt) override;
    void Fields(FieldVisitor& visitor) override;
    // --check: a burst range that is a range, and count times that make sense.
    void CheckContent(std::vector<std::string>& problems) const override;

    // Ends the count now: the balance shows its new value and NEXT LEVEL is offered.
    void FinishCount();

    Ref<Text> breakdownText;
    Ref<Text> balanceText;
    Ref<GameObject> newBladeNote;
    Ref<Text> newBladeText;
    Ref<GameObject> nextButton;
    // How long the balance takes to count up, and the gap between its coin sounds.
    float countSeconds = 1.2f;
    float tickSeconds = 0.12f;
    // The coins of the burst: one per coin earned, within these bounds.
    int minBurstCoins = 4;
    int maxBurstCoins = 14;

    // What the count shows: the balance before the clear, after it, and now.
    int balanceBefore = 0;
    int balanceAfter = 0;
    int balanceShown = 0;
    float countElapsed = 0.0f;
    bool counting = false;

  private:
    // A finger or the pointer (a key as the finger included) went down this frame.
    static bool PressBegan();
    void BeginCount();
    void ShowBalance(int balance);

    bool beginPending = false;
    float sinceTick = 0.0f;
    std::string newBladeLine_;  // the note's text, written in room kept ahead
};
