/*
 * Starts a character on a random clip of its own, then switches it to clips of the shared table by
 * index. Awake makes the bus listeners, has SetUp fetch the table and begin a start clip, and last
 * readies the clips on the player. SetUp finds the table only once AnimationsManager has
 * registered itself; failing that, the character keeps the table it had, empty by default, and
 * PlayAnim on an empty table just stops what is playing.
 */
#include "enemies/CharacterAnimationController.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

void CharacterAnimationController::Awake() {
    onStarted = EventManager::Listener(this, &CharacterAnimationController::Started);
    onCleared = EventManager::Listener(this, &CharacterAnimationController::Cleared);
    onGameOver = EventManager::TextListener(this, &CharacterAnimationController::GameOver);
    SetUp(GetGameObject());
    PrepareClips();
}

void CharacterAnimationController::PrepareClips() {
    auto* player = GetComponent<AnimationPlayer>();
    if (player == nullptr) {
        return;
    }
    player->Prepare(startAnimationClips);
    // Reads the manager's table rather than animationClips, because a character still waiting has
    // not run SetUp and holds no shared table yet.
    if (AnimationsManager::Instance != nullptr) {
        player->Prepare(*AnimationsManager::Instance->characterAnimations);
    }
}

void CharacterAnimationController::OnEnable() {
    EventManager::StartListening(EVENT_TYPE::TAPPED_START, onStarted);
    EventManager::StartListening(EVENT_TYPE::LEVEL_CLEAR, onCleared);
    EventManager::StartListening(EVENT_TYPE::GAME_OVER, onGameOver);
}

void CharacterAnimationController::OnDisable() {
    // The listeners handed back are the stored ones given in OnEnable, and they stay stored, so
    // the character can be enabled again later.
    EventManager::StopListening(EVENT_TYPE::TAPPED_START, onStarted);
    EventManager::StopListening(EVENT_TYPE::LEVEL_CLEAR, onCleared);
    EventManager::StopListening(EVENT_TYPE::GAME_OVER, onGameOver);
}

void CharacterAnimationController::Fields(FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("startAnimationClips", startAnimationClips);
    v.Field("animationPlayer", animationPlayer);
    v.Field("animationState", animationState);
    v.Field("animationClips", *animationClips);
}

void CharacterAnimationController::CheckContent(std::vector<std::string>& problems) const {
    if (GetComponent<AnimationPlayer>() == nullptr) {
        problems.push_back("needs an AnimationPlayer on the same object to play its clips");
    }
    if (startAnimationClips.empty()) {
        problems.push_back("startAnimationClips is empty: name at least one clip to start with");
    }
    for (size_t i = 0; i < startAnimationClips.size(); ++i) {
        if (!startAnimationClips[i]) {
            problems.push_back("startAnimationClips[" + std::to_string(i) + "] names no clip");
        }
    }
}

void CharacterAnimationController::SetUp(GameObject& obj) {
    if (AnimationsManager::Instance != nullptr) {
        animationClips = AnimationsManager::Instance->ReturnAnimationList(obj);
    } else {
        Log::Error("CharacterAnimationController on '" + GetGameObject().Path() +
                   "': the scene has no AnimationsManager, so this character has no clips");
    }
    animationPlayer = GetComponent<AnimationPlayer>();
    if (!animationPlayer || startAnimationClips.empty()) {
        return;
    }
    // The upper bound is exclusive: three start clips give 0, 1 or 2. The return above has already
    // ruled out an empty list.
    const int index = Random::Range(0, static_cast<int>(startAnimationClips.size()));
    animationState = animationPlayer->Play(startAnimationClips[index]);
    // The speed belongs to the state of this one play, so it is set anew after each Play, and
    // skipped when Play gives no state.
    if (animationState) {
        animationState->speed = speed;
    }
}

void CharacterAnimationController::PlayAnim(ANIMATION_TYPE animationType, float spd) {
    animationPlayer = GetComponent<AnimationPlayer>();
    if (!animationPlayer) {
        return;
    }
    // Stopping comes before the table lookup, so even a missing clip ends whatever was playing.
    animationPlayer->StopAll();
    const int index = static_cast<int>(animationType);
    // A table without that entry is reported by --check; at run time the character holds its pose.
    if (index < 0 || index >= static_cast<int>(animationClips->size()) ||
        !(*animationClips)[index]) {
        // Cleared so that animationState does not go on naming a clip that was just stopped.
        animationState = nullptr;
        return;
    }
    animationState = animationPlayer->Play((*animationClips)[index]);
    if (animationState) {
        animationState->speed = spd;
    }
}

void CharacterAnimationController::Started() {}

void CharacterAnimationController::Cleared() {}

void CharacterAnimationController::GameOver(const std::string& s) {
    (void)s;
}
