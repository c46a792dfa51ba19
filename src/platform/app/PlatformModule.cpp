#include "platform/app/PlatformModule.h"

#include "platform/anim/AnimModule.h"
#include "platform/io/IoModule.h"
#include "platform/render/RenderModule.h"

// Modules still being written register once their header exists.
#if __has_include("platform/physics/PhysicsModule.h")
#include "platform/physics/PhysicsModule.h"
#define STAIRBLADE_HAS_PHYSICS 1
#endif
#if __has_include("platform/ui/UiModule.h")
#include "platform/ui/UiModule.h"
#define STAIRBLADE_HAS_UI 1
#endif
#if __has_include("platform/audio/AudioModule.h")
#include "platform/audio/AudioModule.h"
#define STAIRBLADE_HAS_AUDIO 1
#endif
#if __has_include("platform/tween/TweenModule.h")
#include "platform/tween/TweenModule.h"
#define STAIRBLADE_HAS_TWEEN_MODULE 1
#endif

void RegisterPlatformComponents() {
    RegisterIoComponents();
    RegisterRenderComponents();
#ifdef STAIRBLADE_HAS_PHYSICS
    RegisterPhysicsComponents();
#endif
    RegisterAnimComponents();
#ifdef STAIRBLADE_HAS_TWEEN_MODULE
    RegisterTweenComponents();
#endif
#ifdef STAIRBLADE_HAS_UI
    RegisterUiComponents();
#endif
#ifdef STAIRBLADE_HAS_AUDIO
    RegisterAudioComponents();
#endif
}
