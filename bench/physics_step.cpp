// One fixed physics step of a level-sized scene: 300 static stair blocks, 20 fracture pieces,
// one eleven-bone ragdoll and one blade that code moves through the stairs.
// Goal: under 0.3 ms per step in a release build.
//   BM_PhysicsStepLevel     the usual frame: the enemy walks (kinematic bones follow it), the
//                           pieces lie where they fell, the blade flies.
//   BM_PhysicsStepTumbling  the worst case: the ragdoll and every piece kept tumbling.
//   BM_PhysicsStepBusiest   the busiest moment of a level: three freed ragdolls, a fractured
//                           target's pieces and a spray of coins, all awake at once.
//   BM_PhysicsBusiestAgainstYardstick
//                           the busiest moment alternated in one run with its yardstick, 3,000
//                           boxes tumbling in one world made the same way (the engine's world,
//                           its step and settings): a whole throw cycle of each in turn, so that
//                           whatever else the machine does falls on both alike. Goal: the busiest
//                           step under 0.08x of the yardstick's (printed with the spread over the
//                           rounds).
// The cases kept awake throw everything up again every 60 steps, and a step just after a throw
// costs more than one before the next: each of them is timed over whole throw cycles, so the
// iteration count cannot decide which part of the cycle is measured.
// "allocs" counts heap allocations per step (a steady step should make none).
//   build/release/bench/bench_physics_step
#include <time.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "Spread.h"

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
constexpr int kThrowCycle = 60;         // steps from one throw to the next where all is awake
// The busiest moment's first throws cost up to twice a settled cycle's, while the freed ragdolls
// land and spread over the stairs: they are played out before any timing.
constexpr int kSettlingCycles = 10;

// The allocations made since `before`, per step, as the "allocs" counter (the goal is none).
void CountAllocationsPerStep(benchmark::State& state, long before) {
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(AllocationCounter::Count() - before),
                           benchmark::Counter::kAvgIterations);
}

