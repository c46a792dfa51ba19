#include "ui/PromptPlacement.h"

#include <algorithm>

#include "enemies/EnemiesManager.h"
#include "level/LevelData.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerControl.h"

namespace {
// Room kept around the blade and the enemy, and the least gain worth moving a shown prompt for
// (fractions of the screen's height).
constexpr float kMargin = 0.04f;
}  // namespace

void PromptPlacement::DeclareNeeds(ComponentType& type) {
    type.NeedsSibling<RectTransform>("the prompt placement moves the prompt's own rectangle");
}

void PromptPlacement::OnEnable() {
    Place(true);
}

void PromptPlacement::LateUpdate(float dt) {
    (void)dt;
    Place(false);
}

void PromptPlacement::Fields(FieldVisitor& v) {
    v.Field("lowAnchorY", lowAnchorY);
    v.Field("highAnchorY", highAnchorY);
    v.Field("halfHeight", halfHeight);
    v.Field("targetHeight", targetHeight);
    v.Field("isHigh", isHigh);
}

float PromptPlacement::Clearance(float anchorY, float low, float high) const {
    return std::max(low - (anchorY + halfHeight), (anchorY - halfHeight) - high);
}

void PromptPlacement::Place(bool settle) {
    const Camera* camera = Camera::Main();
    const PlayerControl* player = PlayerControl::Instance;
    if (camera == nullptr || player == nullptr) {
        return;
    }
    bool high = false;
    if (!player->isShootingToGoal) {
        // The blade, the enemy's feet and head, and so the aim line between them.
        float low = camera->WorldToViewportPoint(player->GetTransform().Position()).y;
        float top = low;
        const LevelData* level = LevelData::Instance;
        const EnemiesManager* enemies = EnemiesManager::Instance;
        if (level != nullptr && enemies != nullptr && enemies->currentIndex >= 0) {
            const auto i = static_cast<size_t>(enemies->currentIndex);
            // The enemy walks from its start to its standing point: both ends, feet and head.
            for (const auto* points : {&level->enemyPositionsStart, &level->enemyPositions}) {
                const Transform* point = i < points->size() ? (*points)[i].Get() : nullptr;
                if (point == nullptr) {
                    continue;
                }
                const glm::vec3 feet = point->Position();
                const float feetY = camera->WorldToViewportPoint(feet).y;
                const float headY =
                    camera->WorldToViewportPoint(feet + glm::vec3(0.0f, targetHeight, 0.0f)).y;
                low = std::min({low, feetY, headY});
                top = std::max({top, feetY, headY});
            }
        }
        // The blade is drawn around its root and the dots start beside it.
        low -= kMargin;
        top += kMargin;
        const float lowClearance = Clearance(lowAnchorY, low, top);
        const float highClearance = Clearance(highAnchorY, low, top);
        // Only a clear gain moves a prompt that is already showing, so it does not flicker.
        const float gain = settle ? 0.0f : kMargin;
        high =
            isHigh ? !(lowClearance > highClearance + gain) : highClearance > lowClearance + gain;
    }
    isHigh = high;
    auto* rect = GetComponent<RectTransform>();
    const float y = high ? highAnchorY : lowAnchorY;
    rect->SetAnchorMin({rect->AnchorMin().x, y});
    rect->SetAnchorMax({rect->AnchorMax().x, y});
}
