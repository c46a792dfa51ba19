/*
 * Keeps three switches, their stored values and their look on screen in step. Start loads the
 * flags from the settings store; a tap flips one flag, stores it and calls Apply, which pushes all
 * three flags to SoundManager, Haptics and the icon lists. A flag is stored as 0 while its switch
 * is on and as 1 while it is muted or off.
 */
#include "ui/UISoundSettings.h"

#include "flow/SoundManager.h"
#include "platform/core/Fields.h"
#include "platform/core/Haptics.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Image.h"

void UISoundSettings::RegisterMethods(ComponentType& type) {
    type.Method("OnTapSfx", &UISoundSettings::OnTapSfx);
    type.Method("OnTapMusic", &UISoundSettings::OnTapMusic);
    type.Method("OnTapVibration", &UISoundSettings::OnTapVibration);
}

void UISoundSettings::Start() {
    // The stored values replace whatever Fields put into the three flags, and any nonzero number
    // counts as muted or off.
    sfxMuted = SettingsStore::GetInt(kKeySfxMuted) != 0;
    musicMuted = SettingsStore::GetInt(kKeyMusicMuted) != 0;
    vibrationOff = SettingsStore::GetInt(kKeyVibrationOff) != 0;
    Apply();
}

void UISoundSettings::Fields(FieldVisitor& v) {
    v.Field("sfxIcons", sfxIcons);
    v.Field("musicIcons", musicIcons);
    v.Field("vibrationIcons", vibrationIcons);
    v.Field("sfxOffMarks", sfxOffMarks);
    v.Field("musicOffMarks", musicOffMarks);
    v.Field("vibrationOffMarks", vibrationOffMarks);
    v.Field("onColor", onColor);
    v.Field("offColor", offColor);
    v.Field("click", click);
    v.Field("sfxMuted", sfxMuted);
    v.Field("musicMuted", musicMuted);
    v.Field("vibrationOff", vibrationOff);
}

void UISoundSettings::OnTapSfx() {
    sfxMuted = !sfxMuted;
    SettingsStore::SetInt(kKeySfxMuted, sfxMuted ? 1 : 0);
    Apply();
    // The click comes after Apply, once effects have been turned back on. Muting plays nothing,
    // and without a SoundManager the choice is still stored.
    if (!sfxMuted && click && SoundManager::Instance != nullptr) {
        SoundManager::Instance->PlaySfx(click);
    }
}

void UISoundSettings::OnTapMusic() {
    musicMuted = !musicMuted;
    SettingsStore::SetInt(kKeyMusicMuted, musicMuted ? 1 : 0);
    Apply();
}

void UISoundSettings::OnTapVibration() {
    vibrationOff = !vibrationOff;
    SettingsStore::SetInt(kKeyVibrationOff, vibrationOff ? 1 : 0);
    Apply();
    // Switched on: one pulse, so the player feels what the switch does.
    Haptics::Pulse();
}

namespace {
void ShowState(const std::vector<Ref<Image>>& icons, const std::vector<Ref<GameObject>>& marks,
               bool off, const Color& onColor, const Color& offColor) {
    for (const Ref<Image>& icon : icons) {
        // Empty slots in the lists are skipped, so a screen may leave some unset.
        if (icon) {
            icon->color = off ? offColor : onColor;
        }
    }
    for (const Ref<GameObject>& mark : marks) {
        if (mark) {
            mark->SetActive(off);
        }
    }
}
}  // namespace

void UISoundSettings::Apply() {
    // Only the sound part depends on SoundManager; vibration and the icons are brought up to date
    // without it too.
    if (SoundManager* sound = SoundManager::Instance) {
        sfxMuted ? sound->StopSfx() : sound->PlaySfx();
        musicMuted ? sound->StopMusic() : sound->PlayMusic();
    }
    Haptics::SetEnabled(!vibrationOff);
    ShowState(sfxIcons, sfxOffMarks, sfxMuted, onColor, offColor);
    ShowState(musicIcons, musicOffMarks, musicMuted, onColor, offColor);
    ShowState(vibrationIcons, vibrationOffMarks, vibrationOff, onColor, offColor);
}
