#include "platform/audio/AudioClip.h"

#include <cmath>

#include <AL/al.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SoundSynthesizer.h"
#include "platform/core/Log.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/JsonText.h"

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {}

AudioClip::~AudioClip() {
    // Sources keep the clips they have attached alive, so the buffer is free to go; a buffer made
    // for an earlier output went with that output.
    if (buffer_ != 0 && bufferGeneration_ == AudioDevice::Generation() && AudioDevice::IsOpen()) {
        alDeleteBuffers(1, &buffer_);
    }
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name, std::string& error) {
    const std::string relative = "sounds/" + name + ".json";
    std::string text;
    if (!JsonText::ReadFile(AssetLibrary::PathOf(relative), text, error)) {
        error = relative + ": cannot open the sound recipe (" + error + ")";
        return nullptr;
    }
    SoundRecipe recipe;
    if (!SoundRecipe::Parse(text, relative, recipe, error)) {
        return nullptr;
    }
    return std::make_shared<AudioClip>(name, recipe.sampleRate, SoundSynthesizer::Render(recipe));
}

float AudioClip::Duration() const {
    return sampleRate_ > 0 ? static_cast<float>(samples_.size()) / sampleRate_ : 0.0f;
}

float AudioClip::Rms() const {
    if (samples_.empty()) {
        return 0.0f;
    }
    double sum = 0.0;
    for (const int16_t sample : samples_) {
        const double value = sample / 32768.0;
        sum += value * value;
    }
    return static_cast<float>(std::sqrt(sum / samples_.size()));
}

unsigned AudioClip::Buffer() const {
    if (!AudioDevice::IsOpen()) {
        return 0;
    }
    if (buffer_ != 0 && bufferGeneration_ == AudioDevice::Generation()) {
        return buffer_;
    }
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, samples_.data(),
                 static_cast<ALsizei>(samples_.size() * sizeof(int16_t)), sampleRate_);
    if (const ALenum failure = alGetError(); failure != AL_NO_ERROR) {
        if (buffer != 0) {
            alDeleteBuffers(1, &buffer);
        }
        Log::Error("audio: the sound \"" + name_ + "\" could not be handed to the output (" +
                   std::string(alGetString(failure)) + "); it plays silent");
        return 0;
    }
    buffer_ = buffer;
    bufferGeneration_ = AudioDevice::Generation();
    return buffer_;
}
