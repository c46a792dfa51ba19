#include "ui/PlayerLivesUI.h"

#include "level/LevelData.h"
#include "platform/core/Fields.h"
#include "platform/ui/Image.h"

void PlayerLivesUI::Awake() {
    RegisterInstance();
}

void PlayerLivesUI::Start() {
    totalLivesAtStart = LevelData::Instance->lives;
}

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
    // A level with more lives than crosses still counts them; the extra ones have nothing to mark.
    const auto index = static_cast<size_t>(currentLifeIndex);
    if (index < lifeCross.size() && lifeCross[index]) {
        lifeCross[index]->color = Color{1.0f, 0.0f, 0.0f, 1.0f};
    }
    if (index < vfxs.size() && vfxs[index]) {
        vfxs[index]->SetActive(true);
    }
    ++currentLifeIndex;
}
