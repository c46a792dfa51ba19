// What the drawing keeps from one frame to the next (each renderer's bounds and matrix, the last
// frame's order) never shows a stale frame: whatever changed since shows on the next one.
#include <functional>
#include <memory>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace {

std::shared_ptr<Material> Unlit(const Color& color) {
    auto material = std::make_shared<Material>();
    material->name = "Unlit";
    material->color = color;
    material->unlit = true;
    return material;
}

class KeptDrawDataTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        camera = MakeMainCamera(Color::Black());
        camera->GetTransform().SetPosition({0, 0, -10});
    }
    // A unit block under its own staircase object, its centre `offset` block sizes right of the
    // view's right edge at 10 along the view (negative: inside).
    MeshRenderer* AddBlockPastRightEdge(float offset, const Color& color) {
        staircase = &Make("Staircase")->GetTransform();
        GameObject* block = Make("Step", staircase);
        auto* renderer = block->AddComponent<MeshRenderer>();
        renderer->mesh = {"Box", Mesh::Box()};
        renderer->sharedMaterial = {"Unlit", Unlit(color)};
        block->GetTransform().SetPosition(camera->ViewportToWorldPoint({1, 0.5f, 10}) +
                                          glm::vec3(offset, 0, 0));
        return renderer;
    }
    // The drawn pixel where `renderer`'s object centre shows.
    glm::ivec4 PixelOf(const MeshRenderer& renderer) const {
        const glm::vec3 at = camera->WorldToViewportPoint(renderer.GetTransform().Position());
        return PixelAtViewport(at.x, at.y);
    }
    const GlRenderer::Stats& Stats() const { return renderer->LastStats(); }

    Camera* camera = nullptr;
    Transform* staircase = nullptr;
};

