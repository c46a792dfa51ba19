#include "platform/audio/AudioClip.h"

#include <chrono>
#include <cmath>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include <AL/al.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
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

namespace {
// One thread synthesises the clips loaded, in the order they were loaded, and ends when none is
// left: a level's sounds load together, and a thread for each would cost each its own stack and
// malloc arena.
class SoundWorker {
  public:
    using Job = std::packaged_task<std::vector<int16_t>()>;
    // Queues `recipe`; throws std::system_error when no thread can be started for it.
    static std::future<std::vector<int16_t>> Synthesise(const SoundRecipe& recipe) {
        Job job([recipe] { return SoundSynthesizer::Render(recipe); });
        std::future<std::vector<int16_t>> result = job.get_future();
        Queue& queue = Shared();
        std::lock_guard<std::mutex> lock(queue.mutex);
        queue.jobs.push_back(std::move(job));
        if (!queue.running) {
            try {
                std::thread(&SoundWorker::Drain).detach();
            } catch (const std::system_error&) {
                queue.jobs.pop_back();
                throw;
            }
            queue.running = true;
        }
        return result;
    }

  private:
    struct Queue {
        std::mutex mutex;
        std::deque<Job> jobs;
        bool running = false;
    };
    // Never destroyed: the worker may still be finishing a clip while the process exits.
    static Queue& Shared() {
        static Queue* queue = new Queue();
        return *queue;
    }
    static void Drain() {
        Queue& queue = Shared();
        for (;;) {
            Job job;
            {
                std::lock_guard<std::mutex> lock(queue.mutex);
                if (queue.jobs.empty()) {
                    queue.running = false;
                    return;
                }
                job = std::move(queue.jobs.front());
                queue.jobs.pop_front();
            }
            job();
        }
    }
};

// Loaded clips not yet handed to the output, in load order (the order the worker makes them).
// Clips load on the scene loader's thread too.
struct Waiting {
    std::mutex mutex;
    std::deque<std::weak_ptr<const AudioClip>> clips;
};
// Never destroyed, like the worker's queue: clips may be freed during exit.
Waiting& WaitingClips() {
    static Waiting* waiting = new Waiting();
    return *waiting;
}
}  // namespace

AudioClip::AudioClip(std::string name, const SoundRecipe& recipe)
    : name_(std::move(name)),
      sampleRate_(recipe.sampleRate),
      sampleCount_(SoundSynthesizer::SampleCount(recipe)),
      recipe_(std::make_unique<SoundRecipe>(recipe)) {
    try {
        rendering_ = SoundWorker::Synthesise(recipe);
    } catch (const std::system_error&) {
        samples_ = SoundSynthesizer::Render(recipe);
    }
}

const std::vector<int16_t>& AudioClip::Samples() const {
    if (rendering_.valid()) {
        samples_ = rendering_.get();
    } else if (samples_.empty() && recipe_ != nullptr && sampleCount_ > 0) {
        samples_ = SoundSynthesizer::Render(*recipe_);
    }
    return samples_;
}

bool AudioClip::HoldsSamples() const {
    return rendering_.valid() || !samples_.empty();
}

AudioClip::~AudioClip() {
    // Sources keep the clips they have attached alive, so the buffer is free to go once the
    // clip's own voices are; a buffer made for an earlier output went with that output.
    voices_.Release();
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
    auto clip = std::make_shared<AudioClip>(name, recipe);
    Waiting& waiting = WaitingClips();
    std::lock_guard<std::mutex> lock(waiting.mutex);
    // Clips gone before any output took them (no output open) would keep their memory here.
    std::erase_if(waiting.clips, [](const auto& each) { return each.expired(); });
    waiting.clips.push_back(clip);
    return clip;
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
    if (recipe_ != nullptr) {
        // The output keeps its own copy; ours can be made again from the recipe.
        samples_ = std::vector<int16_t>();
    }
    return buffer_;
}

std::shared_ptr<const AudioClip> AudioClip::TakeNextWaiting(bool wait) {
    Waiting& waiting = WaitingClips();
    std::lock_guard<std::mutex> lock(waiting.mutex);
    while (!waiting.clips.empty()) {
        std::shared_ptr<const AudioClip> next = waiting.clips.front().lock();
        if (!wait && next != nullptr && next->rendering_.valid() &&
            next->rendering_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            return nullptr;  // the worker is still on it; the ones after it are not made yet
        }
        waiting.clips.pop_front();
        if (next != nullptr) {
            return next;  // (a clip played already has its buffer, but still its voices to get)
        }
    }
    return nullptr;
}

void AudioClip::HandOver() const {
    // As many as one source sounds at once: a source playing the clip again and again, each
    // overlapping the last, finds one free.
    voices_.Keep(Buffer(), AudioSource::kOneShotVoices);
}

void AudioClip::HandOverOne() {
    if (!AudioDevice::IsOpen()) {
        return;
    }
    if (const std::shared_ptr<const AudioClip> next = TakeNextWaiting(false)) {
        next->HandOver();
    }
}

void AudioClip::HandOverAll() {
    if (!AudioDevice::IsOpen()) {
        return;
    }
    std::vector<unsigned> voices;
    while (const std::shared_ptr<const AudioClip> next = TakeNextWaiting(true)) {
        next->HandOver();
        next->voices_.AppendIdle(voices);
    }
    AudioDevice::ReadyPlayRecords(voices);
}
