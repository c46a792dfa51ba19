#include "platform/app/FrameDrawer.h"

#include "platform/render/GlRenderer.h"
#include "platform/ui/UiDraw.h"

FrameDrawer::FrameDrawer()
    : renderer_(std::make_unique<GlRenderer>()), ui_(std::make_unique<UiDraw>()) {}

FrameDrawer::~FrameDrawer() = default;

bool FrameDrawer::Init(std::string& error) {
    return renderer_->Init(error);
}

void FrameDrawer::Draw(Scene* scene, int width, int height) {
    if (scene == nullptr) {
        return;
    }
    renderer_->Render(*scene, width, height);
    ui_->Draw(*scene, *renderer_, width, height);
}

bool FrameDrawer::WritePng(const std::string& path, int width, int height,
                           std::string& error) const {
    return renderer_->WritePng(path, width, height, error);
}

void FrameDrawer::Shutdown() {
    renderer_->Shutdown();
}
