#pragma once
// The title screen's sound-effect and music switches. They act through SoundManager's own volume
// operations and are remembered in the settings store ("sfxMuted", "musicMuted"), so a muted game
// stays muted after a restart and in every level.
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

    static void RegisterMethods(ComponentType& type);

    // Reads the stored switches and applies them (after every Awake, so SoundManager exists).
    void Start() override;
    void Fields(FieldVisitor& visitor) override;

    // The sound-effect switch: mutes or unmutes effects and stores the choice.
    void OnTapSfx();
    // The music switch, the same for music.
    void OnTapMusic();

    // Each switch's face, tinted by its state, and the cross shown over it while muted.
    Ref<Image> sfxIcon;
    Ref<Image> musicIcon;
    Ref<GameObject> sfxOffMark;
    Ref<GameObject> musicOffMark;
    Color onColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color offColor{0.55f, 0.58f, 0.65f, 1.0f};
    // Played when effects are switched back on, so the player hears the change.
    Asset<AudioClip> click;
    bool sfxMuted = false;
    bool musicMuted = false;

  private:
    void Apply();
};
