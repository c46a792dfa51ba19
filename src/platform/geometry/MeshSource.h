#pragma once
// A component that shows a mesh (the renderer's MeshRenderer), seen by what needs its shape
// without depending on drawing: a MeshCollider with no mesh of its own takes its object's.
#include "platform/core/Asset.h"
#include "platform/geometry/Mesh.h"

class MeshSource {
  public:
    virtual ~MeshSource() = default;
    // The mesh this component shows; may be empty.
    virtual const Asset<Mesh>& SourceMesh() const = 0;
};
