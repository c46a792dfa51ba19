/*
 * Chooses the material a renderer draws with and copies it on the first write. Reads take whatever
 * is drawn now; writes go through GetMaterial, which fills ownedInstance_ from the drawn material
 * and points materialInstance at it. Enabling and disabling only join and leave the RenderWorld
 * lists.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"

void MeshRenderer::Fields(FieldVisitor& v) {
    v.Field("mesh", mesh);
    v.Field("sharedMaterial", sharedMaterial);
    v.Field("materialInstance", materialInstance);
    v.Field("visible", visible);
}

void MeshRenderer::SetSharedMaterial(Asset<Material> material) {
    sharedMaterial = std::move(material);
    materialInstance = {};
}

Material& MeshRenderer::GetMaterial() {
    if (HasOwnMaterial()) {
        return *materialInstance;
    }
    // Taken from what is drawn, not from sharedMaterial, so an instance carried over from another
    // renderer passes its colours on to the copy.
    const Material* source = DrawnMaterial();
    // The kept copy is written again only while nothing else draws with it (a renderer copied
    // from this one shares it until its own first write).
    if (ownedInstance_ == nullptr || ownedInstance_.use_count() > 1) {
        ownedInstance_ = std::make_shared<Material>();
    }
    Material& copy = *ownedInstance_;
    if (source != nullptr) {
        copy = *source;
    } else {
        copy = Material{};
        copy.name = "Default";
    }
    // A source that is itself an instance already has the suffix, which must not pile up.
    if (!copy.name.ends_with(" (Instance)")) {
        copy.name += " (Instance)";
    }
    materialInstance.name = copy.name;
    materialInstance.ptr = ownedInstance_;
    return copy;
}

void MeshRenderer::OnKept() {
    GetMaterial();
}

void MeshRenderer::SetColor(std::string_view property, const Color& value) {
    GetMaterial().SetColor(property, value);
}

Color MeshRenderer::GetColor(std::string_view property) const {
    const Material* material = DrawnMaterial();
    return material != nullptr ? material->GetColor(property) : Color::White();
}

bool MeshRenderer::HasOwnMaterial() const {
    // Compares pointers, because a materialInstance that is set may still belong to another
    // renderer.
    return materialInstance && materialInstance.Get() == ownedInstance_.get();
}

void MeshRenderer::OnEnable() {
    GetScene().GetSystem<RenderWorld>().Join(*this);
}

void MeshRenderer::OnDisable() {
    // Of may give null, and then there is no list to leave.
    if (RenderWorld* world = RenderWorld::Of(GetScene())) {
        world->Leave(*this);
    }
}
