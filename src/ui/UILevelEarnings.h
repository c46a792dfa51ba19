#pragma once
// What the level has earned so far, shown beside the HUD's balance: the balance itself changes
// only with the clear payment, so without it the "$1" popups would seem to pay into nothing.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Text;

class UILevelEarnings : public Component {
    STAIRBLADE_COMPONENT(UILevelEarnings)
  public:
    // Hides the label until the level has earned something.
    void Start() override;
    // Writes "+ $" and GameManager's coinsEarnedInThisLevel when it has changed.
    void Update(float dt) override;
    void Fields(FieldVisitor& visitor) override;

    Ref<Text> earnedText;
    // The amount the label shows.
    int shown = 0;
};
