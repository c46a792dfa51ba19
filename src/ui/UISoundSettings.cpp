#include "ui/UISoundSettings.h"

#include "flow/SoundManager.h"
#include "platform/core/Fields.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Image.h"

void UISoundSettings::RegisterMethods(ComponentType& type) {
    type.Method("OnTapSfx", &UISoundSettings::OnTapSfx);
    type.Method("OnTapMusic", &UISoundSettings::OnTapMusic);
}

void UISoundSettings::Start() {
    sfxMuted = SettingsStore::GetInt(kKeySfxMuted) != 0;
    musicMuted = SettingsStore::GetInt(kKeyMusicMuted) != 0;
    Apply();
}

void UISoundSettings::Fields(FieldVisitor& v) {
    v.Field("sfxIcon", sfxIcon);
    v.Field("musicIcon", musicIcon);
    v.Field("sfxOffMark", sfxOffMark);
    v.Field("musicOffMark", musicOffMark);
    v.Field("onColor", onColor);
    v.Field("offColor", offColor);
    v.Field("click", click);
    v.Field("sfxMuted", sfxMuted);
    v.Field("musicMuted", musicMuted);
}

void UISoundSettings::OnTapSfx() {
    sfxMuted = !sfxMuted;
    SettingsStore::SetInt(kKeySfxMuted, sfxMuted ? 1 : 0);
    Apply();
    if (!sfxMuted && click && SoundManager::Instance != nullptr) {
        SoundManager::Instance->PlaySfx(click);
    }
}

void UISoundSettings::OnTapMusic() {
    musicMuted = !musicMuted;
    SettingsStore::SetInt(kKeyMusicMuted, musicMuted ? 1 : 0);
    Apply();
}

void UISoundSettings::Apply() {
    if (SoundManager* sound = SoundManager::Instance) {
        sfxMuted ? sound->StopSfx() : sound->PlaySfx();
        musicMuted ? sound->StopMusic() : sound->PlayMusic();
    }
    if (sfxIcon) {
        sfxIcon->color = sfxMuted ? offColor : onColor;
    }
    if (musicIcon) {
        musicIcon->color = musicMuted ? offColor : onColor;
    }
    if (sfxOffMark) {
        sfxOffMark->SetActive(sfxMuted);
    }
    if (musicOffMark) {
        musicOffMark->SetActive(musicMuted);
    }
}
