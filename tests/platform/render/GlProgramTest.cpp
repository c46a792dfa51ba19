// The renderer builds each shader program the first time something is drawn with it: every
// combination a scene can ask for (fog mode, flat or smooth shading, an outline) must build at
// that moment and draw, in whatever order a level first meets them.
#include <glm/geometric.hpp>

#include "RenderFixture.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Font.h"
#include "platform/render/GlContext.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"

namespace {
const Color kSky{0.2f, 0.4f, 0.8f, 1.0f};

// A box whose corners share one normal pointing out from its centre: shaded smooth.
std::shared_ptr<Mesh> SmoothBox() {
    // Works on a copy, so the normals of the mesh that Mesh::Box() handed out stay as they were.
    auto mesh = std::make_shared<Mesh>(*Mesh::Box());
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        // This relies on the box being centred on its own origin: a corner at (0.5, 0.5, 0.5) gets
        // about (0.58, 0.58, 0.58) whichever face it belongs to.
        mesh->normals[i] = glm::normalize(mesh->positions[i]);
    }
    return mesh;
}
}  // namespace

// Sets up a camera with a blue sky and an emptied log. A test then looks for trouble in two
// places: the drawn pixels and the log lines that mention drawing.
class GlProgramTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        MakeMainCamera(kSky);
        // Cleared after the base set-up, so DrawingErrors() sees just what the test itself logs.
        Log::Clear();
        Log::SetEcho(false);
    }
    void TearDown() override {
        // The echo setting outlives the fixture, so it is put back for the tests that follow.
        Log::SetEcho(true);
        RenderFixture::TearDown();
    }
    // A lit box in the middle of the view, ringed by an outline when `outlined`.
    void AddBox(const std::shared_ptr<Mesh>& mesh, bool outlined) {
        GameObject* object = Make("Box");
        object->GetTransform().SetPosition({0, 0, 6});
        // Tilted so that several faces show, each at its own angle to the light.
        object->GetTransform().SetEulerAngles({20, 30, 0});
        auto material = std::make_shared<Material>();
        material->name = "lit";
        material->color = {1, 0, 0, 1};
        material->unlit = false;
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = {"Box", mesh};
        renderer->sharedMaterial = {material->name, material};
        if (outlined) {
            auto* outline = object->AddComponent<Outline>();
            outline->outlineColor = {1, 1, 0, 1};
            outline->outlineWidth = 40.0f;
        }
    }
    // Returns the matching lines themselves rather than a count, so a failed comparison with ""
    // prints what went wrong.
    static std::string DrawingErrors() {
        std::string errors;
        for (const LogLine& line : Log::Lines()) {
            if (line.text.find("drawing:") != std::string::npos) {
                errors += line.text + "\n";
            }
        }
        return errors;
    }
};

TEST_F(GlProgramTest, EveryFogModeAndShadingBuildsAtItsFirstDrawAndDraws) {
    struct Case {
        bool fog;
        FogMode mode;
        bool smooth;
    };
    // Two shadings without fog and two for each of the three fog modes. With fog off, the mode is
    // a mere filler.
    for (const Case& c :
         {Case{false, FogMode::LINEAR, false}, Case{false, FogMode::LINEAR, true},
          Case{true, FogMode::LINEAR, false}, Case{true, FogMode::LINEAR, true},
          Case{true, FogMode::EXPONENTIAL, false}, Case{true, FogMode::EXPONENTIAL, true},
          Case{true, FogMode::EXPONENTIAL_SQUARED, false},
          Case{true, FogMode::EXPONENTIAL_SQUARED, true}}) {
        SCOPED_TRACE(testing::Message() << "fog " << c.fog << " mode " << static_cast<int>(c.mode)
                                        << " smooth " << c.smooth);
        // Takes away the box of the case before, so just one box lies under the middle pixel. On
        // the first pass there is none yet.
        scene->DestroyImmediate(scene->Find("Box"));
        RenderSettings& look = RenderSettings::Of(*scene);
        look.fog = c.fog;
        look.fogMode = c.mode;
        // Fog is kept faint at the box's distance of about 6: linear fog starts at 50, and density
        // times distance is about 0.06. The box must therefore stay red in each mode.
        look.fogDensity = 0.01f;
        look.fogStartDistance = 50.0f;
        look.fogEndDistance = 100.0f;
        AddBox(c.smooth ? SmoothBox() : Mesh::Box(), false);
        Draw();
        const glm::ivec4 middle = PixelAt(kWidth / 2, kHeight / 2);
        // The sky here would read 51 red and 204 blue, so a box that failed to draw breaks both
        // checks.
        EXPECT_GT(middle.r, 100) << testing::PrintToString(middle);
        EXPECT_LT(middle.b, middle.r) << testing::PrintToString(middle);
    }
    // The log is not cleared between cases, so this one check covers them all.
    EXPECT_EQ(DrawingErrors(), "");
}

