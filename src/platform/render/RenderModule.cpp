/*
 * Puts the render module's types into the registries that loading works from: components by type,
 * the material loader under its asset kind, and RenderSettings under its scene section name.
 */
#include "platform/render/RenderModule.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/geometry/GeometryModule.h"
#include "platform/geometry/Mesh.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneSettings.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"

void RegisterRenderComponents() {
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<Light>();
    ComponentRegistry::Register<ParticleSystem>();
    ComponentRegistry::Register<Outline>();
    AssetLibrary::RegisterLoader(Material::kAssetKind, &Material::LoadAsset);
    RegisterGeometryAssets();
    // RenderSettings::Of looks the section up by this same constant; under another name, it would
    // fall back to the holder's defaults.
    SceneSettings::RegisterSection<RenderSettings>(RenderSettings::kSceneSection);
}
