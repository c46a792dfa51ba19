#pragma once
// Plays the game's sound effects through one effects source, each at a slightly random pitch so
// that repeats do not sound identical, and switches effects and music on and off by volume.
// Callers pass one of its clip fields to PlaySfx.
#include "platform/audio/AudioClip.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class AudioSource;

class SoundManager : public Component, public Singleton<SoundManager> {
    STAIRBLADE_COMPONENT(SoundManager)
  public:
    // Registers the instance and turns effects on.
    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;

    // Plays `clip` once on the effects source at a random pitch in [lowPitchRange,
    // highPitchRange], on top of any effect still sounding.
    void PlaySfx(const Asset<AudioClip>& clip);
    // Effects on (volume 1) / off (volume 0); the setting holds until changed.
    void PlaySfx();
    void StopSfx();
    // Makes `clip` the effects source's own clip and plays it from the start (pitch as last set).
    void PlaySingle(const Asset<AudioClip>& clip);
    // Makes `clip` the effects source's own clip and stops the source.
    void StopSfxClip(const Asset<AudioClip>& clip);
    // Music on (volume 1) / off (volume 0); what plays is the music source's own setting.
    void PlayMusic();
    void StopMusic();

    Ref<AudioSource> sfxSource;
    Ref<AudioSource> bgmSource;
    float lowPitchRange = 0.95f;
    float highPitchRange = 1.05f;
    Asset<AudioClip> win;
    Asset<AudioClip> lose;
    Asset<AudioClip> hit;
    Asset<AudioClip> waterSplash;
    Asset<AudioClip> woodBreak;
    Asset<AudioClip> coinCollect;
    Asset<AudioClip> bombAppear;
    Asset<AudioClip> hitMultiple;
    Asset<AudioClip> throwKnife;
};
