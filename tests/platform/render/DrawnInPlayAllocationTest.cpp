// What drawing costs as play shows things and changes meshes after the scene's first frame: the
// meshes of everything the scene holds are uploaded after that frame and kept however long they
// wait, the draw lists have room for all of it, and a mesh changed in play is uploaded again in
// room the renderer keeps. Counted with the program's counting operator new around the drawing
// alone; the driver's own uploads go through malloc and are not counted.
#include <memory>

#include "RenderFixture.h"
#include "platform/geometry/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "support/AllocationCount.h"

namespace {

const Color kSky{0.2f, 0.4f, 0.8f, 1.0f};
// Past twice the frames an undrawn mesh's copy is kept for, whatever frame the renderer is at.
constexpr int kLongWait = 901;

class DrawnInPlayAllocationTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        MakeMainCamera(kSky)->fieldOfView = 60.0f;
        // Every kind of drawing shown from the start, so that each program is built by the
        // first frame: flat and smooth meshes, and a rim.
        AddRenderer("Block", nullptr, {0.0f, -2.0f, 8.0f}, Mesh::Box());
        AddRenderer("Ball", nullptr, {1.5f, -2.0f, 8.0f}, Mesh::Sphere(0.4f))
            ->GetGameObject()
            .AddComponent<Outline>();
    }
    MeshRenderer* AddRenderer(const char* name, Transform* parent, glm::vec3 position,
                              std::shared_ptr<Mesh> mesh) {
        GameObject* object = Make(name, parent);
        object->GetTransform().SetPosition(position);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = {name, std::move(mesh)};
        return renderer;
    }
    // The scene's first frame, and a few drawn after it: the driver builds what it needs for
    // the kinds of drawing shown (its own work, which the count cannot tell apart).
    void StartDrawing() {
        Step();
        for (int i = 0; i < 3; ++i) {
            Draw();
        }
    }
    // Allocations made by drawing `frames` frames, and the pixels of the last.
    long AllocationsDrawing(int frames) {
        const long before = AllocationCounter::Count();
        for (int i = 0; i < frames; ++i) {
            renderer->Render(*scene, kWidth, kHeight);
        }
        const long made = AllocationCounter::Count() - before;
        pixels = renderer->ReadPixels(kWidth, kHeight);
        return made;
    }
};

TEST_F(DrawnInPlayAllocationTest, WhatIsHiddenAtTheStartIsDrawnInPlayWithoutTakingMemory) {
    GameObject* hidden = Make("Hidden");
    hidden->SetActive(false);  // never drawn before play, each part with a mesh of its own
    for (int i = 0; i < 12; ++i) {
        const glm::vec3 at(static_cast<float>(i % 4) - 1.5f, static_cast<float>(i / 4), 8.0f);
        AddRenderer("Part", &hidden->GetTransform(), at, Mesh::Sphere(0.4f));
    }
    hidden->AddComponent<Outline>();
    auto* sparks = Make("Sparks", &hidden->GetTransform())->AddComponent<ParticleSystem>();
    sparks->burstCount = sparks->maxParticles = 40;
    sparks->fadeOut = false;  // opaque, as the blocks are
    StartDrawing();
    ASSERT_EQ(AllocationsDrawing(kLongWait), 0);
    hidden->SetActive(true);
    Step(2);
    EXPECT_EQ(AllocationsDrawing(3), 0);
    EXPECT_EQ(renderer->LastStats().instances, 2 + 1 + 12 + 12 + 40);  // rims and sparks too
    EXPECT_NE(PixelAtViewport(0.42f, 0.5f), Bytes(kSky)) << "the parts are drawn";
}

TEST_F(DrawnInPlayAllocationTest, AMeshChangedInPlayIsUploadedAgainInKeptRoom) {
    const std::shared_ptr<Mesh> grown = Mesh::Box(glm::vec3(4.0f));
    MeshRenderer* piece = AddRenderer("Piece", nullptr, {0.0f, 2.0f, 8.0f}, Mesh::Box());
    StartDrawing();
    const glm::ivec4 beside = PixelAtViewport(0.5f, 0.6f);
    ASSERT_EQ(beside, Bytes(kSky));
    Mesh& mesh = *piece->mesh.ptr;
    mesh.positions = grown->positions;  // as a break rewrites its pieces: no larger than before
    mesh.revision += 1;
    EXPECT_EQ(AllocationsDrawing(1), 0);
    EXPECT_NE(PixelAtViewport(0.5f, 0.6f), beside) << "the grown mesh is drawn";
}

}  // namespace
