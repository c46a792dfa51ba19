#pragma once
// A pulsing hand icon that can be pinned to a world point, for screen recordings. Nothing in the
// game calls it; a recording setup does.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class RectTransform;

class HandIconForRecording : public Component, public Singleton<HandIconForRecording> {
    STAIRBLADE_COMPONENT(HandIconForRecording)
  public:
    static void RegisterMethods(ComponentType& type);

    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;

    // Shows the icon on the screen point of `pos` (moved by `offset`), pulsing to scale 2.25.
    void ShowTouchHandRecording(const glm::vec3& pos);
    // Stops the pulse where it is and hides the icon.
    void HideTouchHand();

    Ref<RectTransform> handIcon;
    glm::vec2 offset{0.0f, 0.0f};
};
