/*
 * Marks lost lives on the HUD in answer to LevelData's event. Awake subscribes, Start copies the
 * number of lives as the limit, and each event then runs LostLife, which uses currentLifeIndex to
 * pick the cross and the effect and moves it on by one.
 */
#include "ui/PlayerLivesUI.h"

#include <string>

#include "level/LevelData.h"
#include "platform/core/Fields.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace {
constexpr float kKickScale = 1.6f;
constexpr float kKickSeconds = 0.35f;
}  // namespace

void PlayerLivesUI::DeclareNeeds(ComponentType& type) {
    type.NeedsInstance<LevelData>("a level scene holds one LevelData");
}

void PlayerLivesUI::Awake() {
    RegisterInstance();
    LevelData::OnLifeLost.Subscribe(this, &PlayerLivesUI::LostLife);
}

void PlayerLivesUI::Start() {
    if (const LevelData* level = LevelData::Require("PlayerLivesUI.Start")) {
        // Without a LevelData the total keeps its stored value; at the default of 0, LostLife
        // returns at once.
        totalLivesAtStart = level->lives;
    }
}

void PlayerLivesUI::OnDestroy() {
    // The event holds a pointer to this object, so the subscription must end before the object is
    // gone.
    LevelData::OnLifeLost.Unsubscribe(this, &PlayerLivesUI::LostLife);
    ClearInstance();
}

void PlayerLivesUI::Fields(FieldVisitor& v) {
    v.Field("lifeCross", lifeCross);
    v.Field("vfxs", vfxs);
    v.Field("currentLifeIndex", currentLifeIndex);
    v.Field("totalLivesAtStart", totalLivesAtStart);
}

void PlayerLivesUI::CheckContent(std::vector<std::string>& problems) const {
    if (lifeCross.size() != vfxs.size()) {
        problems.push_back("lifeCross holds " + std::to_string(lifeCross.size()) +
                           " crosses and vfxs " + std::to_string(vfxs.size()) +
                           " effects; give each cross its effect");
    }
}

void PlayerLivesUI::LostLife() {
    if (currentLifeIndex >= totalLivesAtStart) {
        return;
    }
    // A level with more lives than crosses still counts them; the extra ones have nothing to mark.
    const auto index = static_cast<size_t>(currentLifeIndex);
    // With 3 lives and 2 crosses, the third loss has index 2 and marks nothing. Crosses and
    // effects are checked separately, so one may be absent without stopping the other.
    if (index < lifeCross.size() && lifeCross[index]) {
        Image& cross = *lifeCross[index];
        cross.color = Color{1.0f, 0.0f, 0.0f, 1.0f};
        // The cross kicks out and settles back, so the loss catches the eye mid-throw.
        Transform& mark = cross.GetTransform();
        mark.SetLocalScale(glm::vec3(kKickScale));
        Tweens::Scale(mark, 1.0f, kKickSeconds).SetEase(Ease::OUT_BACK);
    }
    if (index < vfxs.size() && vfxs[index]) {
        vfxs[index]->SetActive(true);
    }
    // Moves on even when nothing was marked, which keeps later losses matched to their own
    // entries.
    ++currentLifeIndex;
}
