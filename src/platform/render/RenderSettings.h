#pragma once
// Per-scene look: fog and ambient light. A scene file sets it in its "render" section
// (the fields below, by name); game code changes it at run time:
//   RenderSettings& look = RenderSettings::Of(scene);
//   look.fog = true; look.fogMode = FogMode::EXPONENTIAL_SQUARED; look.fogDensity = 0.001f;
// Fog blends a surface towards fogColor by its distance from the camera.
#include "platform/core/Color.h"
#include "platform/core/EnumInfo.h"

class FieldVisitor;
class Scene;

// LINEAR: none before fogStartDistance, full at fogEndDistance. EXPONENTIAL: 1 - e^(-density d).
// EXPONENTIAL_SQUARED: 1 - e^(-(density d)^2).
STAIRBLADE_ENUM(FogMode, LINEAR, EXPONENTIAL, EXPONENTIAL_SQUARED)

struct RenderSettings {
    // The scene file section these settings are read from.
    static constexpr const char* kSceneSection = "render";

    bool fog = false;
    FogMode fogMode = FogMode::EXPONENTIAL_SQUARED;
    float fogDensity = 0.01f;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    // Light that reaches every surface, whatever its facing.
    Color ambientLight{0.45f, 0.45f, 0.5f, 1.0f};

    void Fields(FieldVisitor& v);

    // How much fog covers a surface `distance` away: 0 clear .. 1 fully fogged (0 with fog off).
    float FogFactor(float distance) const;

    // The settings of `scene`, made with the defaults on first use; they live as long as it.
    static RenderSettings& Of(Scene& scene);
    // The settings of the active scene; a detached default set when there is none.
    static RenderSettings& Current();
};
