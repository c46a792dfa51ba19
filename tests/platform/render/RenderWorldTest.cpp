// The draw lists: renderers, lights, cameras, particle systems and outlines are listed exactly
// while they are enabled on an active object, whatever turned them on or off and when.
#include <algorithm>

#include "RenderFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"

namespace {

using RenderWorldTest = SceneFixture;

template <class T>
bool Listed(const std::vector<T*>& list, const T* item) {
    return std::count(list.begin(), list.end(), item) == 1;
}

// The scene's lists; every case enables something before it asks, which makes them.
const RenderWorld& World(const Scene& scene) {
    return *RenderWorld::Of(scene);
}

TEST_F(RenderWorldTest, EveryDrawnKindJoinsWhenEnabledAndLeavesWhenDisabled) {
    GameObject* object = Make("Thing");
    auto* renderer = object->AddComponent<MeshRenderer>();
    auto* light = object->AddComponent<Light>();
    auto* camera = object->AddComponent<Camera>();
    auto* particles = object->AddComponent<ParticleSystem>();
    auto* outline = object->AddComponent<Outline>();
    const auto all = [&](bool listed) {
        const RenderWorld& w = World(*scene);
        EXPECT_EQ(Listed(w.Renderers(), renderer), listed);
        EXPECT_EQ(Listed(w.Lights(), light), listed);
        EXPECT_EQ(Listed(w.Cameras(), camera), listed);
        EXPECT_EQ(Listed(w.ParticleSystems(), particles), listed);
        EXPECT_EQ(Listed(w.Outlines(), outline), listed);
    };
    all(true);
    for (Component* c :
         std::initializer_list<Component*>{renderer, light, camera, particles, outline}) {
        c->SetEnabled(false);
    }
    all(false);
    for (Component* c :
         std::initializer_list<Component*>{renderer, light, camera, particles, outline}) {
        c->SetEnabled(true);
    }
    all(true);
    object->SetActive(false);
    all(false);
    object->SetActive(true);
    all(true);
}

TEST_F(RenderWorldTest, DeactivatingAParentTakesTheWholeTreeOut) {
    GameObject* parent = Make("Staircase");
    std::vector<MeshRenderer*> steps;
    for (int i = 0; i < 5; ++i) {
        steps.push_back(Make("Step", &parent->GetTransform())->AddComponent<MeshRenderer>());
    }
    auto* other = Make("Other")->AddComponent<MeshRenderer>();
    parent->SetActive(false);
    EXPECT_EQ(World(*scene).Renderers().size(), 1u);
    EXPECT_TRUE(Listed(World(*scene).Renderers(), other));
    // One step switched off while hidden stays out when the tree comes back.
    steps[2]->SetEnabled(false);
    parent->SetActive(true);
    EXPECT_EQ(World(*scene).Renderers().size(), 5u);
    EXPECT_FALSE(Listed(World(*scene).Renderers(), steps[2]));
}

TEST_F(RenderWorldTest, DestroyedRenderersLeaveAndTheOthersStay) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(Make("Block"));
        objects.back()->AddComponent<MeshRenderer>();
    }
    scene->Destroy(objects[1]);
    scene->DestroyImmediate(objects[4]->GetComponent<MeshRenderer>());
    // A deferred destroy keeps drawing until the frame ends.
    EXPECT_EQ(World(*scene).Renderers().size(), 5u);
    Step();
    const auto& listed = World(*scene).Renderers();
    ASSERT_EQ(listed.size(), 4u);
    for (int i : {0, 2, 3, 5}) {
        EXPECT_TRUE(Listed(listed, objects[i]->GetComponent<MeshRenderer>())) << i;
    }
    // The slots stay right after removals: every one can still leave.
    for (int i : {5, 0, 3, 2}) {
        objects[i]->SetActive(false);
    }
    EXPECT_TRUE(World(*scene).Renderers().empty());
}

TEST_F(RenderWorldTest, MainCameraAndLightComeInHierarchyOrder) {
    GameObject* first = Make("First");
    GameObject* second = Make("Second");
    GameObject* nested = Make("Nested", &first->GetTransform());
    // Enabled in reverse order, so the lists hold them the other way round.
    auto* late = second->AddComponent<Camera>();
    auto* early = nested->AddComponent<Camera>();
    second->SetTag("MainCamera");
    nested->SetTag("MainCamera");
    EXPECT_EQ(Camera::MainOf(*scene), early);
    early->SetEnabled(false);
    EXPECT_EQ(Camera::MainOf(*scene), late);
    auto* secondSun = second->AddComponent<Light>();
    auto* firstSun = first->AddComponent<Light>();
    EXPECT_EQ(World(*scene).MainLight(), firstSun);
    first->SetActive(false);
    EXPECT_EQ(World(*scene).MainLight(), secondSun);
}

