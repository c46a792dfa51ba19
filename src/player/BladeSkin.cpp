#include "player/BladeSkin.h"

#include "flow/BladeCatalog.h"
#include "flow/BladeCollection.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"

void BladeSkin::Awake() {
    guardScale = guard->GetTransform().LocalScale();
    gripScale = grip->GetTransform().LocalScale();
    gripPosition = grip->GetTransform().LocalPosition();
    pommelPosition = pommel->GetTransform().LocalPosition();
    // A spare blade made during play takes its look at once, before it is first drawn; at a
    // scene load the catalog may wake after the blade, and Start gives the look then.
    ApplyChosen();
}

void BladeSkin::OnEnable() {
    BladeCollection::OnBladeChosen.Subscribe(this, &BladeSkin::ApplyBlade);
}

void BladeSkin::Start() {
    ApplyChosen();
}

void BladeSkin::ApplyChosen() {
    // A scene without the blade catalog (a test stage, the demo) keeps the model's own look.
    if (const BladeCatalog* catalog = BladeCatalog::Instance) {
        Apply(catalog->At(BladeCollection::Chosen(catalog->Count())));
    }
}

void BladeSkin::OnDisable() {
    BladeCollection::OnBladeChosen.Unsubscribe(this, &BladeSkin::ApplyBlade);
}

void BladeSkin::Fields(FieldVisitor& v) {
    v.Field("edge", edge);
    v.Field("guard", guard);
    v.Field("grip", grip);
    v.Field("pommel", pommel);
    v.Field("outline", outline);
}

void BladeSkin::ApplyBlade(int index) {
    if (const BladeCatalog* catalog = BladeCatalog::Instance) {
        Apply(catalog->At(index));
    }
}

void BladeSkin::Apply(const BladeLook& look) {
    edge->SetColor("_Color", look.bladeColor);
    edge->SetColor("_EmissionColor", look.bladeGlow);
    guard->SetColor("_Color", look.guardColor);
    pommel->SetColor("_Color", look.guardColor);
    grip->SetColor("_Color", look.gripColor);
    outline->outlineColor = look.outlineColor;
    outline->outlineWidth = look.outlineWidth;

    guard->GetTransform().SetLocalScale(
        {guardScale.x, guardScale.y, guardScale.z * look.guardWidth});
    const BladeLook::GripFit fit = look.FitGrip(gripScale.y);
    grip->GetTransform().SetLocalScale({gripScale.x, fit.length, gripScale.z});
    grip->GetTransform().SetLocalPosition(gripPosition + glm::vec3(0.0f, fit.middleShift, 0.0f));
    pommel->GetTransform().SetLocalPosition(pommelPosition +
                                            glm::vec3(0.0f, fit.pommelShift, 0.0f));
}
