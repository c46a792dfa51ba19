// Counts heap allocations while tweens advance: a steady frame must make none.
#include <glm/vec3.hpp>

#include "platform/core/Ref.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"
#include "support/AllocationCounter.h"
#include "support/SceneFixture.h"

namespace {

class Dial : public Component {
    STAIRBLADE_COMPONENT(Dial)
  public:
    float fill = 0.0f;
};

using TweenAllocationTest = SceneFixture;

TEST_F(TweenAllocationTest, AdvancingRunningTweensAllocatesNothing) {
    TweenSystem& system = scene->GetSystem<TweenSystem>();
    for (int i = 0; i < 50; ++i) {
        Transform& t = Make("T")->GetTransform();
        auto* dial = t.GetGameObject().AddComponent<Dial>();
        Tweens::Move(t, {1, 2, 3}, 0.3f).SetLoops(-1, LoopType::YOYO);
        Tweens::Jump(t, {1, 0, 0}, 2.0f, 2, 0.5f).SetLoops(-1, LoopType::INCREMENTAL);
        Tweens::Rotate(t, {0, 0, 170}, 0.4f).SetLoops(-1, LoopType::INCREMENTAL);
        // The delay of 0.1 s runs out about six frames in, so this tween's start falls inside the
        // counted frames.
        Tweens::ScaleY(t, 2.0f, 0.2f).SetLoops(-1).SetDelay(0.1f);
        Tweens::To(
            *dial, [dial] { return dial->fill; }, [dial](float f) { dial->fill = f; }, 1.0f, 0.25f)
            .SetLoops(-1, LoopType::YOYO);
    }
    // A paused one, and one killed, so that compaction runs too.
    Tweens::MoveX(Make("Paused")->GetTransform(), 1.0f, 1.0f).Pause();
    Tween killed = Tweens::MoveX(Make("Killed")->GetTransform(), 1.0f, 1.0f);
    // One frame runs before the count begins, so anything allocated on the first advance is left
    // out. The kill comes after it, which leaves the removal to the counted frames.
    system.AfterRoutines(1.0f / 60.0f);
    killed.Kill();

    const long before = AllocationCounter::Count();
    // Two seconds, so even the 0.5 s jumps turn over several loops while counted.
    for (int frame = 0; frame < 120; ++frame) {
        system.AfterRoutines(1.0f / 60.0f);
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    // 50 objects with five endless tweens make 250, and the paused one still counts; the killed
    // one doesn't.
    EXPECT_EQ(system.ActiveCount(), 251u);
}

// Starting tweens once the scene's tween system has its slots: a value tween whose getter and
// setter capture more than a pointer (a handle and a scale, as the game's camera punch does), a
// completion capturing as much, and a tween of a transform, in slots that earlier tweens have
// left.
TEST_F(TweenAllocationTest, StartingTweensInPlayAllocatesNothing) {
    TweenSystem& system = scene->GetSystem<TweenSystem>();
    Transform& t = Make("T")->GetTransform();
    auto* dial = t.GetGameObject().AddComponent<Dial>();
    Ref<Dial> held(dial);
    const float scale = 2.0f;
    int completed = 0;
    auto start = [&] {
        Tweens::To(
            *dial, [held, scale] { return held ? held->fill * scale : 0.0f; },
            [held, scale](float f) {
                if (held) {
                    held->fill = f / scale;
                }
            },
            1.0f, 0.1f)
            .OnComplete([held, &completed] { completed += held ? 1 : 0; });
        Tweens::To(
            *dial, [held] { return glm::vec3(held->fill); },
            [held](const glm::vec3& v) { held->fill = v.x; }, glm::vec3(0.5f), 0.1f);
        Tweens::Move(t, {1, 2, 3}, 0.1f);
    };
    start();
    for (int frame = 0; frame < 10; ++frame) {
        system.AfterRoutines(1.0f / 60.0f);
    }

    const long before = AllocationCounter::Count();
    for (int round = 0; round < 20; ++round) {
        start();
        for (int frame = 0; frame < 10; ++frame) {
            system.AfterRoutines(1.0f / 60.0f);
        }
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    EXPECT_EQ(completed, 21);
    EXPECT_FLOAT_EQ(dial->fill, 0.5f);
}

// Up to the slots kept from the start, a scene's first tweens take none from the heap either.
TEST_F(TweenAllocationTest, TheFirstTweensUseTheSlotsKeptFromTheStart) {
    scene->GetSystem<TweenSystem>();
    Transform& t = Make("T")->GetTransform();
    const long before = AllocationCounter::Count();
    for (size_t i = 0; i < TweenSystem::kReservedTweens; ++i) {
        Tweens::MoveX(t, static_cast<float>(i), 1.0f);
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
}

}  // namespace
