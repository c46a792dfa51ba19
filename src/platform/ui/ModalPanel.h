#pragma once
// Marks a full-screen menu (a title screen, a pause screen, a level's end): while its object is
// shown, the UI takes every press, one already down when the menu came up included, so nothing
// behind the menu is played. The menu's own controls work as ever.
#include "platform/core/Component.h"

class ModalPanel : public Component {
    STAIRBLADE_COMPONENT(ModalPanel)

  public:
    // Joins (and leaves) the scene's UI system, which asks whether any menu is up.
    void OnEnable() override;
    void OnDisable() override;
};
