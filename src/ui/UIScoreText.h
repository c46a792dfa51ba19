#pragma once
// One floating score text, made by UIScoreTextSpawner: pinned to a hit's screen point, it grows
// and then fades over two random durations in [minDuration, maxDuration].
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class RectTransform;
class Text;

class UIScoreText : public Component {
    STAIRBLADE_COMPONENT(UIScoreText)
  public:
    // It places its own rectangle.
    static void DeclareNeeds(ComponentType& type);

    void Fields(FieldVisitor& visitor) override;

    // valueText = prependString + t; pins the text to the main camera's viewport point of `pos`
    // and starts the growth to uniform `scale`, followed by the fade to alpha 0.
    void SetUp(const glm::vec3& pos, int t, float scale, const std::string& prependString);

    float minDuration = 1.0f;
    float maxDuration = 3.0f;
    Ref<Text> valueText;
    // Looked up on this object by SetUp.
    Ref<RectTransform> textRect;
    // Runtime state: set once the fade has ended (the text is spent, transparent).
    bool isFaded = false;
};
