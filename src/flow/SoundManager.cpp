/*
 * Drives two audio sources set by the scene, one for effects and one for music. Awake registers
 * the instance and then raises the effects volume, so a scene begins with effects audible. The on
 * and off switches change only volume, while the clip operations change what the effects source
 * holds or plays.
 */
#include "flow/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"

void SoundManager::Awake() {
    RegisterInstance();
    // This is the overload without a clip: it sets the volume and starts no sound.
    PlaySfx();
}

void SoundManager::OnDestroy() {
    ClearInstance();
}

void SoundManager::Fields(FieldVisitor& v) {
    v.Field("sfxSource", sfxSource);
    v.Field("bgmSource", bgmSource);
    v.Field("lowPitchRange", lowPitchRange);
    v.Field("highPitchRange", highPitchRange);
    v.Field("win", win);
    v.Field("lose", lose);
    v.Field("hit", hit);
    v.Field("waterSplash", waterSplash);
    v.Field("woodBreak", woodBreak);
    v.Field("coinCollect", coinCollect);
    v.Field("bombAppear", bombAppear);
    v.Field("hitMultiple", hitMultiple);
    v.Field("throwKnife", throwKnife);
}

// A scene may leave a source empty (a silent level); the operations then do nothing.

void SoundManager::PlaySfx(const Asset<AudioClip>& clip) {
    if (!sfxSource) {
        return;
    }
    // The pitch is set before the clip is started and stays on the source afterwards, so a later
    // PlaySingle plays at the pitch drawn here.
    sfxSource->pitch = Random::Range(lowPitchRange, highPitchRange);
    sfxSource->clip = clip;
    sfxSource->PlayOneShot(clip);
}

void SoundManager::PlaySfx() {
    if (!sfxSource) {
        return;
    }
    sfxSource->volume = 1.0f;
}

void SoundManager::StopSfx() {
    if (!sfxSource) {
        return;
    }
    // The source is not stopped, so clips requested while effects are off are still started, at
    // volume 0.
    sfxSource->volume = 0.0f;
}

void SoundManager::PlaySingle(const Asset<AudioClip>& clip) {
    if (!sfxSource) {
        return;
    }
    sfxSource->clip = clip;
    sfxSource->Play();
}

void SoundManager::StopSfxClip(const Asset<AudioClip>& clip) {
    if (!sfxSource) {
        return;
    }
    sfxSource->clip = clip;
    sfxSource->Stop();
}

void SoundManager::PlayMusic() {
    if (!bgmSource) {
        return;
    }
    bgmSource->volume = 1.0f;
}

void SoundManager::StopMusic() {
    if (!bgmSource) {
        return;
    }
    bgmSource->volume = 0.0f;
}
