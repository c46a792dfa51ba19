#pragma once
// A GL context to draw into: one for an SDL window (desktop GL 3.3 core, or GLES 3 where core
// cannot be made) or an offscreen one for headless screenshots and tests (EGL without a display,
// drawing into a framebuffer object). The app creates the window and hands it over; no SDL or
// GL header is needed to use this class.
#include <memory>
#include <string>

struct SDL_Window;

class GlContext {
  public:
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Asks SDL for a depth and stencil buffer and double buffering; call after SDL_Init and
    // before SDL_CreateWindow (X11 picks the window's pixel format when it is made).
    static void PrepareWindowAttributes();
    // A context for `window`, which must have been created with SDL_WINDOW_OPENGL. Null, with
    // `error` naming both attempts, when neither GL 3.3 core nor GLES 3 can be made.
    static std::unique_ptr<GlContext> ForWindow(SDL_Window* window, std::string& error);
    // An offscreen context drawing into a `width` x `height` framebuffer object: GL 3.3 core,
    // else GLES 3 (only GLES 3 with `glesOnly`, to check what phones will run). Null, with
    // `error` saying why, when EGL gives no usable context.
    static std::unique_ptr<GlContext> Offscreen(int width, int height, std::string& error,
                                                bool glesOnly = false);

    // Makes this the calling thread's current context and binds its framebuffer.
    bool MakeCurrent();
    // Shows the frame (window contexts); offscreen contexts just finish drawing.
    void Present();
    // Offscreen: resizes the framebuffer. Window: records the drawable size.
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsGles() const { return gles_; }
    bool IsOffscreen() const { return offscreen_; }
    // "OpenGL 4.5 (Core Profile) Mesa ..., llvmpipe ..." for logs and reports.
    const std::string& Description() const { return description_; }

  private:
    struct Native;
    GlContext();
    bool CreateFramebuffer(std::string& error);

    std::unique_ptr<Native> native_;
    int width_ = 0;
    int height_ = 0;
    bool gles_ = false;
    bool offscreen_ = false;
    std::string description_;
};
