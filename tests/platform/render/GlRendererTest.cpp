/*
 * Draws small scenes and compares the pixels read back with colours worked out by hand or from the
 * camera and fog maths. Each test places objects through the fixture, calls Draw(), then samples
 * points that are found by projecting world positions through the same camera. A change to the
 * scene shows up in the samples after another Draw(), which is why several tests draw twice. Exact
 * colours are expected where a surface is unlit and opaque; shading, fog and blending get a small
 * tolerance for rounding.
 */
#include <stb_image.h>

#include <cstdio>
#include <filesystem>

#include "RenderFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"

namespace {
const Color kSky{0.2f, 0.4f, 0.8f, 1.0f};

// The defaults, unlit and opaque, make a surface show exactly its own colour, so tests can compare
// pixels without working out any light.
std::shared_ptr<Material> MakeMaterial(Color color, bool unlit = true, bool transparent = false) {
    auto material = std::make_shared<Material>();
    material->name = "test";
    material->color = color;
    material->unlit = unlit;
    material->transparent = transparent;
    return material;
}
}  // namespace

class GlRendererTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        camera = MakeMainCamera(kSky);
        // Fixed here because sample points and box sizes in the tests below are chosen for this
        // angle.
        camera->fieldOfView = 60.0f;
    }
    MeshRenderer* AddBox(const char* name, glm::vec3 position, std::shared_ptr<Material> material,
                         glm::vec3 scale = glm::vec3(1.0f)) {
        GameObject* object = Make(name);
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetLocalScale(scale);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = {"Box", Mesh::Box()};
        // Braces evaluate from left to right, so the name is read before the pointer is given
        // away.
        renderer->sharedMaterial = {material->name, std::move(material)};
        return renderer;
    }

    Camera* camera = nullptr;
};

TEST_F(GlRendererTest, EmptySceneShowsTheCameraBackground) {
    Draw();
    // Two opposite corners and the middle would reveal a clear that covers just part of the frame.
    for (auto [x, y] : {std::pair{0, 0}, {kWidth / 2, kHeight / 2}, {kWidth - 1, kHeight - 1}}) {
        EXPECT_EQ(PixelAt(x, y), Bytes(kSky)) << x << ", " << y;
    }
}

TEST_F(GlRendererTest, TheFrameReadsBackOpaqueWhateverAlphaTheSkyAndMaterialsCarry) {
    camera->backgroundColor = {0.2f, 0.4f, 0.8f, 0.0f};
    // The material is not marked transparent, so its alpha of 0.25 must neither let the sky
    // through nor reach the frame, where it would read as 64.
    AddBox("Box", {0, 0, 5}, MakeMaterial({1, 0, 0, 0.25f}));
    Draw();
    EXPECT_EQ(PixelAt(0, 0), glm::ivec4(51, 102, 204, 255));
    EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2), glm::ivec4(255, 0, 0, 255));
}

TEST_F(GlRendererTest, WithoutAMainCameraTheFrameIsBlack) {
    // The camera itself stays in the scene and just loses its tag, which is what the renderer
    // finds it by. Neither the sky nor the box may then appear.
    camera->GetGameObject().SetTag("Untagged");
    AddBox("Box", {0, 0, 5}, MakeMaterial({1, 0, 0, 1}));
    Draw();
    EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2), glm::ivec4(0, 0, 0, 255));
}