// A block 1.5 past the edge is wholly out of view and culled once measured; each change below
// brings some of it into view, which the next frame must see although nothing else changed.
TEST_F(KeptDrawDataTest, AChangeThatBringsARendererIntoViewShowsOnTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void(MeshRenderer&, Transform& staircase)> change;
    };
    const Case cases[] = {
        {"the block moves",
         [](MeshRenderer& r, Transform&) {
             r.GetTransform().Translate({-1.0f, 0, 0});
         }},
        {"its staircase moves",
         [](MeshRenderer&, Transform& s) {
             s.Translate({-1.0f, 0, 0});
         }},
        {"it grows",
         [](MeshRenderer& r, Transform&) {
             r.GetTransform().SetLocalScale({4, 4, 4});
         }},
        {"it takes a bigger mesh",
         [](MeshRenderer& r, Transform&) {
             r.mesh = {"Big box", Mesh::Box(glm::vec3(4.0f))};
         }},
        {"its mesh is made bigger in place",
         [](MeshRenderer& r, Transform&) {
             for (glm::vec3& p : r.mesh->positions) {
                 p *= 4.0f;
             }
             r.mesh->revision += 1;
         }},
        {"its staircase takes it under a parent that is in view",
         [](MeshRenderer&, Transform& s) {
             Transform& parent =
                 s.GetGameObject().GetScene().CreateObject("Stairs")->GetTransform();
             parent.SetPosition({-1.0f, 0, 0});
             s.SetParent(&parent, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshRenderer* block = AddBlockPastRightEdge(1.5f, Color::White());
        Draw();
        Draw();
        ASSERT_EQ(Stats().instances, 0);
        ASSERT_EQ(Stats().culled, 1);
        c.change(*block, *staircase);
        Draw();
        EXPECT_EQ(Stats().instances, 1);
        EXPECT_EQ(Stats().culled, 0);
        scene->DestroyImmediate(&staircase->Root().GetGameObject());
    }
}

TEST_F(KeptDrawDataTest, ARendererThatLeavesTheViewIsCulledOnTheNextFrame) {
    MeshRenderer* block = AddBlockPastRightEdge(-2.0f, Color::White());
    Draw();
    ASSERT_EQ(Stats().instances, 1);
    staircase->Translate({3.5f, 0, 0});
    Draw();
    EXPECT_EQ(Stats().instances, 0);
    EXPECT_EQ(Stats().culled, 1);
    block->GetTransform().Translate({-3.5f, 0, 0});
    Draw();
    EXPECT_EQ(Stats().instances, 1);
}

// Colours and materials are read every frame, never kept from the frame that measured bounds.
TEST_F(KeptDrawDataTest, AColourOrMaterialChangedBetweenFramesShowsOnTheNextOne) {
    MeshRenderer* own = AddBlockPastRightEdge(-3.0f, {1, 0, 0, 1});
    MeshRenderer* shared = AddBlockPastRightEdge(-5.0f, {0, 1, 0, 1});
    Draw();
    ASSERT_EQ(PixelOf(*own), glm::ivec4(255, 0, 0, 255));
    ASSERT_EQ(PixelOf(*shared), glm::ivec4(0, 255, 0, 255));
    own->SetColor("_Color", {0, 0, 1, 1});
    shared->sharedMaterial->color = {1, 1, 0, 1};
    Draw();
    EXPECT_EQ(PixelOf(*own), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(PixelOf(*shared), glm::ivec4(255, 255, 0, 255));
    shared->SetSharedMaterial({"Grey", Unlit({0.5f, 0.5f, 0.5f, 1})});
    own->visible = false;
    Draw();
    EXPECT_EQ(PixelOf(*shared), glm::ivec4(128, 128, 128, 255));
    EXPECT_EQ(PixelOf(*own), glm::ivec4(0, 0, 0, 255));
    EXPECT_EQ(Stats().instances, 1);
}

// Each frame sorts from the last one's order. Under a camera that drifts, one that turns right
// round (the order reverses) and blocks that come and go between frames, every block in view is
// drawn exactly once, in its own colour.
TEST_F(KeptDrawDataTest, TheOrderKeptFromLastFrameNeverLosesOrRepeatsABlock) {
    const Asset<Mesh> cube{"Box", Mesh::Box()};
    std::vector<MeshRenderer*> blocks;
    int made = 0;
    const auto add = [&](glm::vec2 at) {
        GameObject* object = Make("Step");
        object->GetTransform().SetPosition({at.x, at.y, static_cast<float>(made % 7) * 0.1f});
        object->GetTransform().SetLocalScale(glm::vec3(0.5f));
        auto* block = object->AddComponent<MeshRenderer>();
        block->mesh = cube;
        block->sharedMaterial = {"Unlit", Unlit(Color::White())};
        // Colours a byte apart in red and blue tell every block from every other.
        block->SetColor("_Color", {static_cast<float>(made % 16) / 15.0f, 0.2f,
                                   static_cast<float>(made / 16) / 15.0f, 1.0f});
        blocks.push_back(block);
        ++made;
    };
    for (int i = 0; i < 96; ++i) {
        add({(static_cast<float>(i % 12) - 5.5f) * 0.8f, static_cast<float>(i / 12) - 3.5f});
    }
    Transform& eye = camera->GetTransform();
    eye.SetPosition({0, 0, -20});
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        if (frame == 3) {
            // Round to the other side: the nearest blocks are now the farthest.
            eye.SetPosition({0, 0, 20});
            eye.SetEulerAngles({0, 180, 0});
        } else {
            eye.Translate({0.05f, 0.03f, 0.1f * (frame == 4 ? -1.0f : 1.0f)});
        }
        if (frame == 2 || frame == 5) {
            // Some go (one of them the last listed, which moves another into its slot) and
            // new ones come in their places.
            for (int k : {40, 95, 7}) {
                if (static_cast<size_t>(k) < blocks.size() && blocks[k] != nullptr) {
                    const glm::vec3 at = blocks[k]->GetTransform().Position();
                    scene->DestroyImmediate(&blocks[k]->GetGameObject());
                    blocks[k] = nullptr;
                    add({at.x, at.y});
                }
            }
        }
        Draw();
        int shown = 0;
        for (const MeshRenderer* block : blocks) {
            if (block == nullptr) {
                continue;
            }
            ++shown;
            EXPECT_TRUE(Near(PixelOf(*block), Bytes(block->GetColor("_Color"))))
                << testing::PrintToString(PixelOf(*block)) << " at "
                << block->GetTransform().Position().x << ", " << block->GetTransform().Position().y;
        }
        EXPECT_EQ(Stats().instances, shown);
        EXPECT_EQ(Stats().culled, 0);
    }
}

}  // namespace
