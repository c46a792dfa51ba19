#include "ui/UILevelDisplay.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "flow/GameManager.h"
#include "platform/core/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void UILevelDisplay::Awake() {
    RegisterInstance();
}

void UILevelDisplay::OnDestroy() {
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
    const std::array<Text*, 4> labels{level1.Get(), level2.Get(), level3.Get(), level4.Get()};
    const auto shown = static_cast<int64_t>(labels.size());
    // A group larger than the four labels left its last level with no marker to light (5, 10,
    // ...): each group is as long as the labels that show it.
    const int64_t group = std::clamp<int64_t>(totalLevelsInGroup, 1, shown);
    // Level 0 is played once, on the first launch: its group starts at 0, so it has a marker.
    const int64_t first = currentLevel <= 0 ? 0 : (int64_t{currentLevel} - 1) / group * group + 1;
    const int64_t last = GameManager::Instance != nullptr
                             ? GameManager::Instance->TotalNumOfLevels()
                             : std::numeric_limits<int64_t>::max();
    for (int64_t i = 0; i < shown; ++i) {
        const int64_t n = first + i;
        Image& marker = *levelImages[static_cast<size_t>(i)];
        if (n == currentLevel) {
            marker.GetTransform().SetLocalScale(glm::vec3(activeScale));
            marker.color = activeColor;
        }
        // Past the last level the game goes on from level 1: the markers say what comes next.
        const int64_t played = n > last && last >= 1 ? (n - 1) % last + 1 : n;
        labels[static_cast<size_t>(i)]->SetText(std::to_string(played));
    }
}

void UILevelDisplay::SetUpLevelTextInGame(int currentLevel) {
    inGameStartLevelText->SetText(std::to_string(currentLevel));
    inGameNextLevelText->SetText(std::to_string(int64_t{currentLevel} + 1));
}