TEST_F(GlRendererTest, ABoxLandsWhereWorldToViewportSays) {
    // A turned camera and a box off to the upper right of its view.
    camera->GetTransform().SetPosition({1.0f, 2.0f, -3.0f});
    camera->GetTransform().SetEulerAngles({10.0f, 25.0f, 0.0f});
    // The point is chosen in the view, 70% across and 65% up at 12 along it, and turned into a
    // world position for the box.
    const glm::vec3 target = camera->ViewportToWorldPoint({0.7f, 0.65f, 12.0f});
    AddBox("Box", target, MakeMaterial({1, 0, 0, 1}), glm::vec3(0.6f));
    Draw();

    // Going back from world to view must return the starting numbers. This checks the camera's own
    // maths before the drawing is held against it.
    const glm::vec3 centre = camera->WorldToViewportPoint(target);
    EXPECT_NEAR(centre.x, 0.7f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.65f, 1e-4f);
    EXPECT_EQ(PixelAtViewport(centre.x, centre.y), glm::ivec4(255, 0, 0, 255));
    // The mirror point across the view's centre and a point just beside the box stay sky.
    EXPECT_EQ(PixelAtViewport(1.0f - centre.x, 1.0f - centre.y), Bytes(kSky));
    // The box is 0.6 wide, so no corner is more than about 0.52 from its centre. A point 1.2 to
    // the camera's right is clear of it however the view is turned.
    const glm::vec3 beside =
        camera->WorldToViewportPoint(target + camera->GetTransform().Right() * 1.2f);
    EXPECT_EQ(PixelAtViewport(beside.x, beside.y), Bytes(kSky));
}

TEST_F(GlRendererTest, FogTintsAFarBoxByItsDistance) {
    RenderSettings& look = RenderSettings::Of(*scene);
    look.fog = true;
    look.fogMode = FogMode::EXPONENTIAL_SQUARED;
    look.fogDensity = 0.02f;
    look.fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    // Both boxes fill the same part of the view; the far one's front face is 60 away.
    AddBox("Near", {-0.5f, 0.0f, 5.5f}, MakeMaterial({1, 0, 0, 1}), glm::vec3(1.0f));
    // Its front face spans x from 1 to 11 at depth 60, while the near box spans -1 to 0 at depth
    // 5, so they sit side by side and neither hides the other.
    AddBox("Far", {6.0f, 0.0f, 65.0f}, MakeMaterial({1, 0, 0, 1}), glm::vec3(10.0f));
    Draw();

    const glm::vec3 nearPoint = camera->WorldToViewportPoint({-0.5f, 0.0f, 5.0f});
    const glm::vec3 farPoint = camera->WorldToViewportPoint({6.0f, 0.0f, 60.0f});
    // Blends from the surface colour towards the fog colour by the fog factor. At a factor of 0.76
    // red falls from 255 to about 158.
    const auto expected = [&](float distance) {
        return Bytes(Color::Lerp({1, 0, 0, 1}, look.fogColor, look.FogFactor(distance)));
    };
    // The fog factor of the far box is about 0.76, of the near one about 0.01.
    const glm::vec3 farEye = glm::vec3(camera->WorldToCameraMatrix() * glm::vec4(6, 0, 60, 1));
    // Fog goes by the straight distance from the eye, not by depth: for 6 across and 60 ahead that
    // is about 60.3.
    EXPECT_TRUE(Near(PixelAtViewport(farPoint.x, farPoint.y), expected(glm::length(farEye)), 3))
        << testing::PrintToString(PixelAtViewport(farPoint.x, farPoint.y));
    // The point is really about 5.02 away, but at this density the difference is far below the
    // tolerance of 3.
    EXPECT_TRUE(Near(PixelAtViewport(nearPoint.x, nearPoint.y), expected(5.0f), 3));
    // Fog does not touch the background.
    EXPECT_EQ(PixelAt(2, 2), Bytes(kSky));

    // The other fog settings are left in place, so this shows that the switch alone turns fog off.
    look.fog = false;
    Draw();
    EXPECT_EQ(PixelAtViewport(farPoint.x, farPoint.y), glm::ivec4(255, 0, 0, 255));
}

