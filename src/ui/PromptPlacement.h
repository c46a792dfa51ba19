#pragma once
// Keeps the tutorial prompt off what the player is looking at: it stands in one of two bands,
// low or higher up (below the HUD's popups), whichever stands farther clear of the blade, the
// enemy it aims at and the line between them. At the goal it stays low,
// below the framed column. Sits on the prompt's own rectangle and runs while the prompt shows.
#include "platform/core/Component.h"

class PromptPlacement : public Component {
    STAIRBLADE_COMPONENT(PromptPlacement)
  public:
    // It moves its own rectangle.
    static void DeclareNeeds(ComponentType& type);
    // Picks the band when shown, so the prompt appears in its place.
    void OnEnable() override;
    // Moves to the band farther clear of the blade and its target, when clearly farther.
    void LateUpdate(float dt) override;
    void Fields(FieldVisitor& visitor) override;

    // Anchor heights of the two bands (fractions of the screen from the bottom).
    float lowAnchorY = 0.11f;
    float highAnchorY = 0.585f;
    // Half the prompt's height on screen (fraction of the screen, at the hand's scale of 2).
    float halfHeight = 0.08f;
    // How far above its standing point an enemy's head is, in world units.
    float targetHeight = 0.5f;
    bool isHigh = false;

  private:
    // The gap between the band at `anchorY` and the heights from `low` to `high` (below 0: how
    // deep they overlap).
    float Clearance(float anchorY, float low, float high) const;
    // Puts the prompt in the band wanted now; `settle`: pick freely (on showing).
    void Place(bool settle);
};
