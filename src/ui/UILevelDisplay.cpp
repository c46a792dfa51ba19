#include "ui/UILevelDisplay.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "flow/GameManager.h"
#include "platform/core/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void UILevelDisplay::Awake() {
    RegisterInstance();
    GameManager::OnLevelIntro.Subscribe(this, &UILevelDisplay::SetUp);
    GameManager::OnLevelStarted.Subscribe(this, &UILevelDisplay::SetUpLevelTextInGame);
}

void UILevelDisplay::OnDestroy() {
    GameManager::OnLevelIntro.Unsubscribe(this, &UILevelDisplay::SetUp);
    GameManager::OnLevelStarted.Unsubscribe(this, &UILevelDisplay::SetUpLevelTextInGame);
    ClearInstance();
}

void UILevelDisplay::Fields(FieldVisitor& v) {
    v.Field("totalLevelsInGroup", totalLevelsInGroup);
    v.Field("level1", level1);
    v.Field("level2", level2);
    v.Field("level3", level3);
    v.Field("level4", level4);
    v.Field("levelImages", levelImages);
    v.Field("activeColor", activeColor);
    v.Field("activeScale", activeScale);
    v.Field("inGameStartLevelText", inGameStartLevelText);
    v.Field("inGameNextLevelText", inGameNextLevelText);
}

void UILevelDisplay::SetUp(int currentLevel) {
    // A group needs at least one level; a smaller size in the scene would never end the count.
    const int64_t group = std::max(1, totalLevelsInGroup);
    // Whole groups before the current level (the last level of a group stays in its group),
    // counted in closed form so that a huge stored level costs nothing.
    const int64_t groupsBefore = currentLevel > group ? (int64_t{currentLevel} - 1) / group : 0;
    const std::array<Text*, 4> labels{level1.Get(), level2.Get(), level3.Get(), level4.Get()};
    for (int i = 1; i <= 4; ++i) {
        const int64_t n = groupsBefore * group + i;
        if (n == currentLevel) {
            Image& marker = *levelImages[static_cast<size_t>(i - 1)];
            marker.GetTransform().SetLocalScale(glm::vec3(activeScale));
            marker.color = activeColor;
        }
        labels[static_cast<size_t>(i - 1)]->SetText(std::to_string(n));
    }
}

void UILevelDisplay::SetUpLevelTextInGame(int currentLevel) {
    inGameStartLevelText->SetText(std::to_string(currentLevel));
    inGameNextLevelText->SetText(std::to_string(int64_t{currentLevel} + 1));
}