// The expected colour comes from RenderSettings::FogFactor(), so the test holds the drawn fog to
// the same formula the settings use, including its limits.
TEST_F(GlRendererTest, EveryFogModeTintsByTheDistanceItsFormulaSays) {
    struct Case {
        FogMode mode;
        float density;
        float start;
        float end;
    };
    // A colour off the ends of the scale, so a fog past "none" or "full" would show.
    const Color surface{0.6f, 0.3f, 0.2f, 1.0f};
    AddBox("Far", {6.0f, 0.0f, 65.0f}, MakeMaterial(surface), glm::vec3(10.0f));
    const glm::vec3 farPoint = camera->WorldToViewportPoint({6.0f, 0.0f, 60.0f});
    const float distance =
        glm::length(glm::vec3(camera->WorldToCameraMatrix() * glm::vec4(6, 0, 60, 1)));
    RenderSettings& look = RenderSettings::Of(*scene);
    look.fog = true;
    look.fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    // At a distance of about 60.3, linear fog from 10 to 100 gives about 0.56. With start and end
    // both at 70 the point lies short of them and gets none. A negative density would push the
    // colour away from the fog if it were not held at zero.
    for (const Case& c : {Case{FogMode::LINEAR, 0.0f, 10.0f, 100.0f},
                          Case{FogMode::LINEAR, 0.0f, 70.0f, 70.0f},  // no span: all or nothing
                          Case{FogMode::EXPONENTIAL, 0.015f, 0.0f, 0.0f},
                          Case{FogMode::EXPONENTIAL, -0.015f, 0.0f, 0.0f},  // no fog at all
                          Case{FogMode::EXPONENTIAL_SQUARED, 0.01f, 0.0f, 0.0f}}) {
        look.fogMode = c.mode;
        look.fogDensity = c.density;
        look.fogStartDistance = c.start;
        look.fogEndDistance = c.end;
        Draw();
        const glm::ivec4 expected =
            Bytes(Color::Lerp(surface, look.fogColor, look.FogFactor(distance)));
        const glm::ivec4 seen = PixelAtViewport(farPoint.x, farPoint.y);
        EXPECT_TRUE(Near(seen, expected, 3))
            << EnumInfoOf(c.mode).NameOf(static_cast<int>(c.mode)) << " " << c.density << ": "
            << testing::PrintToString(seen) << " for " << testing::PrintToString(expected);
    }
}

TEST_F(GlRendererTest, LightFallsOnFacesTurnedToIt) {
    // Ambient light sets how dark a face turned away from the sun can get; the second half of the
    // test reads it directly.
    RenderSettings::Of(*scene).ambientLight = {0.3f, 0.3f, 0.3f, 1.0f};
    GameObject* sun = Make("Sun");
    sun->AddComponent<Light>();
    sun->GetTransform().SetEulerAngles({0.0f, 0.0f, 0.0f});  // shining along +z, into the view
    AddBox("Box", {0, 0, 6}, MakeMaterial({1.0f, 0.5f, 0.0f, 1.0f}, /*unlit=*/false));
    Draw();
    // The face towards the camera is turned to the light: its own colour.
    EXPECT_TRUE(Near(PixelAtViewport(0.5f, 0.5f), glm::ivec4(255, 128, 0, 255), 3))
        << testing::PrintToString(PixelAtViewport(0.5f, 0.5f));

    sun->GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});  // now from behind the box
    Draw();
    // The front face now gets ambient light alone: 0.3 of 255 is 77, and 0.3 of half of 255 is 38.
    EXPECT_TRUE(Near(PixelAtViewport(0.5f, 0.5f), glm::ivec4(77, 38, 0, 255), 3))
        << testing::PrintToString(PixelAtViewport(0.5f, 0.5f));
}

