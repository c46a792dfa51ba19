#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/audio/AlExtensions.h"
#include "platform/core/Log.h"

namespace {

struct Output {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    uint32_t generation = 0;
    bool attempted = false;
    bool held = false;
    bool paused = false;
    bool loopback = false;
    std::string name;
    // What Mix renders into, kept from one call to the next.
    std::vector<int16_t> mixed;
};

// Never destroyed: clips held by the asset cache free their buffers during exit, after function
// statics made later than the cache are gone.
Output& Current() {
    static Output* output = new Output();
    return *output;
}

}  // namespace

void AudioDevice::PrepareEnvironment() {
    // OpenAL Soft reports its own failures on standard error as well; our one line says it all,
    // unless a developer asks for OpenAL's own report by setting the level.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
}

namespace {

// Makes a context on `device` (null: it did not open) and makes it current; false, with the
// error line naming `what`, when that fails. `format` leads the attributes (a loopback output's
// sample format; empty for a device).
bool Start(ALCdevice* device, std::vector<ALCint> format, const std::string& what) {
    // What the game's sounds need: they sound at the listener, unplaced, with no effects, so no
    // head-related filtering and no effect sends (each send costs OpenAL Soft some 3 KiB for
    // every one of its 256 voices). An output that refuses these gets its defaults.
    std::vector<ALCint> attributes = format;
    attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_FALSE, ALC_MAX_AUXILIARY_SENDS, 0, 0});
    format.push_back(0);
    ALCcontext* context = device != nullptr ? alcCreateContext(device, attributes.data()) : nullptr;
    if (device != nullptr && context == nullptr) {
        context = alcCreateContext(device, format.size() > 1 ? format.data() : nullptr);
    }
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        if (device != nullptr) {
            alcCloseDevice(device);
        }
        Log::Error("audio: no sound output" + what +
                   " could be opened; the game runs silent (set ALSOFT_LOGLEVEL=3 for "
                   "OpenAL's report)");
        return false;
    }
    Output& output = Current();
    output.device = device;
    output.context = context;
    ++output.generation;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    output.name = name != nullptr ? name : "";
    return true;
}

}  // namespace

bool AudioDevice::Open(const std::string& deviceName) {
    Close();  // also clears a pause
    Current().attempted = true;
    Current().held = false;
    PrepareEnvironment();
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    return Start(device, {}, deviceName.empty() ? std::string() : " named \"" + deviceName + "\"");
}

bool AudioDevice::OpenLoopback(int sampleRate) {
    Close();
    Current().attempted = true;
    PrepareEnvironment();
    ALCdevice* device = nullptr;
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_TRUE) {
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        device = open != nullptr ? open(nullptr) : nullptr;
    }
    const bool started = Start(device,
                               {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                ALC_SHORT_SOFT, ALC_FREQUENCY, sampleRate},
                               " (the loopback)");
    Current().loopback = started;
    return started;
}

void AudioDevice::Mix(int frames) {
    Output& output = Current();
    if (!output.loopback || frames <= 0) {
        return;
    }
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(output.device, "alcRenderSamplesSOFT"));
    if (render != nullptr) {
        output.mixed.resize(std::max(output.mixed.size(), static_cast<size_t>(frames) * 2));
        render(output.device, output.mixed.data(), frames);
    }
}

void AudioDevice::Close() {
    Output& output = Current();
    if (output.context != nullptr) {
        // Destroying the context frees its sources; closing the device frees the buffers.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(output.context);
        alcCloseDevice(output.device);
    }
    output.device = nullptr;
    output.context = nullptr;
    output.paused = false;
    output.loopback = false;
    output.name.clear();
}

bool AudioDevice::IsOpen() {
    return Current().context != nullptr;
}

bool AudioDevice::Ensure() {
    Output& output = Current();
    if (output.context != nullptr) {
        return true;
    }
    if (output.attempted || output.held) {
        return false;
    }
    return Open();
}

void AudioDevice::HoldUntilAllowed() {
    Close();
    Output& output = Current();
    output.held = true;
    output.attempted = false;  // Allow opens it, as a first attempt
}

void AudioDevice::Allow() {
    if (Current().held) {
        Open();
    }
}

uint32_t AudioDevice::Generation() {
    return Current().generation;
}

const std::string& AudioDevice::DeviceName() {
    return Current().name;
}

void AudioDevice::SetPaused(bool paused) {
    Output& output = Current();
    output.paused = paused;
    if (output.device == nullptr ||
        alcIsExtensionPresent(output.device, "ALC_SOFT_pause_device") != ALC_TRUE) {
        return;
    }
    auto call = reinterpret_cast<LPALCDEVICEPAUSESOFT>(
        alcGetProcAddress(output.device, paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
    if (call != nullptr) {
        call(output.device);
    }
}

bool AudioDevice::IsPaused() {
    return Current().paused;
}

unsigned AudioDevice::MakeSource() {
    if (!IsOpen()) {
        return 0;
    }
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) {
        return 0;
    }
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    return source;
}

namespace {
#ifdef __EMSCRIPTEN__
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif
}  // namespace

void AudioDevice::ReadyPlayRecords(const std::vector<unsigned>& idleSources) {
    // The browser's OpenAL (Emscripten's, over Web Audio) keeps no such records, and its
    // alSourcePlayv and alSourceStopv look the sources up wrongly and throw.
    if (kBrowser || !IsOpen() || idleSources.empty()) {
        return;
    }
    const auto count = static_cast<ALsizei>(idleSources.size());
    // Each play takes a record from the output's free list, making one when the list is empty,
    // and the mixer gives it back once it has read it: played together, the sources leave
    // behind a record for each. One more change of a playing source makes the one spare that a
    // play then always finds, even when every voice's record is still waiting for the mixer.
    for (const unsigned source : idleSources) {
        alSourcef(source, AL_GAIN, 0.0f);
    }
    alSourcePlayv(count, idleSources.data());
    alSourcef(idleSources.front(), AL_GAIN, 0.0f);
    alSourceStopv(count, idleSources.data());
}
