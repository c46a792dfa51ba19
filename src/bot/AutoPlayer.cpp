#include "bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "bot/BotAim.h"
#include "enemies/Enemy.h"
#include "enemies/ExplosiveTarget.h"
#include "flow/GameManager.h"
#include "flow/GameStateManager.h"
#include "level/GoalMultipleBlock.h"
#include "level/LevelData.h"
#include "platform/app/InputMapper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/io/SceneManager.h"
#include "platform/io/SettingsStore.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerCollider.h"
#include "player/PlayerControl.h"

// Index: modes and report | the frame | choosing the target | outcomes

namespace {
// Frames a target must have held still across the screen (and the blade rested) before the bot
// starts a spin: about the quarter second a person takes to see that it is time.
constexpr int kSettleFrames = 15;
// A target moving less than this across the screen in a frame counts as standing.
constexpr float kStillDistance = 0.004f;
// How far from straight down, towards the stairs, a miss throws: into the ground or the bottom
// step beside the blade.
constexpr float kMissAngle = 20.0f;
// Where on the play area (fractions, y up) the bot's finger taps during play: the open middle of
// the screen, clear of the HUD's controls.
constexpr glm::vec2 kPlayTap{0.5f, 0.4f};
// The finger's reaction in frames between a decision and the blade's answer to it.
constexpr float kReactionFrames = 1.5f;
// Spins the bot lets go by for want of a clear line before it throws at the target anyway.
constexpr int kBlockedSpinsBeforeAnyThrow = 3;

const char* ModeName(AutoPlayer::Mode mode) {
    switch (mode) {
        case AutoPlayer::Mode::HEAD:
            return "head";
        case AutoPlayer::Mode::BODY:
            return "body";
        case AutoPlayer::Mode::MISS:
            return "miss";
    }
    return "head";
}

glm::vec3 WorldCentre(const Collider& collider) {
    return collider.GetTransform().TransformPoint(collider.Center());
}

// The PLAY control of the title screen: the shown button that starts the level.
Button* StartControl(Scene& scene) {
    for (Button* button : scene.FindObjectsOfType<Button>()) {
        if (button->onClick.name == "UIManager.OnTapStart" && button->interactable &&
            button->GetGameObject().ActiveInHierarchy()) {
            return button;
        }
    }
    return nullptr;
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

AutoPlayer::~AutoPlayer() {
    Unsubscribe();
}

Json AutoPlayer::Report() const {
    return finished_ ? snapshot_ : Describe(SceneManager::ActiveScene());
}

Json AutoPlayer::Describe(Scene* scene) const {
    Json out = Json::object();
    out["mode"] = ModeName(mode_);
    out["level"] = level_;
    out["finished"] = finished_;
    out["endFrame"] = frame_;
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
    Json log = Json::array();
    for (const Throw& each : throws_) {
        log.push_back({{"frame", each.frame},
                       {"aim", each.aim},
                       {"angle", std::round(each.angle * 10.0f) / 10.0f},
                       {"wanted", std::round(each.wanted * 10.0f) / 10.0f},
                       {"depthGap", std::round(each.depthGap * 100.0f) / 100.0f},
                       {"outcome", each.outcome.empty() ? Json() : Json(each.outcome)}});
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
    phase_ = Phase::WAITING;
    phaseFrames_ = 0;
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

    const Target target = ChooseTarget(scene);
    if (target.valid && !target.isAngle) {
        const bool sameTarget = target.kind == lastTargetKind_;
        // Led by how the enemy moves as a whole (a walk, a jump), not by the sway of its pose.
        const glm::vec3 walked = target.anchor - lastAnchor_;
        targetVelocity_ = sameTarget ? walked / dt : glm::vec3(0.0f);
        const float across = glm::length(glm::vec2(walked.x, walked.z));
        stillFrames_ = sameTarget && across < kStillDistance ? stillFrames_ + 1 : 0;
        lastAnchor_ = target.anchor;
    } else {
        stillFrames_ = target.valid ? stillFrames_ + 1 : 0;
        targetVelocity_ = glm::vec3(0.0f);
    }
    lastTargetKind_ = target.valid ? target.kind : std::string();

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
            const glm::vec3 point =
                target.isAngle ? glm::vec3(0.0f) : ClearPoint(scene, target, rootPosition, clear);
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
                aimPoint_ = point;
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
            const float wanted = WantedAngle(target, aimPoint_, rootPosition);
            const float ahead = target.valid ? BotAim::AngleAhead(angle, wanted, lastStep_) : 0.0f;
            // The release throws within a frame, so it goes as the last step before the target
            // begins (or at once when the blade has just passed it: the angle still to turn
            // jumps up to nearly a full turn).
            const bool passed = ahead > lastAhead_ + 180.0f;
            lastAhead_ = ahead;
            if (lastStep_ == 0.0f || ahead <= 0.5f * std::fabs(lastStep_) || passed) {
                ReleaseAt(mapper, tap);
                Throw made;
                made.frame = frame_;
                made.aim = target.valid ? target.kind : "none";
                made.angle = angle;
                made.wanted = wanted;
                made.depthGap = aimPoint_.z - rootPosition.z;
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

float AutoPlayer::WantedAngle(const Target& target, glm::vec3 point, glm::vec3 rootPosition) const {
    if (target.isAngle) {
        return target.angle;
    }
    glm::vec3 aimed = point;
    const float distance = glm::length(glm::vec2(aimed - rootPosition));
    if (flightSpeed_ > 0.0f) {
        const float lead = distance / flightSpeed_ + kReactionFrames / 60.0f;
        aimed += targetVelocity_ * lead;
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
    Unsubscribe();
}

// --- choosing the target ---

AutoPlayer::Target AutoPlayer::ChooseTarget(Scene& scene) const {
    Target target;
    if (mode_ == Mode::MISS) {
        target.valid = true;
        target.kind = "ground";
        target.isAngle = true;
        // Towards the stairs' side, whichever way the blade spins.
        target.angle = lastStep_ < 0.0f ? -kMissAngle : kMissAngle;
        return target;
    }
    const glm::vec3 blade = PlayerControl::Instance->GetTransform().Position();
    Enemy* living = nullptr;
    float nearest = 0.0f;
    for (Enemy* enemy : scene.FindObjectsOfType<Enemy>()) {
        const float distance = glm::length(enemy->GetTransform().Position() - blade);
        if (!enemy->isDead && (living == nullptr || distance < nearest)) {
            living = enemy;
            nearest = distance;
        }
    }
    if (living != nullptr) {
        const GameObject& body = living->GetGameObject();
        const Collider* head = nullptr;
        std::vector<glm::vec3> parts;
        for (const Collider* collider : body.GetComponentsInChildren<Collider>()) {
            if (collider->GetGameObject().CompareTag("EnemyHead")) {
                head = collider;
            } else if (collider->GetGameObject().CompareTag("Enemy")) {
                parts.push_back(WorldCentre(*collider));
            }
        }
        const glm::vec3 feet = living->GetTransform().Position();
        const glm::vec3 headPoint = head != nullptr ? WorldCentre(*head) : feet;
        // The body parts from the chest (a little below the head) outwards.
        const glm::vec3 chest = glm::mix(feet, headPoint, 0.65f);
        std::sort(parts.begin(), parts.end(), [&](const glm::vec3& a, const glm::vec3& b) {
            return glm::length(a - chest) < glm::length(b - chest);
        });
        target.anchor = feet;
        if (mode_ == Mode::HEAD && head != nullptr) {
            target.kind = "head";
            // The middle of the head, then a little above and below it.
            for (const float dy : {0.0f, 0.025f, -0.025f}) {
                target.points.push_back(headPoint + glm::vec3(0.0f, dy, 0.0f));
            }
        } else {
            target.kind = "body";
            target.points = parts;
        }
        if (target.points.empty()) {
            target.points.push_back(headPoint);
        }
        target.valid = true;
        target.point = target.points.front();
        return target;
    }
    // Every enemy down: the goal column, best multiplier (as its label says) first.
    std::vector<GoalMultipleBlock*> blocks = scene.FindObjectsOfType<GoalMultipleBlock>();
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const GoalMultipleBlock* a, const GoalMultipleBlock* b) {
                         return a->multipleValue > b->multipleValue;
                     });
    for (const GoalMultipleBlock* block : blocks) {
        const Collider* face = block->GetGameObject().GetComponentInChildren<Collider>();
        target.points.push_back(face != nullptr ? WorldCentre(*face)
                                                : block->GetTransform().Position());
    }
    if (!target.points.empty()) {
        target.kind = "goal";
        target.point = target.points.front();
        target.anchor = target.point;
        // Below the ground the column is still waiting for the last enemy's fall.
        target.valid = target.point.y > 0.0f;
    }
    return target;
}

glm::vec3 AutoPlayer::ClearPoint(Scene& scene, const Target& target, glm::vec3 from,
                                 bool& found) const {
    found = false;
    if (target.points.empty()) {
        return target.point;
    }
    // What a throw must not meet on its way: steps, the ground, a carried target (breaking one
    // ends the throw). The blade is about this far across.
    constexpr float kBladeMargin = 0.04f;
    constexpr float kBladeReach = 0.25f;
    constexpr float kTargetHalfSize = 0.08f;
    constexpr float kPlaneTolerance = 0.04f;
    std::vector<const Collider*> obstacles;
    for (const Collider* collider : scene.FindObjectsOfType<Collider>()) {
        const GameObject& object = collider->GetGameObject();
        if (!collider->IsTrigger() && (object.CompareTag("Stair") || object.CompareTag("Ground") ||
                                       object.CompareTag("ExtraTarget"))) {
            obstacles.push_back(collider);
        }
    }
    for (const glm::vec3& point : target.points) {
        const glm::vec3 towards = point - from;
        const float length = glm::length(towards);
        // The blade hangs ahead of the root along the throw: a target whose near side is
        // within its reach is touched by the spinning blade already, and a touch begun before
        // the throw never counts as a hit.
        // The blade flies in its own plane of constant depth: a part off it is never met.
        if (length < kBladeReach + kBladeMargin + kTargetHalfSize ||
            std::fabs(point.z - from.z) > kPlaneTolerance) {
            continue;
        }
        const glm::vec3 start = from + towards * (kBladeReach / length);
        bool blocked = false;
        for (const Collider* obstacle : obstacles) {
            const Transform& t = obstacle->GetTransform();
            const ColliderShape shape = obstacle->Shape();
            if (shape.kind == ColliderShape::Kind::BOX) {
                blocked =
                    BotAim::SegmentNearBox(start, point, t.WorldToLocalMatrix(), obstacle->Center(),
                                           shape.size, t.LossyScale(), kBladeMargin);
            } else {
                const glm::vec3 scale = glm::abs(t.LossyScale());
                const float reach = shape.kind == ColliderShape::Kind::SPHERE
                                        ? shape.radius * std::max({scale.x, scale.y, scale.z})
                                        : 0.5f * std::max({scale.x, scale.y, scale.z});
                blocked = BotAim::SegmentNearPoint(start, point, WorldCentre(*obstacle),
                                                   reach + kBladeMargin);
            }
            if (blocked) {
                break;
            }
        }
        if (!blocked) {
            found = true;
            return point;
        }
    }
    return target.points.front();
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