TEST_F(GlRendererTest, AMeshWithSmoothNormalsShadesAcrossItsFaces) {
    // A square facing the camera whose normals lean left on its left edge and right on its
    // right edge, lit from the left: the light fades across it instead of filling each of its
    // two triangles with one colour.
    RenderSettings::Of(*scene).ambientLight = {0.3f, 0.3f, 0.3f, 1.0f};
    GameObject* sun = Make("Sun");
    sun->AddComponent<Light>();
    sun->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // shining along +x
    auto square = Mesh::Primitive("Quad");
    for (size_t i = 0; i < square->positions.size(); ++i) {
        // Puts each corner on the left or right by the sign of its x. The left normals become
        // about (-0.71, 0, -0.71), half turned towards light that travels along +x, and the right
        // ones are half turned away.
        const float side = square->positions[i].x < 0.0f ? -1.0f : 1.0f;
        square->normals[i] = glm::normalize(glm::vec3(side, 0.0f, -1.0f));
    }
    MeshRenderer* shaded =
        AddBox("Square", {0, 0, 5}, MakeMaterial({1, 1, 1, 1}, false), glm::vec3(3.0f, 3.0f, 1.0f));
    // Replaces the box mesh that AddBox() set, while its material and scale stay.
    shaded->mesh = {"SmoothQuad", square};
    Draw();
    const int left = PixelAtViewport(0.25f, 0.5f).r;
    const int middle = PixelAtViewport(0.5f, 0.5f).r;
    const int right = PixelAtViewport(0.75f, 0.5f).r;
    // Two flat triangles could give at most two colours, so two of the three samples would be
    // equal and one of these checks would fail. The margin of 15 keeps rounding from passing for a
    // fade.
    EXPECT_GT(left, middle + 15) << left << " " << middle << " " << right;
    EXPECT_GT(middle, right + 15) << left << " " << middle << " " << right;
}

TEST_F(GlRendererTest, HundredsOfBlocksDrawInOneCallWithTheirOwnColours) {
    // One shared mesh and material, as steps loaded from one template have; each step then
    // takes its own colour.
    auto shared = MakeMaterial({1, 1, 1, 1});
    Asset<Mesh> cube{"Box", Mesh::Box()};
    camera->GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
    std::vector<MeshRenderer*> blocks;
    // Fills 15 columns and 20 rows, centred on the view. Blocks half a unit wide stand 0.9 apart,
    // so each shows on its own.
    for (int i = 0; i < 300; ++i) {
        const float x = static_cast<float>(i % 15) - 7.0f;
        const float y = static_cast<float>(i / 15) - 9.5f;
        MeshRenderer* block = AddBox("Step", {x * 0.9f, y * 0.9f, 0.0f}, shared, glm::vec3(0.5f));
        // Gives all the blocks the very same mesh asset, since drawing them in one call depends on
        // what they share.
        block->mesh = cube;
        // Red follows the column and blue the row. Block 21 is in column 6 of row 1, so it gets
        // 6/14 red and 1/19 blue.
        block->SetColor("_Color", {static_cast<float>(i % 15) / 14.0f, 0.0f,
                                   static_cast<float>(i / 15) / 19.0f, 1.0f});
        blocks.push_back(block);
    }
    Draw();
    EXPECT_EQ(renderer->LastStats().drawCalls, 1);
    // All 300 must be counted, so the single call was not reached by leaving blocks out.
    EXPECT_EQ(renderer->LastStats().instances, 300);
    // The blocks' own colours must not have leaked into the material they share.
    EXPECT_EQ(shared->color, Color::White());
    for (int i : {0, 21, 150, 299}) {
        // Aims at the middle of the front face, half the block's 0.5 depth nearer the camera than
        // its centre.
        const glm::vec3 at = camera->WorldToViewportPoint(blocks[i]->GetTransform().Position() -
                                                          glm::vec3(0, 0, 0.25f));
        EXPECT_TRUE(Near(PixelAtViewport(at.x, at.y), Bytes(blocks[i]->GetColor("_Color")), 1))
            << i << ": " << testing::PrintToString(PixelAtViewport(at.x, at.y));
    }
}

TEST_F(GlRendererTest, TransparentSurfacesBlendOverWhatIsBehind) {
    // Made first, drawn last all the same: transparency waits for every opaque surface.
    AddBox("Glass", {0, 0, 5}, MakeMaterial({1, 0, 0, 0.5f}, true, true), glm::vec3(1.0f));
    AddBox("Wall", {0, 0, 10}, MakeMaterial({0, 0, 1, 1}), glm::vec3(4.0f));
    Draw();
    // Half red over full blue gives 128 of each. Drawn in the order they were made, the glass
    // would have blended with the sky instead of the wall.
    EXPECT_TRUE(Near(PixelAtViewport(0.5f, 0.5f), glm::ivec4(128, 0, 128, 255), 2))
        << testing::PrintToString(PixelAtViewport(0.5f, 0.5f));
    // This point is above the glass, whose top edge is at about 0.60, but still on the wall, which
    // reaches about 0.72.
    EXPECT_EQ(PixelAtViewport(0.5f, 0.65f), glm::ivec4(0, 0, 255, 255));
}

