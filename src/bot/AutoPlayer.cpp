#include "bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "bot/BotAim.h"
#include "enemies/ExplosiveTarget.h"
#include "flow/GameManager.h"
#include "flow/GameStateManager.h"
#include "level/LevelData.h"
#include "platform/app/InputMapper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/io/SceneManager.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerCollider.h"
#include "player/PlayerControl.h"

// Index: modes and report | the frame | outcomes

namespace {
// Frames a target must have held still across the screen (and the blade rested) before the bot
// starts a spin: about the quarter second a person takes to see that it is time.
constexpr int kSettleFrames = 15;
// A target moving less than this across the screen in a frame counts as standing.
constexpr float kStillDistance = 0.004f;
// Where on the play area (fractions, y up) the bot's finger taps during play: the open middle of
// the screen, clear of the HUD's controls.
constexpr glm::vec2 kPlayTap{0.5f, 0.4f};
// Frames between a release and the blade's first contact check: the release is read in the next
// frame, whose physics step still sees the blade where it was.
constexpr float kReactionFrames = 1.0f;
// How much of a target's height the bot keeps in mind (frames), the least rise and fall it
// takes for a bounce, and the quickest bounce it looks for (frames).
constexpr size_t kHeightHistory = 180;
constexpr float kBounceHeight = 0.02f;
constexpr int kShortestBounce = 10;
// Throws a level may take before the list of them has to grow (a clear takes about 20).
constexpr size_t kThrowsRoom = 128;
// Points of one target (a body's parts and what it carries, or the goal column's blocks).
constexpr size_t kTargetPointsRoom = 64;
// Spins the bot lets go by for want of a clear line before it throws at the target anyway.
constexpr int kBlockedSpinsBeforeAnyThrow = 3;

const char* ModeName(BotMode mode) {
    switch (mode) {
        case BotMode::HEAD:
            return "head";
        case BotMode::BODY:
            return "body";
        case BotMode::MISS:
            return "miss";
    }
    return "head";
}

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

bool AutoPlayer::ParseMode(std::string_view text, Mode& mode) {
    for (Mode each : {Mode::HEAD, Mode::BODY, Mode::MISS}) {
        if (text == ModeName(each)) {
            mode = each;
            return true;
        }
    }
    return false;
}

AutoPlayer::AutoPlayer(Mode mode) : mode_(mode) {}

AutoPlayer::AutoPlayer(const HumanSkill& skill)
    : mode_(skill.aimsAtHead ? Mode::HEAD : Mode::BODY), human_(skill) {}

AutoPlayer::~AutoPlayer() {
    Unsubscribe();
}

Json AutoPlayer::Report() const {
    return finished_ ? snapshot_ : Describe(SceneManager::ActiveScene());
}

Json AutoPlayer::Describe(Scene* scene) const {
    Json out = Json::object();
    out["mode"] = human_ ? "human:" + human_->name : std::string(ModeName(mode_));
    if (hand_) {
        out["seed"] = hand_->Seed();  // where the person's reactions and scatter were drawn from
    }
    out["level"] = level_;
    out["finished"] = finished_;
    out["endFrame"] = frame_;
    // Game time from the level's load (its title screen) to its end, or to now.
    out["seconds"] = std::round(static_cast<double>(levelSeconds_) * 10.0) / 10.0;
    if (scene != nullptr && scene->Name() == level_ && GameStateManager::Instance != nullptr) {
        const GAME_STATE state = GameStateManager::Instance->gameState;
        out["state"] = EnumInfoOf(state).NameOf(static_cast<int>(state));
    } else {
        out["state"] = nullptr;
    }
    out["lives"] = LevelData::Instance != nullptr ? Json(LevelData::Instance->lives) : Json();
    out["coinsEarned"] = GameManager::Instance != nullptr
                             ? Json(GameManager::Instance->coinsEarnedInThisLevel)
                             : Json();
    out["coins"] = SettingsStore::GetInt("coins");
    out["storedLevel"] = SettingsStore::GetInt("levelNumber");
    out["throws"] = static_cast<int>(throws_.size());
    out["hits"] = headshots_ + bodyHits_;
    out["headshots"] = headshots_;
    out["bodyHits"] = bodyHits_;
    out["misses"] = misses_;
    out["freeMisses"] = freeMisses_;
    out["detonations"] = detonations_;
    out["goalMultiplier"] = goalMultiplier_;
    // What the bot measured of the blade: how far its tip hangs ahead of the root.
    out["bladeReach"] = std::round(static_cast<double>(sight_.BladeReach()) * 1000.0) / 1000.0;
    Json log = Json::array();
    for (const Throw& each : throws_) {
        log.push_back({{"frame", each.frame},
                       {"aim", each.aim},
                       {"enemy", each.enemy >= 0 ? Json(each.enemy) : Json()},
                       {"angle", std::round(each.angle * 10.0f) / 10.0f},
                       {"wanted", std::round(each.wanted * 10.0f) / 10.0f},
                       {"depthGap", std::round(each.depthGap * 100.0f) / 100.0f},
                       {"outcome", each.outcome.empty() ? Json() : Json(each.outcome)},
                       {"flightFrames", each.outcome.empty() ? Json() : Json(each.flightFrames)}});
    }
    out["throwLog"] = log;
    return out;
}

// --- the frame ---

void AutoPlayer::Feed(InputMapper& mapper) {
    ++frame_;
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
        case GAME_STATE::TITLE: {
            if (pointerDown_) {
                ReleaseAt(mapper, startControl_);
                return;
            }
            if (Button* start = StartControl(*scene)) {
                RectTransform* rect = start->GetGameObject().GetComponent<RectTransform>();
                if (rect != nullptr && phaseFrames_ > kSettleFrames) {
                    startControl_ = rect->WindowRect().Center();
                    PressAt(mapper, startControl_);
                }
            }
            return;
        }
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
    phase_ = Phase::WAITING;
    phaseFrames_ = 0;
    // Room for a long level's throws, so that none made in play grows the list.
    throws_.reserve(kThrowsRoom);
    target_.points.reserve(kTargetPointsRoom);
    heightHistory_.reserve(kHeightHistory);
    Subscribe();
}

void AutoPlayer::Play(Scene& scene, InputMapper& mapper) {
    const glm::vec2 tap = kPlayTap * glm::vec2(mapper.Area().size);
    PlayerControl& player = *PlayerControl::Instance;
    const Transform& root = player.GetTransform();
    const glm::vec3 rootPosition = root.Position();
    const float angle = BotAim::SpinAngle(root.Rotation());
    const PLAYER_STATE state = player.playerState;
    const float dt = Time::DeltaTime() > 0.0f ? Time::DeltaTime() : 1.0f / 60.0f;

    // The blade's spin, as seen from one frame to the next.
    if (state == PLAYER_STATE::FLIPING) {
        lastStep_ = spinSeen_ ? BotAim::Wrap180(angle - lastAngle_) : 0.0f;
        spinSeen_ = true;
    } else {
        spinSeen_ = false;
        lastStep_ = 0.0f;
    }
    lastAngle_ = angle;
    const bool rising = rootPosition.y > lastRootPosition_.y + 1e-4f;
    // Its flight speed, from a throw in the air.
    if (state == PLAYER_STATE::SHOOTING && phase_ == Phase::THROWN && phaseFrames_ == 3) {
        flightSpeed_ = glm::length(rootPosition - lastRootPosition_) / dt;
    }
    lastRootPosition_ = rootPosition;

    if (state == PLAYER_STATE::IDLE || state == PLAYER_STATE::FLIPING) {
        sight_.SeeBlade(root);
    }
    sight_.Look(scene, mode_, rootPosition, lastStep_, target_);
    const BotTarget& target = target_;
    Watch(target, dt);
    if (hand_) {
        PlayAsPerson(scene, mapper, target, rootPosition, angle, dt);
        return;
    }

    switch (phase_) {
        case Phase::WAITING:
            if (state == PLAYER_STATE::FLIPING) {
                phase_ = Phase::SPINNING;  // the PLAY release started a spin
                phaseFrames_ = 0;
            } else if (state == PLAYER_STATE::IDLE && target.valid &&
                       stillFrames_ >= kSettleFrames && phaseFrames_ >= kSettleFrames) {
                PressAt(mapper, tap);
                phase_ = Phase::STARTING_FLIP;
                phaseFrames_ = 0;
            }
            return;
        case Phase::STARTING_FLIP:
            ReleaseAt(mapper, tap);
            phase_ = Phase::SPINNING;
            phaseFrames_ = 0;
            return;
        case Phase::SPINNING: {
            if (state != PLAYER_STATE::FLIPING) {
                if (phaseFrames_ > 2) {
                    ++blockedSpins_;  // it landed without a throw
                    phase_ = Phase::WAITING;
                    phaseFrames_ = 0;
                }
                return;
            }
            if (!target.valid || lastStep_ == 0.0f || stillFrames_ < kSettleFrames / 2) {
                return;
            }
            bool clear = true;
            const glm::vec3 point = target.isAngle
                                        ? glm::vec3(0.0f)
                                        : sight_.ClearPoint(scene, target, rootPosition, clear);
            if (!clear && blockedSpins_ < kBlockedSpinsBeforeAnyThrow) {
                return;
            }
            const float wanted = WantedAngle(target, point, rootPosition);
            const float ahead = BotAim::AngleAhead(angle, wanted, lastStep_);
            // Press while three frames of the fast spin are left: the press slows it, and the
            // slow spin brings the blade onto the target. When a spin went by without its
            // chance, hold at the top of the jump instead (the hold freezes it there) and aim
            // slowly from up there, as a careful player does.
            const bool fromTheTop = clear && blockedSpins_ > 0 && !rising;
            if (ahead <= 3.0f * std::fabs(lastStep_) || fromTheTop) {
                PressAt(mapper, tap);
                aimOffset_ = point - target.anchor;
                lastAhead_ = 360.0f;
                phase_ = Phase::AIMING;
                phaseFrames_ = 0;
            }
            return;
        }
        case Phase::AIMING: {
            if (state != PLAYER_STATE::FLIPING) {
                ReleaseAt(mapper, tap);
                phase_ = Phase::WAITING;
                phaseFrames_ = 0;
                return;
            }
            // The same part of the target, wherever its bounce has carried it since the press.
            const glm::vec3 aimPoint = target.anchor + aimOffset_;
            const float wanted = WantedAngle(target, aimPoint, rootPosition);
            const float ahead = target.valid ? BotAim::AngleAhead(angle, wanted, lastStep_) : 0.0f;
            // The release throws within a frame, so it goes when less than half a frame's
            // closing is left: the blade's own turn, or more when a moving target comes to meet
            // it (or at once when they have just crossed: the angle still to turn jumps up to
            // nearly a full turn).
            const bool passed = ahead > lastAhead_ + 180.0f;
            const float closing =
                std::max(std::fabs(lastStep_), lastAhead_ < 360.0f ? lastAhead_ - ahead : 0.0f);
            lastAhead_ = ahead;
            if (lastStep_ == 0.0f || ahead <= 0.5f * closing || passed) {
                ReleaseAt(mapper, tap);
                Throw made;
                made.frame = frame_;
                made.aim = target.valid ? target.kind : "none";
                made.enemy = target.enemy;
                made.angle = angle;
                made.wanted = wanted;
                made.depthGap = aimPoint.z - rootPosition.z;
                throws_.push_back(made);
                blockedSpins_ = 0;
                phase_ = Phase::THROWN;
                phaseFrames_ = 0;
            }
            return;
        }
        case Phase::THROWN:
            if (state == PLAYER_STATE::IDLE && phaseFrames_ > 2) {
                phase_ = Phase::WAITING;
                phaseFrames_ = 0;
            }
            return;
    }
}

void AutoPlayer::PlayAsPerson(Scene& scene, InputMapper& mapper, const BotTarget& target,
                              glm::vec3 rootPosition, float angle, float dt) {
    const PLAYER_STATE state = PlayerControl::Instance->playerState;
    HumanView view;
    view.time = levelSeconds_;
    view.resting = state == PLAYER_STATE::IDLE;
    view.spinning = state == PLAYER_STATE::FLIPING;
    view.targetReady = target.valid && stillFrames_ >= kSettleFrames;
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
    Throw made;
    made.frame = frame_;
    made.aim = target.valid ? target.kind : "none";
    made.enemy = target.enemy;
    made.angle = angle;
    made.wanted = view.wanted;
    made.depthGap = point.z - rootPosition.z;
    throws_.push_back(made);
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

void AutoPlayer::Watch(const BotTarget& target, float dt) {
    if (target.valid && !target.isAngle) {
        const bool sameTarget = target.kind == lastTargetKind_ && target.enemy == lastEnemy_;
        // Led by how the enemy moves as a whole (a walk, a bounce), not by the sway of its pose.
        const glm::vec3 walked = target.anchor - lastAnchor_;
        const glm::vec3 velocity = sameTarget ? walked / dt : glm::vec3(0.0f);
        targetVelocity_ = velocity;
        if (!sameTarget) {
            heightHistory_.clear();
        }
        if (heightHistory_.size() >= kHeightHistory) {
            heightHistory_.erase(heightHistory_.begin());
        }
        heightHistory_.push_back(target.anchor.y);
        const float across = glm::length(glm::vec2(walked.x, walked.z));
        stillFrames_ = sameTarget && across < kStillDistance ? stillFrames_ + 1 : 0;
        lastAnchor_ = target.anchor;
    } else {
        stillFrames_ = target.valid ? stillFrames_ + 1 : 0;
        targetVelocity_ = glm::vec3(0.0f);
        heightHistory_.clear();
    }
    lastTargetKind_ = target.valid ? target.kind : std::string();
    lastEnemy_ = target.enemy;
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
        aimed += Drift(lead);
    }
    return BotAim::ThrowAngle(glm::vec2(rootPosition), glm::vec2(aimed));
}

glm::vec3 AutoPlayer::Drift(float seconds) const {
    glm::vec3 drift = targetVelocity_ * seconds;
    // A jumper bounces in place with a period of its own: where it will be is where it was
    // that much time before, less one period. The period is the lag at which the history of its
    // height repeats best.
    const int count = static_cast<int>(heightHistory_.size());
    const float frame = Time::DeltaTime() > 0.0f ? Time::DeltaTime() : 1.0f / 60.0f;
    float low = 0.0f;
    float high = 0.0f;
    for (int i = 0; i < count; ++i) {
        low = i == 0 ? heightHistory_[i] : std::min(low, heightHistory_[i]);
        high = i == 0 ? heightHistory_[i] : std::max(high, heightHistory_[i]);
    }
    if (high - low < kBounceHeight) {
        return drift;
    }
    const int ahead = static_cast<int>(std::lround(seconds / frame));
    int bestLag = 0;
    float bestError = 0.0f;
    for (int lag = std::max(ahead + 1, kShortestBounce); lag <= count / 2; ++lag) {
        float error = 0.0f;
        for (int i = count - lag; i < count; ++i) {
            error += std::fabs(heightHistory_[i] - heightHistory_[i - lag]);
        }
        error /= static_cast<float>(lag);
        if (bestLag == 0 || error < bestError) {
            bestLag = lag;
            bestError = error;
        }
    }
    if (bestLag > 0 && bestError < 0.1f * (high - low)) {
        drift.y = heightHistory_[count - 1 - bestLag + ahead] - heightHistory_[count - 1];
    }
    return drift;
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
    Unsubscribe();
}

// --- outcomes ---

void AutoPlayer::Subscribe() {
    if (subscribed_) {
        return;
    }
    PlayerCollider::OnEnemyHit.Subscribe(this, &AutoPlayer::OnEnemyHit);
    PlayerCollider::OnHitWall.Subscribe(this, &AutoPlayer::OnMiss);
    PlayerCollider::OnHitWall_AfterExtraTarget.Subscribe(this, &AutoPlayer::OnFreeMiss);
    PlayerCollider::OnHitGoal.Subscribe(this, &AutoPlayer::OnGoal);
    ExplosiveTarget::OnExplosiveDetonated.Subscribe(this, &AutoPlayer::OnDetonated);
    subscribed_ = true;
}

void AutoPlayer::Unsubscribe() {
    if (!subscribed_) {
        return;
    }
    PlayerCollider::OnEnemyHit.Unsubscribe(this, &AutoPlayer::OnEnemyHit);
    PlayerCollider::OnHitWall.Unsubscribe(this, &AutoPlayer::OnMiss);
    PlayerCollider::OnHitWall_AfterExtraTarget.Unsubscribe(this, &AutoPlayer::OnFreeMiss);
    PlayerCollider::OnHitGoal.Unsubscribe(this, &AutoPlayer::OnGoal);
    ExplosiveTarget::OnExplosiveDetonated.Unsubscribe(this, &AutoPlayer::OnDetonated);
    subscribed_ = false;
}

void AutoPlayer::EndThrow(const std::string& outcome) {
    if (!throws_.empty() && throws_.back().outcome.empty()) {
        throws_.back().outcome = outcome;
        // The release is read in the frame after it was given (frame_ + 1 is running now).
        throws_.back().flightFrames = frame_ - throws_.back().frame;
    }
}

void AutoPlayer::OnEnemyHit(bool isHeadshot) {
    (isHeadshot ? headshots_ : bodyHits_) += 1;
    EndThrow(isHeadshot ? "headshot" : "body");
}

void AutoPlayer::OnMiss() {
    ++misses_;
    EndThrow("miss");
}

void AutoPlayer::OnFreeMiss() {
    ++freeMisses_;
    EndThrow("target, then out");
}

void AutoPlayer::OnGoal(int multiplier) {
    goalMultiplier_ = multiplier;
    EndThrow("goal x" + std::to_string(multiplier));
}

void AutoPlayer::OnDetonated() {
    ++detonations_;
}
