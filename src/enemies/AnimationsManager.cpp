#include "enemies/AnimationsManager.h"

#include "enemies/CharacterAnimationController.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

void AnimationsManager::Awake() {
    RegisterInstance();
}

void AnimationsManager::OnDestroy() {
    ClearInstance();
}

void AnimationsManager::Fields(FieldVisitor& v) {
    v.Field("characterAnimations", *characterAnimations);
}

std::shared_ptr<AnimationsManager::ClipTable> AnimationsManager::ReturnAnimationList(
    const GameObject& obj) const {
    if (obj.GetComponent<CharacterAnimationController>() != nullptr) {
        return characterAnimations;
    }
    return std::make_shared<ClipTable>();
}
