#pragma once
// Makes every hit felt beyond the score text and the popup: a sound and a short zoom punch of the
// main camera. An enemy hit plays the hit clip; a headshot adds its own ringing clip, punches
// harder and flashes the screen, so it cannot be mistaken for a body hit. A broken fruit cracks
// (woodBreak), a broken bomb and a bomb going off on the blade boom (explosionClip). It listens to
// PlayerCollider.OnEnemyHitRagdoll, ExtraTarget.OnTargetHit and ExplosiveTarget.OnExplosiveHit and
// OnExplosiveDetonated.
#include "platform/audio/AudioClip.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"
#include "platform/tween/Tween.h"

class Camera;
class Image;

class HitFeedback : public Component, public Singleton<HitFeedback> {
    STAIRBLADE_COMPONENT(HitFeedback)
  public:
    void Awake() override;
    void OnEnable() override;
    // Stops a punch under way and gives the camera its field of view back.
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;

    // PlayerCollider.OnEnemyHitRagdoll: plays SoundManager's hit clip (and headshotClip on a
    // headshot) and narrows the main camera's field of view for a moment.
    void EnemyHit(bool isHeadshot);
    // ExtraTarget.OnTargetHit: the fruit's crack (SoundManager's woodBreak) and a light punch.
    void TargetBroken();
    // ExplosiveTarget.OnExplosiveHit: explosionClip and a light punch.
    void ExplosiveBroken();
    // ExplosiveTarget.OnExplosiveDetonated: explosionClip and a hard punch (it costs a life).
    void ExplosiveDetonated();

    // Played on top of the hit clip for a headshot.
    Asset<AudioClip> headshotClip;
    // Played when a bomb is broken or goes off.
    Asset<AudioClip> explosionClip;
    // A full-screen image that flashes on a headshot (optional; its alpha starts at 0).
    Ref<Image> headshotFlash;
    // Degrees the field of view narrows at the peak of the punch.
    float bodyPunchDegrees = 2.5f;
    float headshotPunchDegrees = 6.0f;
    // Seconds in, and the same again out.
    float punchSeconds = 0.06f;

  private:
    // Plays `clip` on the effects source, when there is one.
    static void Play(const Asset<AudioClip>& clip);
    // Narrows the main camera's view by `degrees` and brings it back over 2 × punchSeconds,
    // starting from the resting view if a punch is under way.
    void Punch(float degrees);
    // Ends a punch under way at once, the camera back at its resting field of view.
    void StopPunch();
    // Puts the punched camera back at its resting field of view and forgets it.
    void RestoreView();

    Ref<Camera> punchedCamera;
    float restingFieldOfView = 0.0f;
    Tween punch;
};
