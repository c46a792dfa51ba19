#pragma once
// Draws a scene's UI over its 3D view. The app calls Draw once per frame after the 3D pass;
// Record builds the same 2D list without a GL context, for headless runs and tests.
#include "platform/render/DrawList2D.h"

class GlRenderer;
class Scene;

// Every enabled canvas draws in sort order, and under each its active objects in hierarchy order
// (a parent under its children, earlier siblings under later ones), an object's image under its
// label.
class UiDraw {
  public:
    // Lays out the scene's canvases and records their drawing into `list` (appending to what it
    // holds), in window pixels. Nothing when the scene has no canvas. Text needs the game's
    // font; without one labels are skipped after one error line from the font loader.
    static void Record(Scene& scene, DrawList2D& list);
    // Records into this object's list (kept between frames, so a steady frame does not allocate)
    // and draws it over the framebuffer of `width` x `height` pixels, which should be the size the
    // UI lays out in (Input::ScreenSize).
    void Draw(Scene& scene, GlRenderer& renderer, int width, int height);
    // The list the last Draw recorded.
    const DrawList2D& LastList() const { return list_; }

  private:
    DrawList2D list_;
};
