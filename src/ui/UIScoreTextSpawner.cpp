#include "ui/UIScoreTextSpawner.h"

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "ui/UIScoreText.h"

void UIScoreTextSpawner::Awake() {
    RegisterInstance();
}

void UIScoreTextSpawner::OnDestroy() {
    ClearInstance();
}

void UIScoreTextSpawner::Fields(FieldVisitor& v) {
    v.Field("textPrefab", textPrefab);
    v.Field("textCoinsPrefab", textCoinsPrefab);
}

void UIScoreTextSpawner::SpawnText(int score, const glm::vec3& pos, float scale,
                                   const std::string& prependString) {
    Spawn(textPrefab, score, pos, scale, prependString);
}

void UIScoreTextSpawner::SpawnTextCoins(int score, const glm::vec3& pos, float scale,
                                        const std::string& prependString) {
    Spawn(textCoinsPrefab, score, pos, scale, prependString);
}

void UIScoreTextSpawner::Spawn(const Asset<ObjectTemplate>& prefab, int score, const glm::vec3& pos,
                               float scale, const std::string& prependString) {
    if (!prefab || prefab->Root() == nullptr) {
        return;
    }
    GameObject* made = GetScene().Instantiate(*prefab->Root(), &GetTransform());
    if (UIScoreText* text = made->GetComponent<UIScoreText>()) {
        text->SetUp(pos, score, scale, prependString);
    }
}
