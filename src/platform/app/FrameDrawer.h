#pragma once
// Draws one frame of a scene: its 3D view from the main camera, then its UI over it. Owns the GL
// renderer and the UI's reused 2D draw list; needs a current GL context (a window's or an offscreen
// one). The window loop, headless screenshots and the frame benchmark use it.
#include <memory>
#include <string>

#include "platform/core/Color.h"

class Scene;
class GlRenderer;
class UiDraw;

class FrameDrawer {
  public:
    FrameDrawer();
    ~FrameDrawer();
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

    // Builds the renderer in the current context. False with `error` saying what failed.
    bool Init(std::string& error);
    // Draws `scene` (null: nothing) into the bound framebuffer of `width` x `height`: the game
    // in the 9:16 play area centred in it (PlayArea), the bars beside it in BarColor.
    void Draw(Scene* scene, int width, int height);
    // The colour of the bars beside the play area: the scene's sky (its main camera's
    // background), darkened.
    static Color BarColor(const Scene& scene);
    // Writes what was drawn as a PNG. False with `error` naming the path.
    bool WritePng(const std::string& path, int width, int height, std::string& error) const;
    // Frees the GL objects while the context is still current.
    void Shutdown();
    GlRenderer& Renderer() { return *renderer_; }

  private:
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<UiDraw> ui_;
};
