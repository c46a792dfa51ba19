#pragma once
// Screens of a bonus level, carried over from the template game. Nothing in this game reads them;
// where a scene holds it, it registers itself and waits.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class GameObject;

class UIBonusLevel : public Component, public Singleton<UIBonusLevel> {
    STAIRBLADE_COMPONENT(UIBonusLevel)
  public:
    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;

    std::vector<Ref<GameObject>> normalLevelUIs;
    Ref<GameObject> bonusLevelUI;
};