// Turns an inactive object on from inside a frame's Update.
class ShowLater : public Component {
    STAIRBLADE_COMPONENT(ShowLater)
  public:
    Ref<GameObject> target;
    void Update(float) override {
        if (target) {
            target->SetActive(true);
        }
    }
};

using RenderWorldDrawTest = RenderFixture;

TEST_F(RenderWorldDrawTest, AnObjectShownDuringAFrameIsDrawnThatFrame) {
    GameObject* camera = Make("Camera");
    camera->SetTag("MainCamera");
    const Color sky = camera->AddComponent<Camera>()->backgroundColor;
    camera->GetTransform().SetPosition({0, 0, -5});
    GameObject* block = Make("Block");
    block->SetActive(false);
    auto* renderer = block->AddComponent<MeshRenderer>();
    renderer->mesh = {"Box", Mesh::Box()};
    Make("Switch")->AddComponent<ShowLater>()->target = block;
    Draw();
    EXPECT_EQ(OffscreenGl::renderer->LastStats().instances, 0);
    Step();
    Draw();
    EXPECT_EQ(OffscreenGl::renderer->LastStats().instances, 1);
    EXPECT_FALSE(Near(PixelAtViewport(0.5f, 0.5f), Bytes(sky)));
    scene->Destroy(block);
    Step();
    Draw();
    EXPECT_EQ(OffscreenGl::renderer->LastStats().instances, 0);
}

// Blocks placed across the edges of the view: any that reaches into it is drawn, only those
// wholly outside are skipped.
TEST_F(RenderWorldDrawTest, CullingSkipsOnlyWhatIsWhollyOutOfView) {
    GameObject* camera = Make("Camera");
    camera->SetTag("MainCamera");
    auto* lens = camera->AddComponent<Camera>();
    camera->GetTransform().SetPosition({0, 0, -10});
    camera->GetTransform().SetEulerAngles({0, 20, 0});
    const Asset<Mesh> box{"Box", Mesh::Box()};
    auto material = std::make_shared<Material>();
    material->color = Color::White();
    material->unlit = true;
    struct Case {
        glm::vec3 viewport;  // where the block's centre sits in the view
        float offset;        // how far past the edge, in block sizes, along x or y
        bool drawn;
    };
    // The blocks are 1 across; a centre 0.45 past an edge leaves a sliver in view.
    const Case cases[] = {{{0, 0.5f, 10}, -0.45f, true},  {{1, 0.5f, 10}, 0.45f, true},
                          {{0, 0.5f, 10}, -1.5f, false},  {{1, 0.5f, 10}, 1.5f, false},
                          {{0.5f, 1, 10}, 0.45f, true},   {{0.5f, 0, 10}, -1.5f, false},
                          {{0.5f, 0.5f, -3}, 0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.viewport.x << ", " << c.viewport.y << " past by " << c.offset);
        GameObject* block = Make("Block");
        auto* renderer = block->AddComponent<MeshRenderer>();
        renderer->mesh = box;
        renderer->sharedMaterial = {"White", material};
        const bool alongX = c.viewport.x == 0.0f || c.viewport.x == 1.0f;
        const glm::vec3 edge = lens->ViewportToWorldPoint(c.viewport);
        const glm::vec3 across = alongX ? camera->GetTransform().Right() : glm::vec3(0, 1, 0);
        block->GetTransform().SetPosition(edge + across * c.offset);
        block->GetTransform().SetRotation(camera->GetTransform().Rotation());
        Draw();
        EXPECT_EQ(renderer->GetScene().FindSystem<RenderWorld>()->Renderers().size(), 1u);
        EXPECT_EQ(OffscreenGl::renderer->LastStats().instances, c.drawn ? 1 : 0);
        EXPECT_EQ(OffscreenGl::renderer->LastStats().culled, c.drawn ? 0 : 1);
        if (c.drawn) {
            // The sliver really shows: some pixel along that edge is the block's white.
            bool white = false;
            for (int i = 0; i < (alongX ? kHeight : kWidth) && !white; ++i) {
                const int x = alongX ? (c.viewport.x == 0.0f ? 0 : kWidth - 1) : i;
                const int y = alongX ? i : (c.viewport.y == 0.0f ? 0 : kHeight - 1);
                white = Near(PixelAt(x, y), {255, 255, 255, 255});
            }
            EXPECT_TRUE(white);
        }
        scene->DestroyImmediate(block);
    }
}

}  // namespace
