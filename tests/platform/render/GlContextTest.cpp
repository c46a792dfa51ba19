// Contexts. The window path: an SDL window on the suite's own X server with a desktop GL 3.3 core
// context, drawn into and read back before the swap.
#include <SDL.h>

#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "support/PrivateDisplay.h"
#include "support/SceneFixture.h"

// Each test makes a context first, then initialises a GlRenderer on it, renders the fixture's
// scene and checks the bytes read back. The suite's display is started once before the first test
// and stopped after the last, so the window test only asks whether it is ready.
class GlContextTest : public SceneFixture {
  protected:
    static void SetUpTestSuite() { PrivateDisplay::Start(); }
    static void TearDownTestSuite() { PrivateDisplay::Stop(); }
};

TEST_F(GlContextTest, AWindowGetsAContextThatDraws) {
    ASSERT_TRUE(PrivateDisplay::Ready());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL reads the GL attributes when it creates a window, so they have to be set before
    // SDL_CreateWindow.
    GlContext::PrepareWindowAttributes();
    SDL_Window* window = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, 96, 64, SDL_WINDOW_OPENGL);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // The inner scope destroys the renderer and then the context before SDL_DestroyWindow
        // takes away the window they draw to.
        std::string error;
        std::unique_ptr<GlContext> context = GlContext::ForWindow(window, error);
        ASSERT_NE(context, nullptr) << error;
        EXPECT_FALSE(context->IsOffscreen());
        EXPECT_EQ(context->Width(), 96);
        EXPECT_NE(context->Description().find("OpenGL"), std::string::npos);

        GlRenderer renderer;
        ASSERT_TRUE(renderer.Init(error)) << error;
        GameObject* cameraObject = Make("Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Camera>()->backgroundColor = {1.0f, 0.0f, 1.0f, 1.0f};
        renderer.Render(*scene, 96, 64);
        // Read before Present, since a swap leaves the back buffer's contents undefined.
        const std::vector<uint8_t> pixels = renderer.ReadPixels(96, 64);
        // Four bytes a pixel: 96 * 64 * 4 = 24576.
        ASSERT_EQ(pixels.size(), 96u * 64u * 4u);
        EXPECT_EQ(pixels[0], 255);
        EXPECT_EQ(pixels[1], 0);
        EXPECT_EQ(pixels[2], 255);
        context->Present();
        renderer.Shutdown();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(GlContextTest, NoWindowIsAClearError) {
    std::string error;
    EXPECT_EQ(GlContext::ForWindow(nullptr, error), nullptr);
    EXPECT_FALSE(error.empty());
}

// The shaders stay inside GLSL ES 3.00, so the same frame comes out of a GLES 3 context.
TEST_F(GlContextTest, GlesThreeDrawsTheSameFrame) {
    std::string error;
    std::unique_ptr<GlContext> context = GlContext::Offscreen(64, 64, error, /*glesOnly=*/true);
    ASSERT_NE(context, nullptr) << error;
    EXPECT_TRUE(context->IsGles());
    GlRenderer renderer;
    ASSERT_TRUE(renderer.Init(error)) << error;
    GameObject* cameraObject = Make("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>()->backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    GameObject* box = Make("Box");
    box->GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    auto* meshRenderer = box->AddComponent<MeshRenderer>();
    meshRenderer->mesh = {"Box", Mesh::Box()};
    meshRenderer->GetMaterial().unlit = true;
    // Unlit, so the centre pixel can be compared with exact red.
    meshRenderer->SetColor("_Color", {1.0f, 0.0f, 0.0f, 1.0f});
    // The screen size is static state that outlives the test; the last line sets it again. No
    // ASSERT stands between the two, so a failed check still gets there.
    Input::SetScreenSize({64.0f, 64.0f});
    renderer.Render(*scene, 64, 64);
    DrawList2D list;
    list.RoundedRect({{0, 0}, {20, 20}}, 4.0f, {0.0f, 1.0f, 0.0f, 1.0f});
    renderer.DrawUi(list, 64, 64);
    const std::vector<uint8_t> pixels = renderer.ReadPixels(64, 64);
    const auto at = [&](int x, int y) {
        // The rows are stored in the reverse order of y: at(10, 10) reads row 53, from byte (53 *
        // 64 + 10) * 4 = 13608.
        const size_t i = (static_cast<size_t>(63 - y) * 64 + x) * 4;
        return std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    EXPECT_EQ(at(32, 32), (std::vector<int>{255, 0, 0}));
    // Near the far corner, beyond both the box and the 20 x 20 rectangle, the camera's background
    // shows.
    EXPECT_EQ(at(62, 62), (std::vector<int>{0, 0, 255}));
    // The middle of the rectangle, well clear of its rounded corners.
    EXPECT_EQ(at(10, 10), (std::vector<int>{0, 255, 0}));
    renderer.Shutdown();
    Input::SetScreenSize({720.0f, 1280.0f});
}
