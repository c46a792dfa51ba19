/*
 * Checks the fog formulas and how the render section of a scene file becomes the scene's settings.
 * Of returns the scene's own settings by reference, so a test that binds a reference edits the
 * scene, while one that copies the value does not.
 */
#include <cmath>

#include "platform/io/SceneSettings.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "support/SceneFixture.h"

class RenderSettingsTest : public SceneFixture {};

TEST_F(RenderSettingsTest, FogFactorByMode) {
    RenderSettings look = RenderSettings::Of(*scene);
    EXPECT_FALSE(look.fog);
    EXPECT_EQ(look.FogFactor(500.0f), 0.0f);
    look.fog = true;
    look.fogMode = FogMode::EXPONENTIAL_SQUARED;
    look.fogDensity = 0.001f;
    // Density times distance is 0.001 x 100 = 0.1; this mode squares it to 0.01, the plain
    // exponential below uses it as it is.
    EXPECT_NEAR(look.FogFactor(100.0f), 1.0f - std::exp(-0.01f), 1e-6f);
    look.fogMode = FogMode::EXPONENTIAL;
    EXPECT_NEAR(look.FogFactor(100.0f), 1.0f - std::exp(-0.1f), 1e-6f);
    look.fogMode = FogMode::LINEAR;
    look.fogStartDistance = 10.0f;
    look.fogEndDistance = 30.0f;
    EXPECT_EQ(look.FogFactor(5.0f), 0.0f);
    // (25 - 10) / (30 - 10) = 0.75; nearer than the start gives 0 and beyond the end gives 1.
    EXPECT_NEAR(look.FogFactor(25.0f), 0.75f, 1e-6f);
    EXPECT_EQ(look.FogFactor(40.0f), 1.0f);

    // Changes made through Of() stay with the scene.
    RenderSettings::Of(*scene).fog = true;
    EXPECT_TRUE(RenderSettings::Current().fog);
}

TEST_F(RenderSettingsTest, ASceneFilesRenderSectionIsTheScenesSettings) {
    RegisterRenderComponents();
    Json sections;
    std::string error;
    ASSERT_TRUE(JsonText::Parse(
        R"({"render": {"fog": true, "fogMode": "EXPONENTIAL", "fogColor": [1, 0, 0, 1]}})", "test",
        sections, error))
        << error;
    ASSERT_TRUE(scene->GetSystem<SceneSettings>().Read(sections, error)) << error;
    RenderSettings& look = RenderSettings::Of(*scene);
    EXPECT_TRUE(look.fog);
    EXPECT_EQ(look.fogMode, FogMode::EXPONENTIAL);
    EXPECT_EQ(look.fogColor, Color(1, 0, 0, 1));
    EXPECT_EQ(look.fogDensity, RenderSettings{}.fogDensity);  // not given: the default
    look.fogDensity = 0.001f;
    EXPECT_EQ(RenderSettings::Of(*scene).fogDensity, 0.001f);

    Scene other("Other");
    Json bad;
    // Parsing succeeds because the text is valid JSON; the unknown mode is refused only by Read,
    // whose error names the field.
    ASSERT_TRUE(JsonText::Parse(R"({"render": {"fogMode": "THICK"}})", "test", bad, error));
    EXPECT_FALSE(other.GetSystem<SceneSettings>().Read(bad, error));
    EXPECT_NE(error.find("fogMode"), std::string::npos) << error;
}
