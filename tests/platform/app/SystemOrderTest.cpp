// The frame's systems run in a fixed order whatever order a scene file names their objects in:
// a button's press is handled before the physics step of the same frame.
#include <string>

#include <gtest/gtest.h>

#include "platform/app/PlatformModule.h"
#include "platform/core/Core.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/io/SceneFile.h"

namespace {

// A button's handler: notes how far the falling box had got when the press arrived.
class FallWatcher : public Component {
    STAIRBLADE_COMPONENT(FallWatcher)
  public:
    // Stays 0 until the handler runs, so a press that never arrives can't pass for the box's
    // height, which starts at 10.
    float heightSeen = 0.0f;
    void OnPress() { heightSeen = GetScene().Find("Box")->GetTransform().Position().y; }
    static void RegisterMethods(ComponentType& type) {
        type.Method("OnPress", &FallWatcher::OnPress);
    }
};

// The anchors stretch the button over its whole parent, so a pointer at the middle of the screen
// lands on it.
const std::string kCanvas = R"({"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [{"name": "Button", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
    {"type": "Image"}, {"type": "Button", "onClick": "FallWatcher.OnPress"}]}]})";
const std::string kBox = R"({"name": "Box", "transform": {"position": [0, 10, 0]},
  "components": [{"type": "Rigidbody", "mass": 1}, {"type": "BoxCollider"}]})";
const std::string kWatcher = R"({"name": "Watcher", "components": [{"type": "FallWatcher"}]})";

// The parameter is true when the canvas comes before the box in the scene text; the watcher comes
// last either way.
class SystemOrderTest : public ::testing::TestWithParam<bool> {
  protected:
    // The component types must be registered before the test parses a scene that names them.
    void SetUp() override {
        EngineContext::Reset();
        RegisterPlatformComponents();
        ComponentRegistry::Register<FallWatcher>();
        Input::SetScreenSize({720.0f, 1280.0f});
    }
    // The scene is destroyed before the context it ran in is reset.
    void TearDown() override {
        scene.reset();
        EngineContext::Reset();
    }
    // Input is set before the tick so that this same frame sees it; the fixed 1/60 s keeps the
    // fall independent of the machine's speed.
    void Step(const InputState& input) {
        Input::SetState(input);
        Time::BeginFrame(1.0f / 60.0f);
        scene->Tick(Time::DeltaTime());
    }

    std::unique_ptr<Scene> scene;
};

TEST_P(SystemOrderTest, ThePressIsHandledBeforeTheFramesPhysicsStep) {
    const bool canvasFirst = GetParam();
    const std::string objects = canvasFirst ? kCanvas + "," + kBox : kBox + "," + kCanvas;
    std::string error;
    scene = SceneFile::Parse(R"({"objects": [)" + objects + "," + kWatcher + "]}", "order.json",
                             "Order", error);
    ASSERT_NE(scene, nullptr) << error;
    Scene::SetActive(scene.get());
    scene->ResumeLifecycle();
    Transform& box = scene->Find("Box")->GetTransform();

    // Lets the box gather speed, so that its height differs from one frame to the next.
    for (int frame = 0; frame < 10; ++frame) {
        Step({});
    }
    InputState press;
    press.pointerPressed = press.pointerDown = true;
    press.pointerPosition = {360.0f, 640.0f};
    Step(press);
    // Taken after the press frame's physics step, so it is also the height at which the release
    // frame begins.
    const float heightBeforeRelease = box.Position().y;
    InputState release;
    // The click completes on release, at the same point, so the handler is expected to run in this
    // second frame.
    release.pointerReleased = true;
    release.pointerPosition = press.pointerPosition;
    Step(release);

    // Without movement in the release frame, the check below would hold in either order.
    ASSERT_LT(box.Position().y, heightBeforeRelease) << "the box is falling";
    // Exact equality is meant: had physics stepped first, the handler would have seen the lower
    // height.
    EXPECT_EQ(scene->Find("Watcher")->GetComponent<FallWatcher>()->heightSeen, heightBeforeRelease);
}

INSTANTIATE_TEST_SUITE_P(BothFileOrders, SystemOrderTest, ::testing::Values(true, false),
                         [](const auto& info) {
                             return std::string(info.param ? "CanvasFirst" : "BoxFirst");
                         });

}  // namespace
