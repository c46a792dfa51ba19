#pragma once
// Places copies of a template at even steps along the SplinePath on its own object at first
// activation: from startP, every `gap`, while below endP.
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"

class SpawnAlongSpline : public Component {
    STAIRBLADE_COMPONENT(SpawnAlongSpline)
  public:
    // The copies sit on the path of its own object.
    static void DeclareNeeds(ComponentType& type);

    void Start() override;
    void Fields(FieldVisitor& visitor) override;
    // A template with a path follower, and a gap that advances.
    void CheckContent(std::vector<std::string>& problems) const override;

    // Carries a PathFollower, which each copy binds to this object's path.
    Asset<ObjectTemplate> spawnTemplate;
    float gap = 0.1f;
    float startP = 0.15f;
    float endP = 0.9f;
    // Kept for scene data; nothing uses them.
    int moveAfterEvery = 10;
    int numberToMove = 5;
    float currentPercent = 0.0f;
    int currentCount = 0;
};
