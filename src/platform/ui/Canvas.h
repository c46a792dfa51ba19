#pragma once
// The root of a screen-space UI tree (screens, HUD, popups): everything below it is laid out in
// canvas units and drawn over the 3D view, in hierarchy order, by UiDraw.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"

// The canvas covers the whole screen the game sees (Input::ScreenSize: on desktop the 9:16 play
// area the window keeps whatever its shape, so the screens scale with it and never stretch): it
// is scaled from a portrait reference resolution so that the matched side keeps its reference
// length in canvas units and the other side grows or shrinks with the screen.
class Canvas : public Component {
    STAIRBLADE_COMPONENT(Canvas)

  public:
    // The resolution the screens are designed at, in canvas units.
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 keeps the reference width (tall phones get more room top to bottom), 1 keeps the
    // reference height; in between blends the two in log space.
    float matchWidthOrHeight = 0.0f;
    // Canvases draw in ascending order (later ones on top and hit first); equal orders keep the
    // order in which the canvases were enabled.
    int sortOrder = 0;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Window pixels per canvas unit for the current window (Input::ScreenSize).
    float ScaleFactor() const;
    // The canvas's size in canvas units: the window divided by the scale factor.
    glm::vec2 Size() const;
    // Places the canvas's transform over the window: its centre at the window's centre, scaled
    // by ScaleFactor, unrotated, so that world x and y below it are window pixels. Called by the
    // UI system before each layout pass; safe to call at any time.
    void Apply();

    // The scale factor for a window of `window` pixels; a degenerate window or reference gives 1.
    static float ScaleFactorFor(glm::vec2 window, glm::vec2 reference, float match);
};
