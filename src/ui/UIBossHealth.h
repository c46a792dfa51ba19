#pragma once
// The boss health bar with the name of the level's boss (the last enemy template's): shown when a
// boss arrives, it empties by the shots the boss takes (a headshot counts two).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class GameObject;
class Image;
class Text;

class UIBossHealth : public Component, public Singleton<UIBossHealth> {
    STAIRBLADE_COMPONENT(UIBossHealth)
  public:
    // It names the boss of LevelData's last enemy template.
    static void DeclareNeeds(ComponentType& type);

    void Awake() override;
    // Subscribes Show to Enemy.OnBossArrived and BossDead to Enemy.OnEnemyDead.
    void OnEnable() override;
    // Names the last enemy template's boss and fills the bar.
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Room for the routine that hides the emptied bar.
    void AfterFirstFrame() override;
    void Fields(FieldVisitor& visitor) override;

    // Enemy.OnBossArrived: remembers the boss's shots to kill and shows the bar.
    void Show(int shotsToKill);
    // Called by the boss on every hit (2 for a headshot, 1 for a body hit): counts the shots and
    // sets the fill to 1 - min(currentShots / totalShotsToKill, 1).
    void Hit(int count);
    // Enemy.OnEnemyDead: once the boss is dead its emptied bar goes, a moment later, so that it
    // does not hang over the goal throw.
    void BossDead();

    Ref<Text> bossName;
    Ref<Image> healthFill;
    Ref<GameObject> health;
    int totalShotsToKill = 0;
    int currentShots = 0;
};
