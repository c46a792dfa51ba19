#include "platform/audio/AudioSource.h"

#include <algorithm>

#include <AL/al.h>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Fields.h"

namespace {
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 10.0f;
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
    // The output's sources are made now, with the scene, rather than by the first plays.
    if (AudioDevice::IsOpen()) {
        Prepare(main_);
        for (Voice& voice : oneShots_) {
            Prepare(voice);
        }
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

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Release(main_);
    for (Voice& voice : oneShots_) {
        Release(voice);
    }
}

void AudioSource::Play() {
    if (!clip) {
        return;
    }
    StartVoice(main_, clip.ptr, 1.0f, loop, false);
}

void AudioSource::PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        return;
    }
    // A voice that has finished: one holding this clip (its buffer stays attached, which costs
    // OpenAL nothing), else one that holds none yet, else the one used longest ago. When every
    // voice sounds, the one-shot that started first.
    auto takenBefore = [](const Voice& voice, const Voice& other) {
        if ((voice.clip == nullptr) != (other.clip == nullptr)) {
            return voice.clip == nullptr;
        }
        return voice.order < other.order;
    };
    Voice* idle = nullptr;
    Voice* oldest = &oneShots_[0];
    for (Voice& voice : oneShots_) {
        if (IsSounding(voice)) {
            oldest = voice.order < oldest->order ? &voice : oldest;
        } else if (voice.clip == oneShot.ptr) {
            idle = &voice;
            break;
        } else if (idle == nullptr || takenBefore(voice, *idle)) {
            idle = &voice;
        }
    }
    Voice* chosen = idle != nullptr ? idle : oldest;
    StartVoice(*chosen, oneShot.ptr, std::max(volumeScale, 0.0f), false, true);
}

void AudioSource::StartVoice(Voice& voice, const std::shared_ptr<AudioClip>& started,
                             float volumeScale, bool looping, bool oneShot) {
    ++playsStarted;
    lastStarted_ = {started, ClampedPitch(), Gain(volumeScale), oneShot};
    voice.volumeScale = volumeScale;
    voice.order = nextOrder_++;
    ApplyLiveSettings();
    const bool own = !oneShot;
    if (!AudioDevice::Ensure()) {
        awaitingOutput_ = own ? looping : awaitingOutput_;
        return;
    }
    if (own) {
        awaitingOutput_ = false;
    }
    if (!Prepare(voice)) {
        return;
    }
    const unsigned buffer = started->Buffer();
    if (buffer == 0) {
        return;
    }
    const ALuint id = voice.id;
    alSourceStop(id);
    // Attach the new buffer before letting go of the old clip, which frees its buffer with it.
    // A voice playing its clip again keeps it attached: OpenAL makes a new queue entry each time
    // a buffer is set, and a stopped source plays again from the start.
    if (voice.clip != started) {
        alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
        voice.clip = started;
    }
    alSourcef(id, AL_PITCH, lastStarted_.pitch);
    alSourcef(id, AL_GAIN, lastStarted_.gain);
    alSourcei(id, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    alSourcePlay(id);
}

void AudioSource::Stop() {
    awaitingOutput_ = false;
    if (!AudioDevice::IsOpen()) {
        return;
    }
    if (IsCurrent(main_)) {
        alSourceStop(main_.id);
    }
    for (const Voice& voice : oneShots_) {
        if (IsCurrent(voice)) {
            alSourceStop(voice.id);
        }
    }
}

bool AudioSource::IsPlaying() const {
    if (IsSounding(main_)) {
        return true;
    }
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [this](const Voice& voice) { return IsSounding(voice); });
}

std::vector<AudioSource::VoiceState> AudioSource::SoundingVoices() const {
    std::vector<VoiceState> states;
    auto read = [&](const Voice& voice, bool oneShot) {
        if (!IsSounding(voice)) {
            return;
        }
        VoiceState state;
        state.clip = voice.clip;
        state.oneShot = oneShot;
        alGetSourcef(voice.id, AL_PITCH, &state.pitch);
        alGetSourcef(voice.id, AL_GAIN, &state.gain);
        ALint looping = AL_FALSE;
        alGetSourcei(voice.id, AL_LOOPING, &looping);
        state.looping = looping == AL_TRUE;
        states.push_back(state);
    };
    read(main_, false);
    for (const Voice& voice : oneShots_) {
        read(voice, true);
    }
    return states;
}

bool AudioSource::Prepare(Voice& voice) {
    if (IsCurrent(voice)) {
        return true;
    }
    // A handle from an earlier output died with it; never hand it to OpenAL.
    voice.id = 0;
    voice.clip.reset();
    ALuint id = 0;
    alGetError();
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR || id == 0) {
        return false;
    }
    // Game sounds are not placed in the world: every source sits on the listener.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
    voice.id = id;
    voice.generation = AudioDevice::Generation();
    return true;
}

bool AudioSource::IsCurrent(const Voice& voice) const {
    return voice.id != 0 && voice.generation == AudioDevice::Generation() && AudioDevice::IsOpen();
}

bool AudioSource::IsSounding(const Voice& voice) const {
    if (!IsCurrent(voice)) {
        return false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(voice.id, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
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
    for (const Voice& voice : oneShots_) {
        if (IsCurrent(voice)) {
            alSourcef(voice.id, AL_GAIN, Gain(voice.volumeScale));
        }
    }
}

void AudioSource::Release(Voice& voice) {
    if (IsCurrent(voice)) {
        alSourceStop(voice.id);
        alDeleteSources(1, &voice.id);
    }
    voice = Voice{};
}

float AudioSource::Gain(float volumeScale) const {
    return mute ? 0.0f : std::max(volume, 0.0f) * volumeScale;
}

float AudioSource::ClampedPitch() const {
    return std::clamp(pitch, kMinPitch, kMaxPitch);
}
