// The work a hit does in its frame and the physics step after it, in a small world (a ground and
// a row of stair blocks), so that a spike can be measured apart from the rest of a level:
//   BM_BreakFruit   a fruit (the 0.3-scale sphere the levels use) broken in 4 pieces, then one
//                   step in which the pieces' bodies join the world.
//   BM_FreeRagdoll  an eleven-bone humanoid let go as a ragdoll, then one step.
// A level's median frame is 0.05-0.15 ms (docs/performance.md), so a hit that costs more than
// that shows as a slow frame.
#include <memory>

#include <benchmark/benchmark.h>

#include "platform/anim/AnimatedRagdoll.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/anim/MeshFracture.h"
#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"

namespace {

struct SmallWorld {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("Bench");
    PhysicsWorld* world = nullptr;

    SmallWorld() {
        Random::Seed(7);
        Scene::SetActive(scene.get());
        world = &PhysicsWorld::Of(*scene);
        GameObject* ground = scene->CreateObject("Ground");
        ground->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
        for (int i = 0; i < 30; ++i) {
            GameObject* block = scene->CreateObject("Block");
            block->GetTransform().SetPosition({0.5f * static_cast<float>(i), 0.25f, 3.0f});
            block->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 1.0f});
        }
        world->Step();
    }
    ~SmallWorld() { Scene::SetActive(nullptr); }
};

void BM_BreakFruit(benchmark::State& state) {
    SmallWorld small;
    Scene& scene = *small.scene;
    const auto sphere = Mesh::Sphere();
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* fruit = scene.CreateObject("Fruit");
        fruit->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
        fruit->GetTransform().SetLocalScale(glm::vec3(0.3f));
        fruit->AddComponent<MeshRenderer>()->mesh = {"Sphere", sphere};
        auto* fracture = fruit->AddComponent<MeshFracture>();
        fracture->numberOfPieces = 4;
        state.ResumeTiming();

        fracture->FractureNow();
        small.world->Step();

        state.PauseTiming();
        scene.DestroyImmediate(fracture->piecesRoot.Get());
        scene.DestroyImmediate(fruit);
        small.world->Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BreakFruit)->Unit(benchmark::kMicrosecond);

void BM_FreeRagdoll(benchmark::State& state) {
    SmallWorld small;
    Scene& scene = *small.scene;
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* enemy = scene.CreateObject("Enemy");
        enemy->GetTransform().SetLocalScale(glm::vec3(0.3f));
        BuildHumanoid(scene, &enemy->GetTransform());
        auto* ragdoll = enemy->AddComponent<AnimatedRagdoll>();
        small.world->Step();
        state.ResumeTiming();

        ragdoll->FreeRagdoll(1.0f, 0.1f);
        small.world->Step();

        state.PauseTiming();
        scene.DestroyImmediate(enemy);
        small.world->Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FreeRagdoll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
