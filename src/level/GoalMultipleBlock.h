#pragma once
// The component of the goal block template: one block of the goal column with its multiplier
// label, lit with an outline when the throw sticks into it. The label is drawn on a screen
// canvas inside the block, so each frame it is set on the block's front face at the size it
// would have there.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameObject;
class MeshRenderer;
class Outline;
class Text;

class GoalMultipleBlock : public Component {
    STAIRBLADE_COMPONENT(GoalMultipleBlock)
  public:
    void LateUpdate(float dt) override;
    void Fields(FieldVisitor& visitor) override;

    // Makes this the block of multiplier `value`, `scale` tall and coloured `c`: the label reads
    // "x" and the value, and its holder is squashed by 1 / scale so the label keeps its shape.
    void SetUp(float scale, Color c, float value);
    // The throw struck this block: its outline lights up and stays on.
    void OnGoal();

    Ref<GameObject> canvas;
    Ref<MeshRenderer> meshRenderer;
    Ref<Text> multipleText;
    float multipleValue = 0.0f;
    Ref<Outline> outlineHighlight;
    // Height of the label's letters as a fraction of the block's width.
    float labelHeightOfWidth = 0.45f;
};
