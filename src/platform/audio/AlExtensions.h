#pragma once
// Internal to the audio backend: the OpenAL extension names it uses. OpenAL Soft ships them in
// alext.h and efx.h; the browser's OpenAL (Emscripten's, over Web Audio) knows some of the
// extensions but ships neither header, so their names are given here for it.
#include <AL/al.h>
#include <AL/alc.h>

#ifdef __EMSCRIPTEN__
#define ALC_HRTF_SOFT 0x1992
#define ALC_MAX_AUXILIARY_SENDS 0x20003
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_SHORT_SOFT 0x1402
#define ALC_STEREO_SOFT 0x1501
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar* deviceName);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice* device, ALCvoid* buffer, ALCsizei samples);
typedef void (*LPALCDEVICEPAUSESOFT)(ALCdevice* device);
#else
#include <AL/alext.h>
#include <AL/efx.h>
#endif