TEST_F(GlRendererTest, AnOutlineRimsItsObjectOnlyWhileOn) {
    MeshRenderer* box = AddBox("Goal", {0, 0, 8}, MakeMaterial({0, 1, 0, 1}), glm::vec3(2.0f));
    auto* outline = box->GetGameObject().AddComponent<Outline>();
    outline->outlineColor = {1, 1, 0, 1};
    outline->outlineWidth = 40.0f;  // 7.5 pixels on this 240-pixel-high frame
    outline->SetOn(false);
    // Just right of the box's right edge, at its middle height.
    const glm::vec3 edge = camera->WorldToViewportPoint({1.0f, 0.0f, 7.0f});
    // Three pixels out from the edge falls well inside a rim 7.5 pixels wide; the last check, ten
    // further on, falls beyond it.
    const int x = static_cast<int>(edge.x * kWidth) + 3;
    const int y = kHeight / 2;
    Draw();
    // The outline component is present but off, so the spot where the rim will appear must still
    // be sky.
    EXPECT_EQ(PixelAt(x, y), Bytes(kSky));
    outline->SetOn(true);
    Draw();
    EXPECT_EQ(PixelAt(x, y), glm::ivec4(255, 255, 0, 255));
    EXPECT_EQ(PixelAt(kWidth / 2, y), glm::ivec4(0, 255, 0, 255));  // the box itself is untouched
    EXPECT_EQ(PixelAt(x + 10, y), Bytes(kSky));
}

TEST_F(GlRendererTest, ParticlesShowInTheirStartColour) {
    GameObject* fx = Make("Fx");
    fx->GetTransform().SetPosition({0, 0, 6});
    auto* particles = fx->AddComponent<ParticleSystem>();
    particles->startColor = {0, 1, 0, 1};
    particles->startSize = 0.4f;
    particles->startSpeed = 1.0f;
    particles->gravityModifier = 0.0f;
    particles->burstCount = 40;
    RenderSettings::Of(*scene).ambientLight = {1, 1, 1, 1};  // shading out of the way
    // The burst has to be out before drawing, so the scene is stepped first and the count checked.
    Step(2);
    ASSERT_EQ(particles->ParticleCount(), 40);
    Draw();
    int green = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // The sky reads (51, 102, 204), which passes both tests against 100 and red; the
        // comparison with blue is what keeps it from being counted.
        if (pixels[i + 1] > 100 && pixels[i + 1] > pixels[i] + 40 &&
            pixels[i + 1] > pixels[i + 2]) {
            ++green;
        }
    }
    EXPECT_GT(green, 100);
}

TEST_F(GlRendererTest, AWrittenPngReadsBackAsTheFrame) {
    AddBox("Box", {0, 0, 5}, MakeMaterial({1, 0, 0, 1}));
    Draw();
    const std::string path =
        (std::filesystem::temp_directory_path() / "stairblade-render-test.png").string();
    std::string error;
    ASSERT_TRUE(renderer->WritePng(path, kWidth, kHeight, error)) << error;
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 asks for four channels whatever the file holds, to match the layout of `pixels`.
    unsigned char* image = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(image, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), image));
    // The decoded image belongs to the caller and is released with the library's own function.
    stbi_image_free(image);
    std::filesystem::remove(path);

    // Writing into a folder that does not exist must report failure, with the path named in the
    // message.
    EXPECT_FALSE(renderer->WritePng("/nonexistent-folder/x.png", kWidth, kHeight, error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}
