#pragma once
// Rendering tests draw with the real GL backend into an offscreen context and read pixels back.
// Without a usable GL (no EGL, no Mesa drivers) every such test fails with the reason: the CI
// machine has them, so a missing GL is a broken machine, never a skipped test.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "support/OffscreenGl.h"
#include "support/SceneFixture.h"

class RenderFixture : public SceneFixture {
  protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 240;

    static void SetUpTestSuite() { OffscreenGl::Open(kWidth, kHeight); }
    static void TearDownTestSuite() { OffscreenGl::Close(); }
    void SetUp() override {
        SceneFixture::SetUp();
        ASSERT_TRUE(OffscreenGl::MakeCurrent());
        renderer = OffscreenGl::renderer.get();
        Input::SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    }
    void TearDown() override {
        Input::SetScreenSize({720.0f, 1280.0f});
        SceneFixture::TearDown();
    }

    // The scene's main camera, on an object of its own at the origin, clearing to `sky`.
    Camera* MakeMainCamera(const Color& sky) {
        GameObject* object = Make("Camera");
        object->SetTag("MainCamera");
        Camera* camera = object->AddComponent<Camera>();
        camera->backgroundColor = sky;
        return camera;
    }

    // Renders the scene and keeps the pixels (top row first).
    void Draw() {
        renderer->Render(*scene, kWidth, kHeight);
        pixels = renderer->ReadPixels(kWidth, kHeight);
    }
    // The pixel at (x, y) with y counted up from the bottom, as viewport and screen points are.
    glm::ivec4 PixelAt(int x, int y) const {
        const size_t at = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }
    glm::ivec4 PixelAtViewport(float vx, float vy) const {
        return PixelAt(static_cast<int>(vx * kWidth), static_cast<int>(vy * kHeight));
    }
    static glm::ivec4 Bytes(const Color& c) {
        const auto b = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
        return {b(c.r), b(c.g), b(c.b), b(c.a)};
    }
    static bool Near(const glm::ivec4& a, const glm::ivec4& b, int tolerance = 2) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    GlRenderer* renderer = nullptr;
    std::vector<uint8_t> pixels;
};

// Prints pixels as "(r, g, b, a)" in failure messages.
namespace glm {
inline void PrintTo(const ivec4& v, std::ostream* os) {
    *os << "(" << v.r << ", " << v.g << ", " << v.b << ", " << v.a << ")";
}
}  // namespace glm
