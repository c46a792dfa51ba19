#include "bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "bot/BotAim.h"
#include "flow/GameStateManager.h"
#include "platform/app/InputMapper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/io/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerControl.h"

// The bot's frame, from the title screen to the level's end. Its modes and report are in
// AutoPlayerReport.cpp; what a throw came to is BotThrowLog's, how the target moves
// BotTargetWatch's.

namespace {
// Frames a target must have held still across the screen (and the blade rested) before the bot
// starts a spin: about the quarter second a person takes to see that it is time.
constexpr int kSettleFrames = 15;
// Where on the play area (fractions, y up) the bot's finger taps during play: the open middle of
// the screen, clear of the HUD's controls.
constexpr glm::vec2 kPlayTap{0.5f, 0.4f};
// Frames between a release and the blade's first contact check: the release is read in the next
// frame, whose physics step still sees the blade where it was.
constexpr float kReactionFrames = 1.0f;
// Points of one target (a body's parts and what it carries, or the goal column's blocks).
constexpr size_t kTargetPointsRoom = 64;
// Spins the bot lets go by for want of a clear line before it throws at the target anyway.
constexpr int kBlockedSpinsBeforeAnyThrow = 3;

// The PLAY control of the title screen: the shown button that starts the level.
Button* StartControl(Scene& scene) {
    Button* found = nullptr;
    scene.VisitComponents<Button>(false, [&](Button* button) {
        if (button->onClick.name == "UIManager.OnTapStart" && button->interactable &&
            button->GetGameObject().ActiveInHierarchy()) {
            found = button;
        }
        return found == nullptr;
    });
    return found;
}
}  // namespace

AutoPlayer::AutoPlayer(Mode mode) : mode_(mode) {}

AutoPlayer::AutoPlayer(const HumanSkill& skill)
    : mode_(skill.aimsAtHead ? Mode::HEAD : Mode::BODY), human_(skill) {}

AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::Feed(InputMapper& mapper) {
    ++frame_;
    throwLog_.SetFrame(frame_);
    if (finished_) {
        return;
    }
    Scene* scene = SceneManager::ActiveScene();
    if (scene == nullptr || GameStateManager::Instance == nullptr ||
        PlayerControl::Instance == nullptr) {
        return;  // the launch splash, or a scene without a level in it
    }
    if (level_.empty()) {
        StartLevel(*scene);
    } else if (scene->Name() != level_ || scene->FrameNumber() < 1) {
        // The level was left (or started again): the bot's level is over.
        Finish(scene, mapper);
        return;
    }
    ++phaseFrames_;
    levelSeconds_ = scene->TimeSinceLoad();
    switch (GameStateManager::Instance->gameState) {
        case GAME_STATE::TITLE:
            PressPlay(*scene, mapper);
            return;
        case GAME_STATE::GAME_ACTIVE:
            Play(*scene, mapper);
            return;
        case GAME_STATE::GAME_OVER:
        case GAME_STATE::LEVEL_CLEAR:
            Finish(scene, mapper);
            return;
    }
}

void AutoPlayer::StartLevel(Scene& scene) {
    level_ = scene.Name();
    if (human_) {
        hand_ = std::make_unique<HumanHand>(*human_, Random::LastSeed());
    }
    EnterPhase(Phase::WAITING);
    // Room for a long level's throws and for what the bot sees, so that nothing grows in play.
    target_.points.reserve(kTargetPointsRoom);
    watch_.Reserve();
    throwLog_.Start();
}

void AutoPlayer::PressPlay(Scene& scene, InputMapper& mapper) {
    if (pointerDown_) {
        ReleaseAt(mapper, startControl_);
        return;
    }
    if (Button* start = StartControl(scene)) {
        RectTransform* rect = start->GetGameObject().GetComponent<RectTransform>();
        if (rect != nullptr && phaseFrames_ > kSettleFrames) {
            startControl_ = rect->WindowRect().Center();
            PressAt(mapper, startControl_);
        }
    }
}

void AutoPlayer::Play(Scene& scene, InputMapper& mapper) {
    const float dt = Time::DeltaTime() > 0.0f ? Time::DeltaTime() : 1.0f / 60.0f;
    const BladeView blade = SeeBlade(dt);
    sight_.Look(scene, mode_, blade.rootPosition, lastStep_, target_);
    watch_.Watch(target_, dt);
    if (hand_) {
        PlayAsPerson(scene, mapper, target_, blade.rootPosition, blade.angle, dt);
        return;
    }
    const glm::vec2 tap = kPlayTap * glm::vec2(mapper.Area().size);
    switch (phase_) {
        case Phase::WAITING:
            WaitForTarget(mapper, blade, tap);
            return;
        case Phase::STARTING_FLIP:
            ReleaseAt(mapper, tap);
            EnterPhase(Phase::SPINNING);
            return;
        case Phase::SPINNING:
            PressToAim(scene, mapper, blade, tap);
            return;
        case Phase::AIMING:
            ReleaseOnTarget(mapper, blade, tap);
            return;
        case Phase::THROWN:
            if (blade.resting && phaseFrames_ > 2) {
                EnterPhase(Phase::WAITING);
            }
            return;
    }
}

