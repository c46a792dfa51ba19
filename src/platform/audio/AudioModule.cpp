/*
 * Hooks sound into the engine: one component type, and a loader whose typed clip pointer becomes a
 * void pointer for the asset library's common signature.
 */
#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/io/AssetLibrary.h"

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>();
    AssetLibrary::RegisterLoader(
        AudioClip::kAssetKind, [](const std::string& name, std::string& error) {
            return std::static_pointer_cast<void>(AudioClip::Load(name, error));
        });
}
