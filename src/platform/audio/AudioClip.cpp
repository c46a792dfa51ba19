#include "platform/audio/AudioClip.h"

#include <cmath>
#include <system_error>

#include <AL/al.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SoundSynthesizer.h"
#include "platform/core/Log.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/JsonText.h"

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      sampleCount_(samples.size()),
      samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int sampleRate, size_t sampleCount,
                     std::future<std::vector<int16_t>> rendering)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      sampleCount_(sampleCount),
      rendering_(std::move(rendering)) {}

const std::vector<int16_t>& AudioClip::Samples() const {
    if (rendering_.valid()) {
        samples_ = rendering_.get();
    }
    return samples_;
}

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
    try {
        return std::make_shared<AudioClip>(
            name, recipe.sampleRate, SoundSynthesizer::SampleCount(recipe),
            std::async(std::launch::async, [recipe] { return SoundSynthesizer::Render(recipe); }));
    } catch (const std::system_error&) {
        // No thread to be had: synthesise here.
        return std::make_shared<AudioClip>(name, recipe.sampleRate,
                                           SoundSynthesizer::Render(recipe));
    }
}

float AudioClip::Duration() const {
    return sampleRate_ > 0 ? static_cast<float>(sampleCount_) / sampleRate_ : 0.0f;
}

float AudioClip::Rms() const {
    if (Samples().empty()) {
        return 0.0f;
    }
    double sum = 0.0;
    for (const int16_t sample : Samples()) {
        const double value = sample / 32768.0;
        sum += value * value;
    }
    return static_cast<float>(std::sqrt(sum / Samples().size()));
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
    const std::vector<int16_t>& samples = Samples();
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), sampleRate_);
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
