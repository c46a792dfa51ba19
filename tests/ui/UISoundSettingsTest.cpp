// The sound, music and vibration switches: one component serves the copies on the title and the
// pause screens, every choice is stored, and the vibration switch turns the haptic pulse off.
#include "platform/core/Haptics.h"
#include "support/FlowScene.h"
#include "support/SceneFixture.h"
#include "ui/UISoundSettings.h"

namespace {

class UISoundSettingsTest : public SceneFixture {
  protected:
    // A switch face and its off mark on each of two screens, wired to `settings`.
    void Wire(UISoundSettings& settings) {
        for (const char* screen : {"Title", "Pause"}) {
            faces.push_back(Make(screen)->AddComponent<Image>());
            GameObject* mark = Make("Off");
            marks.push_back(mark);
            settings.vibrationIcons.push_back(faces.back());
            settings.vibrationOffMarks.push_back(mark);
        }
    }
    std::vector<Image*> faces;
    std::vector<GameObject*> marks;
};

TEST_F(UISoundSettingsTest, TheVibrationSwitchIsStoredShownOnEveryCopyAndStopsPulses) {
    auto* settings = Make("Settings")->AddComponent<UISoundSettings>();
    Wire(*settings);
    Step();
    EXPECT_FALSE(marks[0]->ActiveSelf());
    EXPECT_FALSE(marks[1]->ActiveSelf());

    settings->OnTapVibration();
    EXPECT_EQ(SettingsStore::GetInt(UISoundSettings::kKeyVibrationOff), 1);
    EXPECT_TRUE(marks[0]->ActiveSelf());
    EXPECT_TRUE(marks[1]->ActiveSelf()) << "the pause screen's copy shows it too";
    EXPECT_EQ(faces[1]->color, settings->offColor);
    Haptics::TakePulses();
    Haptics::Pulse();
    EXPECT_EQ(Haptics::TakePulses(), 0) << "switched off: no rumble";

    settings->OnTapVibration();
    EXPECT_EQ(SettingsStore::GetInt(UISoundSettings::kKeyVibrationOff), 0);
    EXPECT_FALSE(marks[1]->ActiveSelf());
    EXPECT_EQ(Haptics::TakePulses(), 1) << "switched on: one pulse to feel it by";
}

TEST_F(UISoundSettingsTest, AStoredChoiceIsReadBackInTheNextScene) {
    SettingsStore::SetInt(UISoundSettings::kKeyVibrationOff, 1);
    auto* settings = Make("Settings")->AddComponent<UISoundSettings>();
    Wire(*settings);
    Step();
    EXPECT_TRUE(settings->vibrationOff);
    EXPECT_TRUE(marks[0]->ActiveSelf());
    EXPECT_FALSE(Haptics::Enabled());
}

}  // namespace
