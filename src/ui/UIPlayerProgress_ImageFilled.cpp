#include "ui/UIPlayerProgress_ImageFilled.h"

#include "platform/core/Fields.h"
#include "platform/ui/Image.h"

void UIPlayerProgress_ImageFilled::Awake() {
    RegisterInstance();
}

void UIPlayerProgress_ImageFilled::OnEnable() {}

void UIPlayerProgress_ImageFilled::Start() {
    progressFill->SetFillAmount(0.0f);
}

void UIPlayerProgress_ImageFilled::OnDisable() {}

void UIPlayerProgress_ImageFilled::OnDestroy() {
    ClearInstance();
}

void UIPlayerProgress_ImageFilled::Fields(FieldVisitor& v) {
    v.Field("progressFill", progressFill);
    v.Field("progress", progress);
}

void UIPlayerProgress_ImageFilled::EnemyHit() {}

void UIPlayerProgress_ImageFilled::Hide(int s) {
    (void)s;
}
