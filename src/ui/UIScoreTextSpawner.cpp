/*
 * Turns score events into popup texts drawn from a pool. Both public spawn methods lead to Spawn,
 * which frees a spent copy if the pool is empty, instantiates the template under this object,
 * starts the text's animation and records it in shown_. UIScoreText raises isFaded when its fade
 * ends, and that flag is what lets RecycleFadedCopy pick the copy for another showing.
 */
#include "ui/UIScoreTextSpawner.h"

#include <algorithm>
#include <utility>

#include "level/LevelData.h"
#include "platform/core/Fields.h"
#include "platform/core/InstancePools.h"
#include "platform/core/Scene.h"
#include "player/PlayerCollider.h"
#include "ui/UIScoreText.h"

namespace {
// Score popups a level shows: one for each strike or broken target, so a couple for each enemy
// and its targets, and a few more for a boss's repeated hits; a level that shows more grows the
// pool as it goes.
constexpr size_t kPopupsPerEnemy = 2;
constexpr size_t kMorePopups = 4;
}  // namespace

void UIScoreTextSpawner::Awake() {
    RegisterInstance();
    PlayerCollider::OnScorePopup.Subscribe(this, &UIScoreTextSpawner::SpawnText);
    // Makes ahead the popups the level is likely to show.
    LevelData::KeepCopiesAhead(GetScene(), textPrefab, kPopupsPerEnemy, kMorePopups);
    // Has to follow the call above, which makes the copies counted here. The list then has room
    // for every prepared popup and grows only when more are recorded.
    if (textPrefab && textPrefab->Root() != nullptr) {
        shown_.reserve(GetScene().GetSystem<InstancePools>().Made(*textPrefab->Root()));
    }
}

void UIScoreTextSpawner::OnDestroy() {
    PlayerCollider::OnScorePopup.Unsubscribe(this, &UIScoreTextSpawner::SpawnText);
    ClearInstance();
}

void UIScoreTextSpawner::Fields(FieldVisitor& v) {
    v.Field("textPrefab", textPrefab);
    v.Field("textCoinsPrefab", textCoinsPrefab);
}

void UIScoreTextSpawner::CheckContent(std::vector<std::string>& problems) const {
    const std::pair<const char*, const Asset<ObjectTemplate>*> prefabs[] = {
        {"textPrefab", &textPrefab}, {"textCoinsPrefab", &textCoinsPrefab}};
    for (const auto& [name, prefab] : prefabs) {
        // Each lookup is guarded by the one before it, so an unset template, one without a root, a
        // root without a UIScoreText and an unset label all end in the same message, at most one
        // per template.
        const GameObject* root = *prefab ? (*prefab)->Root() : nullptr;
        const UIScoreText* text = root != nullptr ? root->GetComponent<UIScoreText>() : nullptr;
        if (text == nullptr || !text->valueText) {
            problems.push_back(std::string(name) +
                               " must name a template whose root has a UIScoreText with its "
                               "valueText set");
        }
    }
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
    // With no usable template the popup is simply left out.
    if (!prefab || prefab->Root() == nullptr) {
        return;
    }
    const GameObject& original = *prefab->Root();
    // Must come before Instantiate, so that a copy given back here is ready to be taken by it.
    RecycleFadedCopy(original);
    GameObject* made = GetScene().Instantiate(original, &GetTransform());
    if (UIScoreText* text = made->GetComponent<UIScoreText>()) {
        text->SetUp(pos, score, scale, prependString);
        // Appending keeps the list oldest first. SetUp has already cleared isFaded, so a reused
        // copy is not mistaken for a spent one while it is on screen.
        shown_.push_back({text, &original});
    }
}

void UIScoreTextSpawner::RecycleFadedCopy(const GameObject& original) {
    const InstancePools& pools = GetScene().GetSystem<InstancePools>();
    // A template the pools do not keep has nothing to give back to, and a ready copy makes
    // recycling needless.
    if (!pools.Keeps(original) || pools.Ready(original) > 0) {
        return;
    }
    // The first match is the oldest faded text, not always the front entry: with durations of 1 to
    // 3 seconds for each phase, a text started at 0 may last 6 seconds while one started at 1 is
    // done at 3. Entries whose text no longer exists are skipped.
    const auto faded = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& each) {
        return each.original == &original && each.text && each.text->isFaded;
    });
    if (faded != shown_.end()) {
        // Taken before the erase, which invalidates the iterator.
        GameObject& spent = faded->text->GetGameObject();
        shown_.erase(faded);
        // Immediate, because Spawn asks for a copy as soon as this returns.
        GetScene().DestroyImmediate(&spent);
    }
}