// A cube of `size` at `position` broken into `count` pieces, whose bodies are added to `pieces`.
void Break(Scene& scene, const char* name, const glm::vec3& position, float size, int count,
           std::vector<Rigidbody*>& pieces) {
    GameObject* whole = scene.CreateObject(name, nullptr);
    whole->GetTransform().SetPosition(position);
    whole->AddComponent<BoxCollider>()->SetSize({size, size, size});
    auto* fracture = whole->AddComponent<MeshFracture>();
    fracture->numberOfPieces = count;
    fracture->FractureNow();
    for (const Transform* piece : fracture->piecesRoot->GetTransform().Children()) {
        pieces.push_back(piece->GetGameObject().GetComponent<Rigidbody>());
    }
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
            Break(*scene, "Crate", {1.0f + 0.8f * static_cast<float>(c), 2.5f, 0.0f}, 0.4f, 4,
                  pieces);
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
        if (step++ % kThrowCycle == 0) {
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
BENCHMARK(BM_PhysicsStepTumbling)->Iterations(50 * kThrowCycle)->Unit(benchmark::kMicrosecond);

// The busiest moment of a level: three enemies freed as ragdolls on the stairs, a target broken
// into pieces and coins flying from it, all thrown again every cycle so nothing sleeps.
struct BusiestMoment {
    Level level;
    std::vector<AnimatedRagdoll*> ragdolls = {level.ragdoll};
    std::vector<Rigidbody*> moving = level.pieces;
    int step = 0;

    BusiestMoment() {
        for (int e = 0; e < 2; ++e) {
            GameObject* enemy = level.scene->CreateObject("Enemy", nullptr);
            enemy->GetTransform().SetPosition({6.0f + 2.0f * e, 3.0f, 4.0f + 2.0f * e});
            BuildHumanoid(*level.scene, &enemy->GetTransform());
            ragdolls.push_back(enemy->AddComponent<AnimatedRagdoll>());
        }
        Break(*level.scene, "Target", {4.0f, 4.0f, 6.0f}, 0.8f, 8, moving);
        for (int c = 0; c < 12; ++c) {
            GameObject* coin = level.scene->CreateObject("Coin", nullptr);
            coin->GetTransform().SetPosition({4.0f + 0.1f * c, 4.5f, 6.0f});
            coin->AddComponent<BoxCollider>()->SetSize({0.2f, 0.04f, 0.2f});
            moving.push_back(coin->AddComponent<Rigidbody>());
        }
        for (AnimatedRagdoll* ragdoll : ragdolls) {
            ragdoll->FreeRagdoll(1.0f, 0.2f);
        }
        for (int i = 0; i < kSettlingCycles * kThrowCycle; ++i) {
            Step();
        }
    }
    Scene& GetScene() { return *level.scene; }
    PhysicsWorld& World() { return *level.world; }
    void Step() {
        if (step++ % kThrowCycle == 0) {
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
};

void BM_PhysicsStepBusiest(benchmark::State& state) {
    BusiestMoment busiest;
    long before = AllocationCounter::Count();
    for (auto _ : state) {
        busiest.Step();
    }
    CountAllocationsPerStep(state, before);
    state.counters["bodies"] = static_cast<double>(busiest.World().BodyCount());
}
BENCHMARK(BM_PhysicsStepBusiest)->Iterations(50 * kThrowCycle)->Unit(benchmark::kMicrosecond);

// 3,000 boxes over a floor, in a 15 x 20 x 10 lattice, thrown up every cycle so all stay awake.
// The boxes land on one another ever more untidily, and a cycle costs more with each one (from
// about 6 to 30 ms a step over the first ten): the yardstick is the first cycle of a lattice built
// afresh, the same work every time.
struct BoxLattice {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("Calibration");
    PhysicsWorld* world = nullptr;
    std::vector<Rigidbody*> boxes;
    int step = 0;

    BoxLattice() {
        Scene::SetActive(scene.get());
        world = &PhysicsWorld::Of(*scene);
        GameObject* floor = scene->CreateObject("Floor");
        floor->GetTransform().SetLocalScale({100.0f, 1.0f, 100.0f});
        floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<BoxCollider>();
        for (int x = 0; x < 15; ++x) {
            for (int z = 0; z < 20; ++z) {
                for (int y = 0; y < 10; ++y) {
                    GameObject* box = scene->CreateObject("Box");
                    box->GetTransform().SetPosition(
                        {1.2f * x - 9.0f, 0.6f + 1.2f * y, 1.2f * z - 12.0f});
                    box->AddComponent<BoxCollider>();
                    boxes.push_back(box->AddComponent<Rigidbody>());
                }
            }
        }
        for (int i = 0; i < 30; ++i) {
            world->Step();
        }
    }
    ~BoxLattice() { Scene::SetActive(nullptr); }
    Scene& GetScene() { return *scene; }
    PhysicsWorld& World() { return *world; }
    void Step() {
        if (step++ % kThrowCycle == 0) {
            for (Rigidbody* box : boxes) {
                box->SetVelocity({0.0f, 3.0f, 0.0f});
            }
        }
        world->Step();
    }
};

double ThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The mean CPU time of a step over one whole throw cycle of `world`.
template <typename World>
double TimeOneCycle(World& world) {
    Scene::SetActive(&world.GetScene());
    const double start = ThreadCpuMicroseconds();
    for (int i = 0; i < kThrowCycle; ++i) {
        world.Step();
    }
    return (ThreadCpuMicroseconds() - start) / kThrowCycle;
}

void BM_PhysicsBusiestAgainstYardstick(benchmark::State& state) {
    BusiestMoment busiest;
    std::vector<double> busiestUs;
    std::vector<double> boxesUs;
    std::vector<double> ratios;
    for (auto _ : state) {
        busiestUs.push_back(TimeOneCycle(busiest));
        BoxLattice boxes;
        boxesUs.push_back(TimeOneCycle(boxes));
        ratios.push_back(busiestUs.back() / boxesUs.back());
    }
    const Spread busiestStep = Spread::Of(busiestUs);
    const Spread boxStep = Spread::Of(boxesUs);
    const Spread ratio = Spread::Of(ratios);
    state.counters["busiestUs"] = busiestStep.median;
    state.counters["yardstickUs"] = boxStep.median;
    state.counters["ratio"] = ratio.median;
    std::printf(
        "alternated over %zu throw cycles of each: busiest step %.1f us (%.1f-%.1f), 3,000-box "
        "step %.0f us (%.0f-%.0f); busiest / 3,000-box: %.4fx (%.4f-%.4f, goal: under 0.08x)\n",
        ratios.size(), busiestStep.median, busiestStep.least, busiestStep.most, boxStep.median,
        boxStep.least, boxStep.most, ratio.median, ratio.least, ratio.most);
}
BENCHMARK(BM_PhysicsBusiestAgainstYardstick)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::ConsoleReporter reporter;
    return RunBenchmarks(argc, argv, reporter);
}
