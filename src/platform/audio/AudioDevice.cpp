#include "platform/audio/AudioDevice.h"

#include <cstdlib>

#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
// The browser's OpenAL (Web Audio) has the extensions' names but not their headers.
#define ALC_HRTF_SOFT 0x1992
#define ALC_MAX_AUXILIARY_SENDS 0x20003
typedef void (*LPALCDEVICEPAUSESOFT)(ALCdevice* device);
#else
#include <AL/alext.h>
#include <AL/efx.h>
#endif

#include "platform/core/Log.h"

namespace {

struct Output {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    uint32_t generation = 0;
    bool attempted = false;
    bool held = false;
    bool paused = false;
    std::string name;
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

bool AudioDevice::Open(const std::string& deviceName) {
    Close();  // also clears a pause
    Output& output = Current();
    output.attempted = true;
    output.held = false;
    PrepareEnvironment();
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    // What the game's sounds need: they sound at the listener, unplaced, with no effects, so no
    // head-related filtering and no effect sends (each send costs OpenAL Soft some 3 KiB for
    // every one of its 256 voices). An output that refuses these gets its defaults.
    const ALCint attributes[] = {ALC_HRTF_SOFT, ALC_FALSE, ALC_MAX_AUXILIARY_SENDS, 0, 0};
    ALCcontext* context = device != nullptr ? alcCreateContext(device, attributes) : nullptr;
    if (device != nullptr && context == nullptr) {
        context = alcCreateContext(device, nullptr);
    }
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        if (device != nullptr) {
            alcCloseDevice(device);
        }
        Log::Error("audio: no sound output" +
                   (deviceName.empty() ? std::string() : " named \"" + deviceName + "\"") +
                   " could be opened; the game runs silent (set ALSOFT_LOGLEVEL=3 for "
                   "OpenAL's report)");
        return false;
    }
    output.device = device;
    output.context = context;
    ++output.generation;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    output.name = name != nullptr ? name : "";
    return true;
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
