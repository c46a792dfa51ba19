#pragma once
// The respawn after a miss: the spent blade stays in the world where it struck, the root goes
// back to the current rest position upright, and a fresh blade is made from a template. It also
// keeps that rest position (the aim point of thrown explosives too).
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class GameObject;

class PlayerLives : public Component, public Singleton<PlayerLives> {
    STAIRBLADE_COMPONENT(PlayerLives)
  public:
    static void DeclareNeeds(ComponentType& type);
    void Awake() override;
    // Records the first blade's local position and scale and the first rest position.
    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;
    // --check: both blades must be given, and each must carry a PlayerObjectModel.
    void CheckContent(std::vector<std::string>& problems) const override;

    // A new rest position: the current blade resolves contacts again after an enemy hit.
    void UpdatePlayerRestPos(const glm::vec3& pos);
    // Leaves the spent blade where it is and puts a fresh one on the root at the rest position;
    // the state ends IDLE within the call.
    void ResetPlayer();
    // ExplosiveTarget.OnAimAtPlayer: an explosive aims at the current rest position.
    void AimAtRest(glm::vec3& target);

    Ref<GameObject> startModel;
    Asset<ObjectTemplate> prefabModel;
    glm::vec3 currentPlayerRestPosition{0.0f};
    glm::vec3 startLocalPosOfModel{0.0f};
    glm::vec3 startLocalScaleOfModel{1.0f};
    Ref<GameObject> currentKnife;
};
