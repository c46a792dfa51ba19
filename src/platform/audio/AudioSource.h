#pragma once
// Plays sound clips for its object: one clip of its own (Play, restarting it; may loop, as music
// does) and any number of overlapping one-shots (PlayOneShot; a new one never cuts one still
// sounding while a voice is free). Volume and mute apply at once to everything it plays; pitch
// applies to its own clip at once and to one-shots started after it was set. A one-shot plays
// on a voice of its clip's (ClipVoices), so that playing costs the output nothing.
//
// Every start is recorded (LastStarted, playsStarted), and the voices sounding can be read back
// from the output (SoundingVoices), so behaviour can be checked on OpenAL's null output; with no
// output at all the source records its starts and plays nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipVoices.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"

class AudioSource : public Component {
    STAIRBLADE_COMPONENT(AudioSource)
  public:
    // One-shots that can sound at once; a further one replaces the one that started first.
    static constexpr int kOneShotVoices = 8;

    // What one start asked the output to play.
    struct Start {
        std::shared_ptr<const AudioClip> clip;
        float pitch = 1.0f;
        float gain = 0.0f;  // volume after mute and the one-shot's volume scale
        bool oneShot = false;
    };
    // One voice sounding now, as the output reports it.
    struct VoiceState {
        std::shared_ptr<const AudioClip> clip;
        float pitch = 1.0f;
        float gain = 0.0f;
        bool looping = false;
        bool oneShot = false;
    };

    // --- settings (scene data) ---
    Asset<AudioClip> clip;
    // Playback speed and pitch factor, 0.01 .. 10.
    float pitch = 1.0f;
    // 0 (silent) .. 1.
    float volume = 1.0f;
    bool loop = false;
    // Plays `clip` whenever the source becomes enabled and active.
    bool playOnAwake = true;
    bool mute = false;

    // --- runtime state ---
    // Starts so far, own clip and one-shots alike.
    int playsStarted = 0;

    // Plays `clip` from its beginning (restarting it if it is sounding). Nothing without a clip.
    void Play();
    // Plays `oneShot` once on top of whatever sounds, at `volumeScale` times the volume.
    void PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale = 1.0f);
    // Stops the own clip and every one-shot.
    void Stop();
    // True while the own clip or a one-shot is sounding (always false with no output).
    bool IsPlaying() const;

    // The most recent start (empty clip before the first).
    const Start& LastStarted() const { return lastStarted_; }
    // The voices sounding now, read from the output; for tests and reports (allocates).
    std::vector<VoiceState> SoundingVoices() const;

    void Fields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void Update(float dt) override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // The own clip's voice: a source of its own, keeping the clip's buffer attached.
    struct Voice {
        unsigned id = 0;
        uint32_t generation = 0;
        // Kept alive while its buffer is attached to the voice.
        std::shared_ptr<const AudioClip> clip;
    };
    // A one-shot, on a voice borrowed from its clip (which keeps the buffer attached).
    struct OneShot {
        // Keeps the clip, and so its voice, alive.
        std::shared_ptr<const AudioClip> clip;
        ClipVoices::Lease lease;
        float volumeScale = 1.0f;
        uint64_t order = 0;
    };

    // Makes sure `voice` has a source on the current output; false when silent.
    bool Prepare(Voice& voice);
    // Counts a start and notes what it asks for.
    void Record(const std::shared_ptr<AudioClip>& started, float volumeScale, bool oneShot);
    void StartOneShot(OneShot& shot, const std::shared_ptr<AudioClip>& started, float volumeScale);
    // Plays `source` from its start at the pitch and gain last started.
    void PlayFromStart(unsigned source, bool looping) const;
    bool IsCurrent(const Voice& voice) const;
    bool IsSounding(const Voice& voice) const;
    bool IsSounding(const OneShot& shot) const;
    // The source of the voice `shot` still holds; 0 once its clip's voice went to another play.
    unsigned HeldSource(const OneShot& shot) const;
    void ApplyLiveSettings();
    void Release(Voice& voice);
    float Gain(float volumeScale) const;
    float ClampedPitch() const;

    Voice main_;
    std::array<OneShot, kOneShotVoices> oneShots_;
    uint64_t nextOrder_ = 1;
    Start lastStarted_;
    // The settings last handed to the output, so that Update talks to it only on a change.
    float appliedVolume_ = -1.0f;
    float appliedPitch_ = -1.0f;
    bool appliedMute_ = false;
    bool appliedLoop_ = false;
    // The own clip was started looping (music) while there was no output: it starts once one
    // opens (the browser's, at the first gesture), unless stopped first.
    bool awaitingOutput_ = false;
};
