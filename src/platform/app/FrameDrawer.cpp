/*
 * Splits a framebuffer into the play area and its bars, then has the 3D renderer and the UI draw
 * into the same rectangle, the UI second so that it lies on top.
 */
#include "platform/app/FrameDrawer.h"

#include "platform/app/PlayArea.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/ui/UiDraw.h"

FrameDrawer::FrameDrawer()
    : renderer_(std::make_unique<GlRenderer>()), ui_(std::make_unique<UiDraw>()) {}

// Defined here because deleting the two unique_ptr members needs GlRenderer and UiDraw as complete
// types.
FrameDrawer::~FrameDrawer() = default;

bool FrameDrawer::Init(std::string& error) {
    return renderer_->Init(error);
}

Color FrameDrawer::BarColor(const Scene& scene) {
    // The level's sky, darker, so the bars frame the play area without competing with it.
    const Camera* camera = Camera::MainOf(scene);
    // A scene without a main camera gets black bars.
    const Color sky = camera != nullptr ? camera->backgroundColor : Color::Black();
    constexpr float kShade = 0.55f;
    return {sky.r * kShade, sky.g * kShade, sky.b * kShade, 1.0f};
}

void FrameDrawer::Draw(Scene* scene, int width, int height) {
    if (scene == nullptr) {
        return;
    }
    const PlayArea area = PlayArea::Fit({width, height});
    // Bars exist only when the fitted area differs from the framebuffer, so otherwise this clear
    // is skipped.
    if (area.size != glm::ivec2(width, height)) {
        renderer_->Clear(BarColor(*scene));
    }
    renderer_->SetViewportOrigin(area.origin);
    renderer_->Render(*scene, area.size.x, area.size.y);
    ui_->Draw(*scene, *renderer_, area.size.x, area.size.y);
    // Put back so the next user of the renderer does not inherit this frame's offset.
    renderer_->SetViewportOrigin(glm::ivec2(0));
}

bool FrameDrawer::WritePng(const std::string& path, int width, int height,
                           std::string& error) const {
    return renderer_->WritePng(path, width, height, error);
}

void FrameDrawer::Shutdown() {
    renderer_->Shutdown();
}
