/*
 * Lets a renderer share a material until something writes to it, then gives it a private copy.
 * SetColor writes through GetMaterial and so may create that copy, while GetColor only reads what
 * is drawn. OnEnable and OnDisable keep the renderer listed in RenderWorld.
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
    // While an instance is set it hides the shared material, so it must go for the new one to be
    // drawn.
    materialInstance = {};
    ownedInstance_ = nullptr;
}

Material& MeshRenderer::GetMaterial() {
    if (HasOwnMaterial()) {
        return *materialInstance;
    }
    // Starts from the drawn material, so an instance carried over from another renderer passes on
    // its colours.
    const Material* source = DrawnMaterial();
    auto copy = std::make_shared<Material>(source != nullptr ? *source : Material{});
    const std::string base = source != nullptr ? copy->name : std::string("Default");
    // A copy of "Steel (Instance)" keeps that name instead of gaining a second suffix.
    copy->name = base.ends_with(" (Instance)") ? base : base + " (Instance)";
    materialInstance.name = copy->name;
    materialInstance.ptr = std::move(copy);
    ownedInstance_ = materialInstance.Get();
    return *materialInstance;
}

void MeshRenderer::SetColor(std::string_view property, const Color& value) {
    GetMaterial().SetColor(property, value);
}

Color MeshRenderer::GetColor(std::string_view property) const {
    const Material* material = DrawnMaterial();
    return material != nullptr ? material->GetColor(property) : Color::White();
}

bool MeshRenderer::HasOwnMaterial() const {
    return materialInstance && materialInstance.Get() == ownedInstance_;
}

void MeshRenderer::OnEnable() {
    GetScene().GetSystem<RenderWorld>().Join(*this);
}

void MeshRenderer::OnDisable() {
    if (RenderWorld* world = RenderWorld::Of(GetScene())) {
        world->Leave(*this);
    }
}
