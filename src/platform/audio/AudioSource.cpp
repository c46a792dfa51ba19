#include "platform/audio/AudioSource.h"

#include <algorithm>

#include <AL/al.h>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Fields.h"

namespace {
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 10.0f;

bool Sounds(unsigned source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}
}  // namespace

void AudioSource::Fields(FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("pitch", pitch, FieldRange{0.01, 10});
    v.Field("volume", volume, FieldRange{0, 10});
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
    v.Field("mute", mute);
    v.Field("playsStarted", playsStarted);
}

void AudioSource::OnEnable() {
    // The output's source for the own clip is made now, with the scene, rather than by the first
    // play; one-shots play on their clips' voices.
    if (AudioDevice::IsOpen()) {
        Prepare(main_);
    }
    if (playOnAwake && clip) {
        Play();
    }
}

void AudioSource::Update(float dt) {
    (void)dt;
    if (awaitingOutput_ && AudioDevice::IsOpen()) {
        awaitingOutput_ = false;
        Play();
    }
    if (volume != appliedVolume_ || pitch != appliedPitch_ || mute != appliedMute_ ||
        loop != appliedLoop_) {
        ApplyLiveSettings();
    }
}

// Only stops: the voices keep their sources and clips, ready for the next start; OnDestroy frees
// them.
void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    Release(main_);
    oneShots_ = {};
}

void AudioSource::Play() {
    if (!clip) {
        return;
    }
    Record(clip.ptr, 1.0f, false);
    if (!AudioDevice::Ensure()) {
        awaitingOutput_ = loop;
        return;
    }
    awaitingOutput_ = false;
    const unsigned buffer = Prepare(main_) ? clip->Buffer() : 0;
    if (buffer == 0) {
        return;
    }
    alSourceStop(main_.id);
    // Attach the new buffer before letting go of the old clip, which frees its buffer with it.
    // A voice playing its clip again keeps it attached: OpenAL makes a new queue entry each time
    // a buffer is set, and a stopped source plays again from the start.
    if (main_.clip != clip.ptr) {
        alSourcei(main_.id, AL_BUFFER, static_cast<ALint>(buffer));
        main_.clip = clip.ptr;
    }
    PlayFromStart(main_.id, loop);
}

void AudioSource::PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        return;
    }
    // A one-shot that has finished; when every one sounds, the one that started first.
    OneShot* idle = nullptr;
    OneShot* oldest = &oneShots_[0];
    for (OneShot& shot : oneShots_) {
        if (IsSounding(shot)) {
            oldest = shot.order < oldest->order ? &shot : oldest;
        } else if (idle == nullptr) {
            idle = &shot;
        }
    }
    StartOneShot(idle != nullptr ? *idle : *oldest, oneShot.ptr, std::max(volumeScale, 0.0f));
}

void AudioSource::Record(const std::shared_ptr<AudioClip>& started, float volumeScale,
                         bool oneShot) {
    ++playsStarted;
    lastStarted_ = {started, ClampedPitch(), Gain(volumeScale), oneShot};
    ApplyLiveSettings();
}

void AudioSource::StartOneShot(OneShot& shot, const std::shared_ptr<AudioClip>& started,
                               float volumeScale) {
    shot.volumeScale = volumeScale;
    shot.order = nextOrder_++;
    Record(started, volumeScale, true);
    if (!AudioDevice::Ensure()) {
        return;
    }
    // Cut off what it still sounds (every one-shot sounding: the oldest).
    if (const unsigned cut = HeldSource(shot)) {
        alSourceStop(cut);
    }
    const unsigned buffer = started->Buffer();
    shot.clip = started;
    shot.lease = buffer != 0 ? started->Voices().Borrow(buffer) : ClipVoices::Lease{};
    if (const unsigned source = HeldSource(shot)) {
        PlayFromStart(source, false);
    }
}

void AudioSource::PlayFromStart(unsigned source, bool looping) const {
    alSourcef(source, AL_PITCH, lastStarted_.pitch);
    alSourcef(source, AL_GAIN, lastStarted_.gain);
    alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
}

