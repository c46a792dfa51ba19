// One fixed physics step of a level-sized scene: 300 static stair blocks, 20 fracture pieces,
// one eleven-bone ragdoll and one blade that code moves through the stairs.
// Goal: under 0.3 ms per step in a release build.
//   BM_PhysicsStepLevel     the usual frame: the enemy walks (kinematic bones follow it), the
//                           pieces lie where they fell, the blade flies.
//   BM_PhysicsStepTumbling  the worst case: the ragdoll and every piece kept tumbling.
//   BM_PhysicsStepBusiest   the busiest moment of a level: three freed ragdolls, a fractured
//                           target's pieces and a spray of coins, all awake at once.
//   BM_PhysicsCalibration   3,000 boxes tumbling in one world made the same way (the engine's
//                           world, its step and settings), the yardstick for the busiest case.
//                           Goal: the busiest step under 0.08x of it (printed at the end).
// "allocs" counts heap allocations per step (a steady step should make none).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include "platform/anim/AnimatedRagdoll.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/anim/MeshFracture.h"
#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/AllocationCounter.h"

namespace {

constexpr int kStaircases = 10;
constexpr int kStepsPerStaircase = 30;  // 300 blocks
constexpr int kCrates = 5;              // four pieces each: 20 pieces

// The allocations made since `before`, per step, as the "allocs" counter (the goal is none).
void CountAllocationsPerStep(benchmark::State& state, long before) {
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(AllocationCounter::Count() - before),
                           benchmark::Counter::kAvgIterations);
}

struct Level {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("Bench");
    PhysicsWorld* world = nullptr;
    GameObject* enemy = nullptr;
    AnimatedRagdoll* ragdoll = nullptr;
    GameObject* bladeRoot = nullptr;
    std::vector<Rigidbody*> pieces;
    int frame = 0;

    Level() {
        Random::Seed(7);
        Scene::SetActive(scene.get());
        world = &PhysicsWorld::Of(*scene);
        // Staircases side by side along z, each rising along x; blocks touch their neighbours.
        for (int s = 0; s < kStaircases; ++s) {
            GameObject* staircase = scene->CreateObject("Staircase", nullptr);
            staircase->GetTransform().SetPosition({0.0f, 0.0f, 2.0f * static_cast<float>(s)});
            for (int i = 0; i < kStepsPerStaircase; ++i) {
                GameObject* block = scene->CreateObject("Step", &staircase->GetTransform());
                block->SetTag("Stair");
                const float height = 0.3f * static_cast<float>(i + 1);
                block->GetTransform().SetLocalPosition(
                    {0.5f * static_cast<float>(i), height * 0.5f, 0.0f});
                block->GetTransform().SetLocalScale({0.5f, height, 1.0f});
                block->AddComponent<BoxCollider>();
            }
        }
        // Crates broken on the first staircase's lower steps.
        for (int c = 0; c < kCrates; ++c) {
            GameObject* crate = scene->CreateObject("Crate", nullptr);
            crate->GetTransform().SetPosition({1.0f + 0.8f * static_cast<float>(c), 2.5f, 0.0f});
            crate->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
            auto* fracture = crate->AddComponent<MeshFracture>();
            fracture->numberOfPieces = 4;
            fracture->FractureNow();
            for (const Transform* piece : fracture->piecesRoot->GetTransform().Children()) {
                pieces.push_back(piece->GetGameObject().GetComponent<Rigidbody>());
            }
        }
        // An enemy standing on the second staircase.
        enemy = scene->CreateObject("Enemy", nullptr);
        enemy->GetTransform().SetPosition({3.0f, 2.1f, 2.0f});
        BuildHumanoid(*scene, &enemy->GetTransform());
        ragdoll = enemy->AddComponent<AnimatedRagdoll>();
        // The blade: a kinematic body on a child of a root that code moves.
        bladeRoot = scene->CreateObject("Player", nullptr);
        GameObject* blade = scene->CreateObject("Blade", &bladeRoot->GetTransform());
        blade->AddComponent<BoxCollider>()->SetSize({0.06f, 0.5f, 0.02f});
        blade->AddComponent<Rigidbody>()->SetKinematic(true);
        // Let the pieces land and fall asleep.
        for (int i = 0; i < 240; ++i) {
            world->Step();
        }
    }
    ~Level() { Scene::SetActive(nullptr); }

    // Code's share of a frame: the blade flies back and forth across the stairs, low enough to
    // pass through blocks, and the walking enemy moves its bones.
    void MoveByCode() {
        ++frame;
        const float t = static_cast<float>(frame % 240) / 240.0f;
        bladeRoot->GetTransform().SetPosition({15.0f * t - 1.0f, 2.0f, 9.0f * t});
        if (!ragdoll->isRagdolled) {
            enemy->GetTransform().SetPosition({3.0f + 0.5f * t, 2.1f, 2.0f});
        }
    }
};

