#pragma once
// The sound-effect, music and vibration switches of the title and pause screens. Sound acts
// through SoundManager's own volume operations, vibration through the platform's Haptics; every
// choice is remembered in the settings store ("sfxMuted", "musicMuted", "vibrationOff"), so a
// muted game stays muted after a restart and in every level. One component serves every copy of a
// switch: each list holds that switch's faces (or marks) on every screen that shows it.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Asset.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameObject;
class Image;

class UISoundSettings : public Component {
    STAIRBLADE_COMPONENT(UISoundSettings)
  public:
    static constexpr const char* kKeySfxMuted = "sfxMuted";
    static constexpr const char* kKeyMusicMuted = "musicMuted";
    static constexpr const char* kKeyVibrationOff = "vibrationOff";

    static void RegisterMethods(ComponentType& type);

    // Reads the stored switches and applies them (after every Awake, so SoundManager exists).
    void Start() override;
    void Fields(FieldVisitor& visitor) override;

    // The sound-effect switch: mutes or unmutes effects and stores the choice.
    void OnTapSfx();
    // The music switch, the same for music.
    void OnTapMusic();
    // The vibration switch: turns haptic pulses (a controller's rumble) off or on and stores it.
    void OnTapVibration();

    // Each switch's faces, tinted by its state, and the marks shown on it while it is off.
    std::vector<Ref<Image>> sfxIcons;
    std::vector<Ref<Image>> musicIcons;
    std::vector<Ref<Image>> vibrationIcons;
    std::vector<Ref<GameObject>> sfxOffMarks;
    std::vector<Ref<GameObject>> musicOffMarks;
    std::vector<Ref<GameObject>> vibrationOffMarks;
    Color onColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color offColor{0.55f, 0.58f, 0.65f, 1.0f};
    // Played when effects are switched back on, so the player hears the change.
    Asset<AudioClip> click;
    bool sfxMuted = false;
    bool musicMuted = false;
    bool vibrationOff = false;

  private:
    void Apply();
};