void AudioSource::Stop() {
    awaitingOutput_ = false;
    if (!AudioDevice::IsOpen()) {
        return;
    }
    if (IsCurrent(main_)) {
        alSourceStop(main_.id);
    }
    for (const OneShot& shot : oneShots_) {
        if (const unsigned source = HeldSource(shot)) {
            alSourceStop(source);
        }
    }
}

bool AudioSource::IsPlaying() const {
    if (IsSounding(main_)) {
        return true;
    }
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [this](const OneShot& shot) { return IsSounding(shot); });
}

std::vector<AudioSource::VoiceState> AudioSource::SoundingVoices() const {
    std::vector<VoiceState> states;
    auto read = [&](unsigned source, const std::shared_ptr<const AudioClip>& playing,
                    bool oneShot) {
        VoiceState state;
        state.clip = playing;
        state.oneShot = oneShot;
        alGetSourcef(source, AL_PITCH, &state.pitch);
        alGetSourcef(source, AL_GAIN, &state.gain);
        ALint looping = AL_FALSE;
        alGetSourcei(source, AL_LOOPING, &looping);
        state.looping = looping == AL_TRUE;
        states.push_back(state);
    };
    if (IsSounding(main_)) {
        read(main_.id, main_.clip, false);
    }
    for (const OneShot& shot : oneShots_) {
        if (IsSounding(shot)) {
            read(HeldSource(shot), shot.clip, true);
        }
    }
    return states;
}

bool AudioSource::Prepare(Voice& voice) {
    if (IsCurrent(voice)) {
        return true;
    }
    // A handle from an earlier output died with it; never hand it to OpenAL.
    voice = Voice{};
    voice.id = AudioDevice::MakeSource();
    voice.generation = AudioDevice::Generation();
    return voice.id != 0;
}

// A source was made, it belongs to the latest output, and that output is still open. Close leaves
// the generation unchanged, so the number alone would not reveal a closed output.
bool AudioSource::IsCurrent(const Voice& voice) const {
    return voice.id != 0 && voice.generation == AudioDevice::Generation() && AudioDevice::IsOpen();
}

bool AudioSource::IsSounding(const Voice& voice) const {
    return IsCurrent(voice) && Sounds(voice.id);
}

bool AudioSource::IsSounding(const OneShot& shot) const {
    const unsigned source = HeldSource(shot);
    return source != 0 && Sounds(source);
}

unsigned AudioSource::HeldSource(const OneShot& shot) const {
    return shot.clip != nullptr ? shot.clip->Voices().Held(shot.lease) : 0;
}

void AudioSource::ApplyLiveSettings() {
    appliedVolume_ = volume;
    appliedPitch_ = pitch;
    appliedMute_ = mute;
    appliedLoop_ = loop;
    if (!AudioDevice::IsOpen()) {
        return;
    }
    if (IsCurrent(main_)) {
        alSourcef(main_.id, AL_GAIN, Gain(1.0f));
        alSourcef(main_.id, AL_PITCH, ClampedPitch());
        alSourcei(main_.id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    // One-shots keep the pitch they started with (effects each get their own), but follow the
    // volume, so that switching effects off silences those still sounding.
    for (const OneShot& shot : oneShots_) {
        if (const unsigned source = HeldSource(shot)) {
            alSourcef(source, AL_GAIN, Gain(shot.volumeScale));
        }
    }
}

void AudioSource::Release(Voice& voice) {
    if (IsCurrent(voice)) {
        alSourceStop(voice.id);
        alDeleteSources(1, &voice.id);
    }
    // Clearing the voice drops its clip, so this follows the source's deletion: OpenAL does not
    // delete a buffer still attached to a source.
    voice = Voice{};
}

// At volume 0.5 a one-shot scaled by 0.5 gets 0.25; a negative volume counts as 0, and mute wins
// over both.
float AudioSource::Gain(float volumeScale) const {
    return mute ? 0.0f : std::max(volume, 0.0f) * volumeScale;
}

float AudioSource::ClampedPitch() const {
    return std::clamp(pitch, kMinPitch, kMaxPitch);
}
