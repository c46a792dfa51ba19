#include "ui/HitFeedback.h"

#include "flow/SoundManager.h"
#include "platform/core/Fields.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"
#include "player/PlayerCollider.h"

namespace {
constexpr float kFlashAlpha = 0.45f;
constexpr float kFlashSeconds = 0.3f;
}  // namespace

void HitFeedback::Awake() {
    RegisterInstance();
}

void HitFeedback::OnEnable() {
    PlayerCollider::OnEnemyHitRagdoll.Subscribe(this, &HitFeedback::EnemyHit);
}

void HitFeedback::OnDisable() {
    PlayerCollider::OnEnemyHitRagdoll.Unsubscribe(this, &HitFeedback::EnemyHit);
    StopPunch();
}

void HitFeedback::OnDestroy() {
    ClearInstance();
}

void HitFeedback::Fields(FieldVisitor& v) {
    v.Field("headshotClip", headshotClip);
    v.Field("headshotFlash", headshotFlash);
    v.Field("bodyPunchDegrees", bodyPunchDegrees);
    v.Field("headshotPunchDegrees", headshotPunchDegrees);
    v.Field("punchSeconds", punchSeconds);
}

void HitFeedback::EnemyHit(bool isHeadshot) {
    if (SoundManager* sound = SoundManager::Instance) {
        sound->PlaySfx(sound->hit);
        if (isHeadshot && headshotClip) {
            sound->PlaySfx(headshotClip);
        }
    }
    if (isHeadshot && headshotFlash) {
        Image& flash = *headshotFlash;
        Tweens::Kill(flash);
        flash.SetAlpha(kFlashAlpha);
        UiTweens::Fade(flash, 0.0f, kFlashSeconds).SetEase(Ease::OUT_QUAD);
    }
    // A punch still under way restarts from the resting view, so quick hits never ratchet the
    // zoom in.
    StopPunch();
    Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return;
    }
    punchedCamera = camera;
    restingFieldOfView = camera->fieldOfView;
    const float degrees = isHeadshot ? headshotPunchDegrees : bodyPunchDegrees;
    Ref<Camera> target(camera);
    punch = Tweens::To(
                *this, [target] { return target ? target->fieldOfView : 0.0f; },
                [target](float fov) {
                    if (target) {
                        target->fieldOfView = fov;
                    }
                },
                restingFieldOfView - degrees, punchSeconds)
                .SetEase(Ease::OUT_QUAD)
                .SetLoops(2, LoopType::YOYO)
                .OnComplete([this] { RestoreView(); });
}

void HitFeedback::StopPunch() {
    punch.Kill();
    RestoreView();
}

void HitFeedback::RestoreView() {
    punch = Tween();
    if (punchedCamera) {
        punchedCamera->fieldOfView = restingFieldOfView;
    }
    punchedCamera.Reset();
}
