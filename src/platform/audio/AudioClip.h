#pragma once
// A sound the game can play: mono 16-bit samples at a sample rate, shared as the asset kind
// "sound" (assets/sounds/<name>.json, a SoundRecipe synthesised when loaded). On the open sound
// output it gets an OpenAL buffer and voices holding it, made when it is handed over (or on
// first play) and freed with the clip. A loaded recipe is synthesised on the one sound worker
// thread, off the level's load and first frame; the samples are waited for only when first asked
// for (a clip is rarely played in its level's first frame). Once the output holds them, a
// synthesised clip lets its own copy go and makes it again from the recipe if it is asked for
// later (a new output, a test reading it).
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/ClipVoices.h"

struct SoundRecipe;

class AudioClip {
  public:
    static constexpr const char* kAssetKind = "sound";

    // Holds `samples` (mono, 16-bit) played at `sampleRate` samples per second.
    AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);
    // The sound of `recipe`, synthesised on the sound worker (here, where no thread can start).
    AudioClip(std::string name, const SoundRecipe& recipe);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Synthesises the clip of assets/sounds/<name>.json. Null with `error` naming the file and
    // the field when it cannot be read or is not a valid recipe.
    static std::shared_ptr<AudioClip> Load(const std::string& name, std::string& error);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    // Waits for a clip still being synthesised, and makes again the samples of one the output
    // has taken. The reference holds until the next Buffer().
    const std::vector<int16_t>& Samples() const;
    // True while the clip holds its own copy of the samples (for tests).
    bool HoldsSamples() const;
    // Seconds the clip lasts at pitch 1.
    float Duration() const;
    // Root mean square level in 0..1 (0: silence).
    float Rms() const;

    // The OpenAL buffer holding the samples on the open output, uploaded on first call; 0 when
    // no output is open. Audio module only (sources attach it).
    unsigned Buffer() const;
    // The output's voices holding this clip's buffer, which sources borrow to play it. Audio
    // module only.
    ClipVoices& Voices() const { return voices_; }
    // Hands the next loaded clip whose synthesis has finished to the open output, with voices
    // holding it, so that a sound's first play in a level costs no upload; nothing when none is
    // ready or no output is open. The app calls it once a frame, from the main thread.
    static void HandOverOne();
    // Hands every loaded clip to the open output, waiting for those still being synthesised, and
    // readies the output to sound all their voices: a level's first frame does, so that play
    // makes OpenAL allocate nothing (no copy of a sound, no queue entry, no record of a playing
    // voice) and runs no synthesis.
    static void HandOverAll();

  private:
    // The next loaded clip not yet handed over, taken off the waiting list; null when none is
    // left or, unless `wait`, when the next one is still being synthesised.
    static std::shared_ptr<const AudioClip> TakeNextWaiting(bool wait);
    // Uploads the clip and makes the voices kept for it.
    void HandOver() const;

    std::string name_;
    int sampleRate_;
    size_t sampleCount_;
    std::unique_ptr<const SoundRecipe> recipe_;  // null for a clip given its samples
    mutable std::vector<int16_t> samples_;
    mutable std::future<std::vector<int16_t>> rendering_;
    mutable unsigned buffer_ = 0;
    mutable uint32_t bufferGeneration_ = 0;
    mutable ClipVoices voices_;
};
