// What showing drawn things in play costs: effects taken from a pool and renderers shown for the
// first time after the scene's first frame join the draw lists and play in room kept ahead.
#include <vector>

#include "platform/core/InstancePools.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "support/AllocationCounter.h"
#include "support/SceneFixture.h"

namespace {

class RenderAllocationTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Make("Camera")->AddComponent<Camera>();  // a scene that draws has its lists from the start
        // What a level's build gives the scene's own lists: room among the roots, for starts
        // and for the walks down a tree.
        std::vector<GameObject*> gone;
        for (int i = 0; i < 40; ++i) {
            gone.push_back(Make("Gone"));
            Make("Child", &gone.back()->GetTransform())->AddComponent<Light>();
        }
        GameObject* level = Make("Level");
        for (GameObject* object : gone) {
            object->GetTransform().SetParent(&level->GetTransform());
        }
        level->SetActive(false);
        level->SetActive(true);
        scene->DestroyImmediate(level);
    }
    // A spark: a burst of particles, and a rim on the object beneath it.
    GameObject* MakeSparkTemplate() {
        GameObject* root = templates.CreateObject("Spark");
        auto* particles = root->AddComponent<ParticleSystem>();
        particles->burstCount = 40;
        particles->maxParticles = 40;
        templates.CreateObject("Rim", &root->GetTransform())->AddComponent<Outline>();
        return root;
    }

    Scene templates{"Templates", /*simulated=*/false};
};

TEST_F(RenderAllocationTest, KeptEffectsShownForTheFirstTimeJoinAndPlayInRoomKeptAhead) {
    const GameObject* spark = MakeSparkTemplate();
    scene->GetSystem<InstancePools>().Prepare(*spark, 3);
    Step();
    std::vector<GameObject*> shown;
    shown.reserve(3);
    const long before = AllocationCounter::Count();
    for (int i = 0; i < 3; ++i) {
        shown.push_back(scene->Instantiate(*spark));
    }
    Step(3);
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    const RenderWorld& world = *RenderWorld::Of(*scene);
    EXPECT_EQ(world.ParticleSystems().size(), 3u);
    EXPECT_EQ(world.Outlines().size(), 3u);
    for (GameObject* copy : shown) {
        EXPECT_EQ(copy->GetComponent<ParticleSystem>()->ParticleCount(), 40);
    }
}

TEST_F(RenderAllocationTest, WhatIsHiddenAtTheStartIsShownInPlayInRoomKeptAhead) {
    GameObject* hidden = Make("Hidden");
    hidden->SetActive(false);  // never listed before play
    for (int i = 0; i < 12; ++i) {
        Make("Part", &hidden->GetTransform())->AddComponent<MeshRenderer>();
    }
    auto* sparks = Make("Sparks", &hidden->GetTransform())->AddComponent<ParticleSystem>();
    sparks->burstCount = sparks->maxParticles = 40;
    Step();
    const long before = AllocationCounter::Count();
    hidden->SetActive(true);
    Step(2);
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    EXPECT_EQ(sparks->ParticleCount(), 40);
    EXPECT_EQ(RenderWorld::Of(*scene)->Renderers().size(), 12u);
    EXPECT_EQ(RenderWorld::Of(*scene)->DrawSlots().size(), 12u);
}

}  // namespace
