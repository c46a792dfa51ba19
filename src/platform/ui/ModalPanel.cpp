/*
 * Enters the panel in the scene's UiSystem while enabled; leaving does nothing when no system is
 * found.
 */
#include "platform/ui/ModalPanel.h"

#include "platform/core/Scene.h"
#include "platform/ui/UiSystem.h"

void ModalPanel::OnEnable() {
    GetScene().GetSystem<UiSystem>().AddModal(*this);
}

void ModalPanel::OnDisable() {
    if (UiSystem* system = GetScene().FindSystem<UiSystem>()) {
        system->RemoveModal(*this);
    }
}