AutoPlayer::BladeView AutoPlayer::SeeBlade(float dt) {
    PlayerControl& player = *PlayerControl::Instance;
    const Transform& root = player.GetTransform();
    const PLAYER_STATE state = player.playerState;
    BladeView blade;
    blade.rootPosition = root.Position();
    blade.angle = BotAim::SpinAngle(root.Rotation());
    blade.resting = state == PLAYER_STATE::IDLE;
    blade.spinning = state == PLAYER_STATE::FLIPING;

    // The blade's spin, as seen from one frame to the next.
    if (blade.spinning) {
        lastStep_ = spinSeen_ ? BotAim::Wrap180(blade.angle - lastAngle_) : 0.0f;
        spinSeen_ = true;
    } else {
        spinSeen_ = false;
        lastStep_ = 0.0f;
    }
    lastAngle_ = blade.angle;
    blade.rising = blade.rootPosition.y > lastRootPosition_.y + 1e-4f;
    // Its flight speed, from a throw in the air.
    if (state == PLAYER_STATE::SHOOTING && phase_ == Phase::THROWN && phaseFrames_ == 3) {
        flightSpeed_ = glm::length(blade.rootPosition - lastRootPosition_) / dt;
    }
    lastRootPosition_ = blade.rootPosition;

    if (blade.resting || blade.spinning) {
        sight_.SeeBlade(root);
    }
    return blade;
}

void AutoPlayer::WaitForTarget(InputMapper& mapper, const BladeView& blade, glm::vec2 tap) {
    if (blade.spinning) {
        EnterPhase(Phase::SPINNING);  // the PLAY release started a spin
    } else if (blade.resting && target_.valid && watch_.StillFrames() >= kSettleFrames &&
               phaseFrames_ >= kSettleFrames) {
        PressAt(mapper, tap);
        EnterPhase(Phase::STARTING_FLIP);
    }
}

void AutoPlayer::PressToAim(Scene& scene, InputMapper& mapper, const BladeView& blade,
                            glm::vec2 tap) {
    if (!blade.spinning) {
        if (phaseFrames_ > 2) {
            ++blockedSpins_;  // it landed without a throw
            EnterPhase(Phase::WAITING);
        }
        return;
    }
    const BotTarget& target = target_;
    if (!target.valid || lastStep_ == 0.0f || watch_.StillFrames() < kSettleFrames / 2) {
        return;
    }
    bool clear = true;
    const glm::vec3 point = target.isAngle
                                ? glm::vec3(0.0f)
                                : sight_.ClearPoint(scene, target, blade.rootPosition, clear);
    if (!clear && blockedSpins_ < kBlockedSpinsBeforeAnyThrow) {
        return;
    }
    const float wanted = WantedAngle(target, point, blade.rootPosition);
    const float ahead = BotAim::AngleAhead(blade.angle, wanted, lastStep_);
    // Press while three frames of the fast spin are left: the press slows it, and the slow spin
    // brings the blade onto the target. When a spin went by without its chance, hold at the top
    // of the jump instead (the hold freezes it there) and aim slowly from up there, as a careful
    // player does.
    const bool fromTheTop = clear && blockedSpins_ > 0 && !blade.rising;
    if (ahead <= 3.0f * std::fabs(lastStep_) || fromTheTop) {
        PressAt(mapper, tap);
        aimOffset_ = point - target.anchor;
        lastAhead_ = 360.0f;
        EnterPhase(Phase::AIMING);
    }
}

