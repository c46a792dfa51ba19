#include "ui/PlayerLivesUI.h"

#include "platform/core/Fields.h"
#include "platform/ui/Image.h"

void PlayerLivesUI::Awake() {
    RegisterInstance();
}

void PlayerLivesUI::Start() {}

void PlayerLivesUI::OnDestroy() {
    ClearInstance();
}

void PlayerLivesUI::Fields(FieldVisitor& v) {
    v.Field("lifeCross", lifeCross);
    v.Field("vfxs", vfxs);
    v.Field("currentLifeIndex", currentLifeIndex);
    v.Field("totalLivesAtStart", totalLivesAtStart);
}

void PlayerLivesUI::LostLife() {
    if (currentLifeIndex >= totalLivesAtStart) {
        return;
    }
    const auto index = static_cast<size_t>(currentLifeIndex);
    lifeCross[index]->color = Color{1.0f, 0.0f, 0.0f, 1.0f};
    vfxs[index]->SetActive(true);
    ++currentLifeIndex;
}
