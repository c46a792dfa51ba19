#pragma once
// Makes the floating score texts ("$" and the amount) on the screen point of a hit. Its own object
// is the parent of every text, so it must cover the camera's view. SpawnText listens to the
// contact rules (PlayerCollider::OnScorePopup).
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class GameObject;
class UIScoreText;

class UIScoreTextSpawner : public Component, public Singleton<UIScoreTextSpawner> {
    STAIRBLADE_COMPONENT(UIScoreTextSpawner)
  public:
    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;
    // Both templates carry a UIScoreText with its label.
    void CheckContent(std::vector<std::string>& problems) const override;

    // A textPrefab copy under this object reading prependString + score, pinned to the screen
    // point of the world position `pos`, growing to `scale` and then fading out. It stays under
    // the spawner, transparent, once faded. The copies come from a pool made with the level;
    // when none is ready, the oldest text that has faded goes back to it and is shown again
    // (unseen: it is transparent), and only when none has faded does the pool make one more.
    void SpawnText(int score, const glm::vec3& pos, float scale, const std::string& prependString);
    // The same with textCoinsPrefab (no caller in the game).
    void SpawnTextCoins(int score, const glm::vec3& pos, float scale,
                        const std::string& prependString);

    Asset<ObjectTemplate> textPrefab;
    Asset<ObjectTemplate> textCoinsPrefab;

  private:
    // A text shown, and the template it was copied from.
    struct Shown {
        Ref<UIScoreText> text;
        const GameObject* original = nullptr;
    };
    // Gives the oldest faded copy of `original` back to its pool when the pool has none ready.
    void RecycleFadedCopy(const GameObject& original);
    void Spawn(const Asset<ObjectTemplate>& prefab, int score, const glm::vec3& pos, float scale,
               const std::string& prependString);

    // The texts shown, oldest first.
    std::vector<Shown> shown_;
};
