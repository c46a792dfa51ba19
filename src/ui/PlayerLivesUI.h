#pragma once
// One cross per life on the HUD: each lost life turns the next cross red and shows its effect.
// LostLife listens to the life counter (LevelData::OnLifeLost, raised by Missed_ReduceLife).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class GameObject;
class Image;

class PlayerLivesUI : public Component, public Singleton<PlayerLivesUI> {
    STAIRBLADE_COMPONENT(PlayerLivesUI)
  public:
    // It counts the lives LevelData starts the level with.
    static void DeclareNeeds(ComponentType& type);

    void Awake() override;
    // Copies LevelData.lives into totalLivesAtStart.
    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;
    // Each cross has its effect.
    void CheckContent(std::vector<std::string>& problems) const override;

    // Marks the next cross red and shows its effect; past the level's lives it does nothing.
    void LostLife();

    // One cross per life, in the order lives are lost.
    std::vector<Ref<Image>> lifeCross;
    // One effect per life, same order; hidden in the scene until its life is lost.
    std::vector<Ref<GameObject>> vfxs;
    int currentLifeIndex = 0;
    int totalLivesAtStart = 0;
};