void BM_PhysicsStepLevel(benchmark::State& state) {
    Level level;
    long before = AllocationCounter::Count();
    for (auto _ : state) {
        level.MoveByCode();
        level.world->Step();
    }
    CountAllocationsPerStep(state, before);
    state.counters["bodies"] = static_cast<double>(level.world->BodyCount());
}
BENCHMARK(BM_PhysicsStepLevel)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepTumbling(benchmark::State& state) {
    Level level;
    level.ragdoll->FreeRagdoll(1.0f, 0.2f);
    long before = AllocationCounter::Count();
    int step = 0;
    for (auto _ : state) {
        // Every second everything is thrown up again, so nothing ever falls asleep.
        if (step++ % 60 == 0) {
            level.ragdoll->SetVelocity({1.0f, 4.0f, 0.5f});
            for (Rigidbody* piece : level.pieces) {
                piece->SetVelocity({0.5f, 3.0f, -0.5f});
            }
        }
        level.MoveByCode();
        level.world->Step();
    }
    CountAllocationsPerStep(state, before);
}
BENCHMARK(BM_PhysicsStepTumbling)->Unit(benchmark::kMicrosecond);

// The busiest moment of a level: three enemies freed as ragdolls on the stairs, a target broken
// into pieces and coins flying from it, all thrown again every second so nothing sleeps.
void BM_PhysicsStepBusiest(benchmark::State& state) {
    Level level;
    std::vector<AnimatedRagdoll*> ragdolls = {level.ragdoll};
    for (int e = 0; e < 2; ++e) {
        GameObject* enemy = level.scene->CreateObject("Enemy", nullptr);
        enemy->GetTransform().SetPosition({6.0f + 2.0f * e, 3.0f, 4.0f + 2.0f * e});
        BuildHumanoid(*level.scene, &enemy->GetTransform());
        ragdolls.push_back(enemy->AddComponent<AnimatedRagdoll>());
    }
    GameObject* target = level.scene->CreateObject("Target", nullptr);
    target->GetTransform().SetPosition({4.0f, 4.0f, 6.0f});
    target->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
    auto* fracture = target->AddComponent<MeshFracture>();
    fracture->numberOfPieces = 8;
    fracture->FractureNow();
    std::vector<Rigidbody*> moving = level.pieces;
    for (const Transform* piece : fracture->piecesRoot->GetTransform().Children()) {
        moving.push_back(piece->GetGameObject().GetComponent<Rigidbody>());
    }
    for (int c = 0; c < 12; ++c) {
        GameObject* coin = level.scene->CreateObject("Coin", nullptr);
        coin->GetTransform().SetPosition({4.0f + 0.1f * c, 4.5f, 6.0f});
        coin->AddComponent<BoxCollider>()->SetSize({0.2f, 0.04f, 0.2f});
        moving.push_back(coin->AddComponent<Rigidbody>());
    }
    for (AnimatedRagdoll* ragdoll : ragdolls) {
        ragdoll->FreeRagdoll(1.0f, 0.2f);
    }
    long before = AllocationCounter::Count();
    int step = 0;
    for (auto _ : state) {
        if (step++ % 60 == 0) {
            for (AnimatedRagdoll* ragdoll : ragdolls) {
                ragdoll->SetVelocity({1.0f, 4.0f, 0.5f});
            }
            for (Rigidbody* body : moving) {
                body->SetVelocity({0.5f, 3.0f, -0.5f});
            }
        }
        level.MoveByCode();
        level.world->Step();
    }
    CountAllocationsPerStep(state, before);
    state.counters["bodies"] = static_cast<double>(level.world->BodyCount());
}
BENCHMARK(BM_PhysicsStepBusiest)->Unit(benchmark::kMicrosecond);

// 3,000 boxes over a floor, in a 15 x 20 x 10 lattice, thrown up every second so all stay awake.
void BM_PhysicsCalibration(benchmark::State& state) {
    Scene scene("Calibration");
    Scene::SetActive(&scene);
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    GameObject* floor = scene.CreateObject("Floor");
    floor->GetTransform().SetLocalScale({100.0f, 1.0f, 100.0f});
    floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<BoxCollider>();
    std::vector<Rigidbody*> boxes;
    for (int x = 0; x < 15; ++x) {
        for (int z = 0; z < 20; ++z) {
            for (int y = 0; y < 10; ++y) {
                GameObject* box = scene.CreateObject("Box");
                box->GetTransform().SetPosition(
                    {1.2f * x - 9.0f, 0.6f + 1.2f * y, 1.2f * z - 12.0f});
                box->AddComponent<BoxCollider>();
                boxes.push_back(box->AddComponent<Rigidbody>());
            }
        }
    }
    for (int i = 0; i < 30; ++i) {
        world.Step();
    }
    int step = 0;
    for (auto _ : state) {
        if (step++ % 60 == 0) {
            for (Rigidbody* box : boxes) {
                box->SetVelocity({0.0f, 3.0f, 0.0f});
            }
        }
        world.Step();
    }
    state.counters["bodies"] = static_cast<double>(world.BodyCount());
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_PhysicsCalibration)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter("BM_PhysicsStepBusiest", "BM_PhysicsCalibration",
                           RatioReporter::Clock::CPU,
                           "busiest level step / 3,000-box step: %.3fx (goal: under 0.08x)\n");
    return RunBenchmarks(argc, argv, reporter);
}
