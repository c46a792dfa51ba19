#pragma once
// The GL backend: draws a scene from its main camera (one directional light with soft ambient,
// flat-shaded, fog, transparency after opaques, outlines, particles) and the 2D layer over it.
// Renderers that share a mesh and a material are drawn as one instanced call, each instance with
// its own colour. Needs a current GL 3.3 core or GLES 3 context (GlContext); game code never
// touches it, the app drives it once per frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Color.h"

class Scene;
class DrawList2D;

class GlRenderer {
  public:
    // What the last Render and DrawUi calls drew.
    struct Stats {
        int drawCalls = 0;
        int instances = 0;  // mesh renderers and particles drawn
        int triangles = 0;
        int culled = 0;  // mesh renderers skipped as wholly outside the camera's view
    };

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Makes the buffers in the current context; each shader program is built at its first draw
    // (one that does not compile is logged once, and what it draws is left out). False, with
    // `error` saying why, when the context is too old; the renderer then stays unusable.
    bool Init(std::string& error);
    bool IsReady() const;
    // Frees the GL objects; call while the same context is still current (the destructor does
    // nothing with GL, since the context may already be gone).
    void Shutdown();

    // Draws every active MeshRenderer, outline and particle system of `scene` (as its
    // RenderWorld lists them) that the main camera can see, from that camera into the bound
    // framebuffer of `width` x `height` pixels. Without a main camera the frame is cleared to
    // black.
    void Render(Scene& scene, int width, int height);
    // Does what Render does before it calls GL: collects, culls and orders the frame's
    // instances (the engine's own share of a frame, which the benchmarks time apart from the
    // driver's). Needs the context current; draws nothing.
    void Prepare(Scene& scene, int width, int height);
    // Draws the 2D layer over whatever is in the framebuffer.
    void DrawUi(const DrawList2D& list, int width, int height);
    // Where Render and DrawUi place their `width` x `height` view in the framebuffer: its
    // bottom-left corner in pixels (0, 0 by default). Render clears only the view.
    void SetViewportOrigin(glm::ivec2 origin);
    // Clears the whole bound framebuffer to `color` (the bars beside a view that does not fill it).
    void Clear(const Color& color);
    const Stats& LastStats() const;

    // The framebuffer's pixels, RGBA8, the top row first (as image files store them).
    std::vector<uint8_t> ReadPixels(int width, int height) const;
    // Writes RGBA8 top-row-first pixels as a PNG. False with `error` naming the path on failure.
    static bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                         int height, std::string& error);
    // ReadPixels then WritePng.
    bool WritePng(const std::string& path, int width, int height, std::string& error) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
