/*
 * Picks the fog and ambient settings that apply and turns a distance into an amount of fog. A
 * lookup goes from the active scene to its loaded file section, and failing that to a holder that
 * lives as a system of the scene. With no active scene, one shared object answers instead. The
 * lookups return references, so a change made through them stays for later readers.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneSystem.h"
#include "platform/io/SceneSettings.h"

namespace {
// The look used while no scene is active; the context's reset puts it back to the defaults.
RenderSettings& Detached() {
    static RenderSettings detached;
    return detached;
}
[[maybe_unused]] const bool kResetHooked =
    EngineContext::AddResetHook([] { Detached() = RenderSettings{}; });

// Holds a scene's settings for as long as the scene lives.
class RenderSettingsHolder : public SceneSystem {
  public:
    explicit RenderSettingsHolder(Scene& scene) { (void)scene; }
    SystemStage Stage() const override { return SystemStage::SETTINGS; }
    RenderSettings settings;
};
}  // namespace

void RenderSettings::Fields(FieldVisitor& v) {
    v.Field("fog", fog);
    v.Field("fogMode", fogMode);
    v.Field("fogDensity", fogDensity);
    v.Field("fogColor", fogColor);
    v.Field("fogStartDistance", fogStartDistance);
    v.Field("fogEndDistance", fogEndDistance);
    v.Field("ambientLight", ambientLight);
}

float RenderSettings::FogFactor(float distance) const {
    if (!fog) {
        return 0.0f;
    }
    float visible = 1.0f;
    switch (fogMode) {
        case FogMode::LINEAR: {
            // With the defaults 0 and 300, a surface at 75 is (300 - 75) / 300 = 0.75 visible, so
            // fog is 0.25. A zero or negative span cannot be divided by sensibly and gives a hard
            // edge at fogEndDistance.
            const float span = fogEndDistance - fogStartDistance;
            visible = span > 0.0f ? (fogEndDistance - distance) / span
                                  : (distance < fogEndDistance ? 1.0f : 0.0f);
            break;
        }
        case FogMode::EXPONENTIAL:
            visible = std::exp(-fogDensity * distance);
            break;
        case FogMode::EXPONENTIAL_SQUARED: {
            const float d = fogDensity * distance;
            visible = std::exp(-d * d);
            break;
        }
    }
    // The linear ramp exceeds 1 before the start distance and drops below 0 past the end, hence
    // the clamp.
    return 1.0f - std::clamp(visible, 0.0f, 1.0f);
}

RenderSettings& RenderSettings::Of(Scene& scene) {
    // A loaded scene file carries its "render" section; scenes built in code get defaults.
    if (const auto* file = scene.FindSystem<SceneSettings>()) {
        if (RenderSettings* loaded = file->Section<RenderSettings>(kSceneSection)) {
            return *loaded;
        }
    }
    return scene.GetSystem<RenderSettingsHolder>().settings;
}

RenderSettings& RenderSettings::Current() {
    if (Scene* scene = Scene::Active()) {
        return Of(*scene);
    }
    return Detached();
}
