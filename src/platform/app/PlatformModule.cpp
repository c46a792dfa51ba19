/*
 * Calls the modules' registration functions one after another, then registers DemoPanel itself, so
 * that components can afterwards be looked up in ComponentRegistry by type name.
 */
#include "platform/app/PlatformModule.h"

#include "platform/anim/AnimModule.h"
#include "platform/app/DemoPanel.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/io/IoModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"

void RegisterPlatformComponents() {
    RegisterIoComponents();
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterAnimComponents();
    RegisterUiComponents();
    RegisterAudioComponents();
    ComponentRegistry::Register<DemoPanel>();
}
