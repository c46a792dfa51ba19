#pragma once
// Draws a mesh with a material at its object's transform. Several renderers per object tree are
// normal (a body and a head, a blade and its handle). The shared material stays untouched by
// colour changes: the first GetMaterial() (or SetColor) gives this renderer its own copy. The
// copy is kept for the renderer's later copies (after SetSharedMaterial, or a pooled object set
// again from its template), and a pooled renderer makes it ahead, so that play makes none.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Asset.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/geometry/MeshSource.h"
#include "platform/render/Material.h"

class MeshRenderer : public Component, public MeshSource {
    STAIRBLADE_COMPONENT(MeshRenderer)

  public:
    Asset<Mesh> mesh;
    Asset<Material> sharedMaterial;
    // This renderer's own copy of the material, made on first write; empty until then.
    Asset<Material> materialInstance;
    // Drawn only while true (and the component enabled and its object active).
    bool visible = true;

    void Fields(FieldVisitor& v) override;
    // Joins and leaves the scene's draw lists (RenderWorld).
    void OnEnable() override;
    void OnDisable() override;
    // Makes this renderer's own material now, outside play.
    void OnKept() override;
    const Asset<Mesh>& SourceMesh() const override { return mesh; }

    // The material as assigned (shared with other renderers); may be null.
    Material* SharedMaterial() const { return sharedMaterial.Get(); }
    // Replaces the shared material and drops this renderer's own copy.
    void SetSharedMaterial(Asset<Material> material);
    // This renderer's own material, copied from the shared one on first call (a white default
    // when there is none); later changes to it touch this renderer only.
    Material& GetMaterial();
    // What is drawn: the own copy when one was made, else the shared material (may be null).
    const Material* DrawnMaterial() const {
        return materialInstance ? materialInstance.Get() : sharedMaterial.Get();
    }
    // Sets a colour property ("_Color") of this renderer's own material.
    void SetColor(std::string_view property, const Color& value);
    // The colour property of the drawn material (white when there is none).
    Color GetColor(std::string_view property) const;
    // Whether GetMaterial has made a copy that belongs to this renderer.
    bool HasOwnMaterial() const;

  private:
    friend class RenderWorld;
    int renderSlot_ = -1;  // where RenderWorld lists it, -1 when not listed
    // The instance is ours only if we made it: a renderer copied from another (template
    // instantiation) carries the original's instance and makes its own copy on first write.
    // Kept while materialInstance moves away from it, for the next copy.
    std::shared_ptr<Material> ownedInstance_;
};
