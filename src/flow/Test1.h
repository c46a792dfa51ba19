#pragma once
// Debug hook: a bus listener that logs "Some Function" each time play starts, to check that a
// scene's bus delivers TAPPED_START. Acts only where a scene holds it.
#include "flow/EventManager.h"
#include "platform/core/Component.h"

class Test1 : public Component {
    STAIRBLADE_COMPONENT(Test1)
  public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Writes the info line "Some Function".
    void SomeFunction();

    EventManager::Listener someListener;
};
