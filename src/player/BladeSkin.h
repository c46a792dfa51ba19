#pragma once
// Gives the thrown blade the look of the blade the player has chosen in the shop: the colours of
// its edge, guard, grip and outline, and the shape of its guard and grip. Sits on the blade
// model's root; every blade made in a level (the first one and each spare) takes the look when it
// starts, and the one showing takes a new choice at once.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class MeshRenderer;
class Outline;
struct BladeLook;

class BladeSkin : public Component {
    STAIRBLADE_COMPONENT(BladeSkin)
  public:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Fields(FieldVisitor& visitor) override;

    // Draws the blade as `look`.
    void Apply(const BladeLook& look);
    // The look of catalog blade `index` (the chosen-blade event).
    void ApplyBlade(int index);

    Ref<MeshRenderer> edge;
    Ref<MeshRenderer> guard;
    Ref<MeshRenderer> grip;
    Ref<MeshRenderer> pommel;
    Ref<Outline> outline;

  private:
    void ApplyChosen();

    // The model's own guard and grip, which the shape multipliers scale.
    glm::vec3 guardScale{1.0f};
    glm::vec3 gripScale{1.0f};
    glm::vec3 gripPosition{0.0f};
    glm::vec3 pommelPosition{0.0f};
};
