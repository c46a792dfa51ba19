#pragma once
// Where the current level stands: on the title screen the four numbers of its group of levels
// with the current one's marker highlighted, and during play the current and next level numbers.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class Image;
class Text;

class UILevelDisplay : public Component, public Singleton<UILevelDisplay> {
    STAIRBLADE_COMPONENT(UILevelDisplay)
  public:
    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;

    // Writes the four numbers of the group holding `currentLevel` into level1 .. level4 and
    // highlights the marker of `currentLevel`: groups are at most four long, level 0's group
    // starts at 0, and numbers past GameManager's last level go on from 1 as play does.
    void SetUp(int currentLevel);
    // The play labels: `currentLevel` and the level after it.
    void SetUpLevelTextInGame(int currentLevel);

    // Levels per group; at least 1.
    int totalLevelsInGroup = 5;
    Ref<Text> level1;
    Ref<Text> level2;
    Ref<Text> level3;
    Ref<Text> level4;
    // The marker behind each of the four labels, same order (at least 4).
    std::vector<Ref<Image>> levelImages;
    Color activeColor{1.0f, 0.78f, 0.16f, 1.0f};
    float activeScale = 1.2f;
    Ref<Text> inGameStartLevelText;
    Ref<Text> inGameNextLevelText;
};
