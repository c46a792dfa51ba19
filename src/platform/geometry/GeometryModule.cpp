/*
 * Links the mesh asset kind to the loader Mesh itself provides.
 */
#include "platform/geometry/GeometryModule.h"

#include "platform/geometry/Mesh.h"
#include "platform/io/AssetLibrary.h"

void RegisterGeometryAssets() {
    AssetLibrary::RegisterLoader(Mesh::kAssetKind, &Mesh::LoadAsset);
}