TEST_F(GlProgramTest, AnOutlineBuildsItsProgramWhenFirstShown) {
    AddBox(Mesh::Box(), true);
    Draw();
    int rim = 0;
    // Scans the whole middle row because the tilted box's edges fall at no simple column. Pure
    // yellow matches neither the red box nor the sky.
    for (int x = 0; x < kWidth; ++x) {
        rim += PixelAt(x, kHeight / 2) == glm::ivec4(255, 255, 0, 255) ? 1 : 0;
    }
    EXPECT_GT(rim, 4);
    EXPECT_EQ(DrawingErrors(), "");
}

// Under GLES 3 (a phone's GL) every program the game can ask for builds too, when first drawn:
// each fog mode and shading, the outline, and every 2D shape with and without image and fill.
TEST(GlProgramGlesTest, EveryProgramBuildsWhenFirstDrawnInAGlesContext) {
    Log::Clear();
    Log::SetEcho(false);
    std::string error;
    std::unique_ptr<GlContext> context = GlContext::Offscreen(64, 64, error, /*glesOnly=*/true);
    ASSERT_NE(context, nullptr) << error;
    ASSERT_TRUE(context->IsGles());
    // Declared after the context, so it is destroyed before it.
    GlRenderer renderer;
    ASSERT_TRUE(renderer.Init(error)) << error;
    Scene scene("Gles");
    GameObject* cameraObject = scene.CreateObject("Camera", nullptr);
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>()->backgroundColor = kSky;
    GameObject* box = scene.CreateObject("Box", nullptr);
    box->GetTransform().SetPosition({0, 0, 6});
    auto* meshRenderer = box->AddComponent<MeshRenderer>();
    meshRenderer->GetMaterial().unlit = false;
    box->AddComponent<Outline>()->outlineWidth = 20.0f;
    RenderSettings& look = RenderSettings::Of(scene);
    for (const bool smooth : {false, true}) {
        meshRenderer->mesh = {"Box", smooth ? SmoothBox() : Mesh::Box()};
        // Here -1 stands for no fog. It is raised to 0 before the cast below, so the mode stays a
        // valid value while fog is off.
        for (const int mode : {-1, 0, 1, 2}) {
            look.fog = mode >= 0;
            look.fogMode = static_cast<FogMode>(std::max(mode, 0));
            renderer.Render(scene, 64, 64);
        }
    }
    auto white = std::make_shared<Texture2D>();
    white->width = 1;
    white->height = 1;
    white->pixels = {255, 255, 255, 255};
    DrawList2D list;
    for (int kind = 0; kind < 6; ++kind) {
        // The two low bits pick the variant: 2 adds the image and 1 the fill, so variant 3 has
        // both and variant 0 neither.
        for (int variant = 0; variant < 4; ++variant) {
            Shape2D s;
            s.shape = static_cast<ImageShape>(kind);
            s.rect = Rect2D::FromCenter({32, 32}, {40, 40});
            s.texture = (variant & 2) != 0 ? white : nullptr;
            s.filled = (variant & 1) != 0;
            list.Add(s);
            renderer.DrawUi(list, 64, 64);
            list.Clear();
        }
    }
    // Text is drawn just when a default font is found; a machine without one still runs the rest.
    if (std::shared_ptr<Font> font = Font::Default()) {
        list.Text(*font, "LEVEL 4", {{0, 0}, {64, 64}}, TextStyle{});
        renderer.DrawUi(list, 64, 64);
    }
    std::string errors;
    for (const LogLine& line : Log::Lines()) {
        errors += line.text.find("drawing:") != std::string::npos ? line.text + "\n" : "";
    }
    // No pixel is read in this test, so the log alone decides whether the programs built.
    EXPECT_EQ(errors, "");
    // Shut down by hand while the context still exists.
    renderer.Shutdown();
    Log::SetEcho(true);
}
