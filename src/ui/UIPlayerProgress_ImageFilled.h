#pragma once
// The level progress bar: it fills by one enemy's share of the level's enemy list on every enemy
// death, the boss's included. It hears the death event after EnemiesManager (it joins the event at
// its first activation, after the level's load has enabled everything), so the enemy index it
// reads already counts the enemy that just died.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class GameObject;
class Image;

class UIPlayerProgress_ImageFilled : public Component,
                                     public Singleton<UIPlayerProgress_ImageFilled> {
    STAIRBLADE_COMPONENT(UIPlayerProgress_ImageFilled)
  public:
    // It reads the level's enemy list and the spawner's index.
    static void DeclareNeeds(ComponentType& type);

    void Awake() override;
    // Once started: subscribes EnemyHit to Enemy.OnEnemyDead and Hide to Enemy.OnBossArrived.
    void OnEnable() override;
    // Empties the bar and subscribes for the first time.
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;

    // Enemy.OnEnemyDead: fill = EnemiesManager.currentIndex / number of enemy templates.
    void EnemyHit();
    // Enemy.OnBossArrived: nothing; the bar stays as it is when a boss comes.
    void Hide(int s);

    Ref<Image> progressFill;
    Ref<GameObject> progress;

  private:
    void Subscribe();

    bool subscribeWhenEnabled = false;
};