void AutoPlayer::ReleaseOnTarget(InputMapper& mapper, const BladeView& blade, glm::vec2 tap) {
    if (!blade.spinning) {
        ReleaseAt(mapper, tap);
        EnterPhase(Phase::WAITING);
        return;
    }
    const BotTarget& target = target_;
    // The same part of the target, wherever its bounce has carried it since the press.
    const glm::vec3 aimPoint = target.anchor + aimOffset_;
    const float wanted = WantedAngle(target, aimPoint, blade.rootPosition);
    const float ahead = target.valid ? BotAim::AngleAhead(blade.angle, wanted, lastStep_) : 0.0f;
    // The release throws within a frame, so it goes when less than half a frame's closing is
    // left: the blade's own turn, or more when a moving target comes to meet it (or at once when
    // they have just crossed: the angle still to turn jumps up to nearly a full turn).
    const bool passed = ahead > lastAhead_ + 180.0f;
    const float closing =
        std::max(std::fabs(lastStep_), lastAhead_ < 360.0f ? lastAhead_ - ahead : 0.0f);
    lastAhead_ = ahead;
    if (lastStep_ == 0.0f || ahead <= 0.5f * closing || passed) {
        ReleaseAt(mapper, tap);
        RecordThrow(target, blade.angle, wanted, aimPoint, blade.rootPosition);
        blockedSpins_ = 0;
        EnterPhase(Phase::THROWN);
    }
}

void AutoPlayer::EnterPhase(Phase phase) {
    phase_ = phase;
    phaseFrames_ = 0;
}

void AutoPlayer::PlayAsPerson(Scene& scene, InputMapper& mapper, const BotTarget& target,
                              glm::vec3 rootPosition, float angle, float dt) {
    const PLAYER_STATE state = PlayerControl::Instance->playerState;
    HumanView view;
    view.time = levelSeconds_;
    view.resting = state == PLAYER_STATE::IDLE;
    view.spinning = state == PLAYER_STATE::FLIPING;
    view.targetReady = target.valid && watch_.StillFrames() >= kSettleFrames;
    bool clear = true;
    const glm::vec3 point = target.valid && !target.isAngle
                                ? sight_.ClearPoint(scene, target, rootPosition, clear)
                                : target.point;
    view.aimable = target.valid && (clear || blockedSpins_ >= kBlockedSpinsBeforeAnyThrow);
    view.angle = angle;
    view.turnRate = lastStep_ / dt;
    view.wanted = target.valid ? WantedAngle(target, point, rootPosition) : angle;
    NoteLanding(view.spinning);

    const glm::vec2 tap = kPlayTap * glm::vec2(mapper.Area().size);
    switch (hand_->Decide(view)) {
        case HumanHand::Act::PRESS:
            PressAt(mapper, tap);
            return;
        case HumanHand::Act::RELEASE:
            ReleaseAt(mapper, tap);
            break;
        case HumanHand::Act::NONE:
            return;
    }
    if (!hand_->Threw()) {
        return;
    }
    RecordThrow(target, angle, view.wanted, point, rootPosition);
    spinThrown_ = true;
    blockedSpins_ = 0;
}

void AutoPlayer::NoteLanding(bool spinning) {
    if (spinning && !spinWatched_) {
        spinThrown_ = false;
    } else if (!spinning && spinWatched_ && !spinThrown_) {
        ++blockedSpins_;
    }
    spinWatched_ = spinning;
}

void AutoPlayer::RecordThrow(const BotTarget& target, float angle, float wanted, glm::vec3 aimPoint,
                             glm::vec3 rootPosition) {
    BotThrowLog::Throw made;
    made.frame = frame_;
    made.aim = target.valid ? target.kind : "none";
    made.enemy = target.enemy;
    made.angle = angle;
    made.wanted = wanted;
    made.depthGap = aimPoint.z - rootPosition.z;
    throwLog_.Add(made);
}

float AutoPlayer::WantedAngle(const BotTarget& target, glm::vec3 point,
                              glm::vec3 rootPosition) const {
    if (target.isAngle) {
        return target.angle;
    }
    glm::vec3 aimed = point;
    const float distance = glm::length(glm::vec2(aimed - rootPosition));
    if (flightSpeed_ > 0.0f) {
        // The blade's tip starts a blade's reach ahead of the root.
        const float lead =
            std::max(distance - sight_.BladeReach(), 0.0f) / flightSpeed_ + kReactionFrames / 60.0f;
        aimed += watch_.Drift(lead);
    }
    return BotAim::ThrowAngle(glm::vec2(rootPosition), glm::vec2(aimed));
}

void AutoPlayer::PressAt(InputMapper& mapper, glm::vec2 playAreaPoint) {
    mapper.PointerButton(true, mapper.Area().ToDrawable(playAreaPoint));
    pointerDown_ = true;
}

void AutoPlayer::ReleaseAt(InputMapper& mapper, glm::vec2 playAreaPoint) {
    mapper.PointerButton(false, mapper.Area().ToDrawable(playAreaPoint));
    pointerDown_ = false;
}

void AutoPlayer::Finish(Scene* scene, InputMapper& mapper) {
    if (pointerDown_) {
        ReleaseAt(mapper, kPlayTap * glm::vec2(mapper.Area().size));
    }
    finished_ = true;
    snapshot_ = Describe(scene);
    throwLog_.Stop();
}
