#pragma once
// A needle that swings to and fro over a bar of multiplier zones on a level-clear screen, with the
// most coins the level could pay and two controls: the decline, which pays the base amount once
// and moves on to the next level, and the reward video, which does nothing in this game.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class RectTransform;
class Text;

class EndLevelMultipleReward : public Component, public Singleton<EndLevelMultipleReward> {
    STAIRBLADE_COMPONENT(EndLevelMultipleReward)
  public:
    static void RegisterMethods(ComponentType& type);
    // The decline pays through GameManager.
    static void DeclareNeeds(ComponentType& type);

    void Awake() override;
    void OnDestroy() override;
    // While canMove: eases the needle's anchored x toward the bound it heads for and turns it
    // once the rounded x reaches that bound.
    void Update(float dt) override;
    void Fields(FieldVisitor& visitor) override;
    // Each zone is a [lower, upper] pair.
    void CheckContent(std::vector<std::string>& problems) const override;

    // Raises LEVEL_CLEAR, then stores `c` as the base amount and shows 4 × c as the most possible.
    void UpdateCoinsToBeRewarded(int c);
    // The decline control: the first press stops the needle and pays the base amount through
    // GameManager.AddCoinsOnClear (which loads the next level); later presses do nothing.
    void OnClickNoThanks();
    // The reward-video control: nothing (there is no video reward in this game).
    void OnClickWatchRewardVideo();
    // The multiplier of the first zone holding the needle's anchored x (bounds inclusive), or 1
    // outside every zone. No caller in the game: the needle's reading is never paid.
    float CheckNeedlePositionAndDetermineReward() const;

    Ref<RectTransform> needle;
    float minX = -400.0f;
    float maxX = 400.0f;
    // Fraction of the remaining distance covered per second (at most all of it in one frame).
    float moveSpeed = 1.0f;
    Ref<Text> maxCoinsPossibleText;
    // [lower, upper] anchored-x bounds of each zone, both inclusive.
    std::vector<float> zone1;
    std::vector<float> zone2;
    std::vector<float> zone3;
    std::vector<float> zone4;
    std::vector<float> zone5;
    float zone1Multiple = 1.0f;
    float zone2Multiple = 1.0f;
    float zone3Multiple = 1.0f;
    float zone4Multiple = 1.0f;
    float zone5Multiple = 1.0f;
    bool canMove = true;
    bool isMovingRight = true;
    int minCoinsToBeEarnedByPlayerOnLevelClear = 0;
};
