/*
 * Turns hit events into sound, a screen flash and a zoom punch. While enabled it is subscribed to
 * four static events, and each handler picks a clip for Play and a strength for Punch. One punch
 * is live at a time, kept in three fields that belong together: the tween, the camera it moves and
 * that camera's resting field of view. A punch that finishes, is restarted or is cut off by
 * disabling ends in RestoreView.
 */
#include "ui/HitFeedback.h"

#include "enemies/ExplosiveTarget.h"
#include "enemies/ExtraTarget.h"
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
    ExtraTarget::OnTargetHit.Subscribe(this, &HitFeedback::TargetBroken);
    ExplosiveTarget::OnExplosiveHit.Subscribe(this, &HitFeedback::ExplosiveBroken);
    ExplosiveTarget::OnExplosiveDetonated.Subscribe(this, &HitFeedback::ExplosiveDetonated);
}

void HitFeedback::OnDisable() {
    PlayerCollider::OnEnemyHitRagdoll.Unsubscribe(this, &HitFeedback::EnemyHit);
    ExtraTarget::OnTargetHit.Unsubscribe(this, &HitFeedback::TargetBroken);
    ExplosiveTarget::OnExplosiveHit.Unsubscribe(this, &HitFeedback::ExplosiveBroken);
    ExplosiveTarget::OnExplosiveDetonated.Unsubscribe(this, &HitFeedback::ExplosiveDetonated);
    // Comes after the unsubscribing, so no event can start another punch once the view is back.
    StopPunch();
}

void HitFeedback::OnDestroy() {
    ClearInstance();
}

void HitFeedback::Fields(FieldVisitor& v) {
    v.Field("headshotClip", headshotClip);
    v.Field("explosionClip", explosionClip);
    v.Field("headshotFlash", headshotFlash);
    v.Field("bodyPunchDegrees", bodyPunchDegrees);
    v.Field("headshotPunchDegrees", headshotPunchDegrees);
    v.Field("punchSeconds", punchSeconds);
}

void HitFeedback::EnemyHit(bool isHeadshot) {
    if (SoundManager* sound = SoundManager::Instance) {
        Play(sound->hit);
    }
    if (isHeadshot) {
        Play(headshotClip);
        if (headshotFlash) {
            Image& flash = *headshotFlash;
            // A second headshot within 0.3 s would otherwise leave the old fade pulling the alpha
            // down alongside the new one.
            Tweens::Kill(flash);
            flash.SetAlpha(kFlashAlpha);
            UiTweens::Fade(flash, 0.0f, kFlashSeconds).SetEase(Ease::OUT_QUAD);
        }
    }
    Punch(isHeadshot ? headshotPunchDegrees : bodyPunchDegrees);
}

void HitFeedback::TargetBroken() {
    if (SoundManager* sound = SoundManager::Instance) {
        Play(sound->woodBreak);
    }
    Punch(bodyPunchDegrees);
}

void HitFeedback::ExplosiveBroken() {
    Play(explosionClip);
    Punch(bodyPunchDegrees);
}

void HitFeedback::ExplosiveDetonated() {
    Play(explosionClip);
    Punch(headshotPunchDegrees);
}

void HitFeedback::Play(const Asset<AudioClip>& clip) {
    SoundManager* sound = SoundManager::Instance;
    if (sound != nullptr && clip) {
        sound->PlaySfx(clip);
    }
}

void HitFeedback::Punch(float degrees) {
    // A punch still under way restarts from the resting view, so quick hits never ratchet the
    // zoom in.
    StopPunch();
    Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return;
    }
    punchedCamera = camera;
    restingFieldOfView = camera->fieldOfView;
    Ref<Camera> target(camera);
    // With a resting view of 60 and the default headshot punch of 6, the view narrows to 54 in
    // 0.06 s and returns to 60 in another 0.06 s, the second loop. The callbacks hold a Ref and
    // test it on each call, since the camera can go away while the tween runs.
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
    // Punch calls this every time, so there is often no tween to kill and no camera to restore.
    punch.Kill();
    RestoreView();
}

void HitFeedback::RestoreView() {
    punch = Tween();
    // The stored angle is written back outright, so a tween cut off halfway leaves no remainder.
    // With the camera forgotten afterwards, a repeated call changes no view.
    if (punchedCamera) {
        punchedCamera->fieldOfView = restingFieldOfView;
    }
    punchedCamera.Reset();
}
