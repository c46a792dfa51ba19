#pragma once
// The autoplay bot (--autoplay): plays the level it starts in as a player would, with the pointer
// only (the PLAY control, a release to start the spin, a press and release to throw), and then
// stops at the clear or game-over screen. It looks only at what a player sees: the screens, the
// blade (where it is, which way it points, whether it spins), the enemies and the goal column.
// It records each throw and its outcome for the run report. The human-paced player
// (--autoplay=human[:newcomer|practised]) plays through the same pointer with a person's eye and
// hand (HumanHand) instead of the bot's frame-exact timing.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "bot/BotSight.h"
#include "bot/BotTargetWatch.h"
#include "bot/BotThrowLog.h"
#include "bot/HumanHand.h"
#include "platform/app/InputProvider.h"

class Scene;

class AutoPlayer : public InputProvider {
  public:
    using Mode = BotMode;

    // "head", "body" or "miss"; false for anything else.
    static bool ParseMode(std::string_view text, Mode& mode);

    explicit AutoPlayer(Mode mode);
    // A person of `skill`, whose draws come from the run's seed (Random::LastSeed when the level
    // starts).
    explicit AutoPlayer(const HumanSkill& skill);
    ~AutoPlayer() override;
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    void Feed(InputMapper& mapper) override;
    bool Finished() const override { return finished_; }
    // mode, level, state, lives, throws with their outcomes, hits, coins, stored level.
    Json Report() const override;

  private:
    enum class Phase { WAITING, STARTING_FLIP, SPINNING, AIMING, THROWN };
    // The blade as the bot sees it this frame.
    struct BladeView {
        glm::vec3 rootPosition{0.0f};
        float angle = 0.0f;  // the spin angle (BotAim::SpinAngle)
        bool resting = false;
        bool spinning = false;
        bool rising = false;
    };

    void StartLevel(Scene& scene);
    // The title screen's frame: presses the PLAY control once the screen has settled, and lets
    // go the frame after.
    void PressPlay(Scene& scene, InputMapper& mapper);
    void Play(Scene& scene, InputMapper& mapper);
    // Reads the blade's spin from frame to frame, and learns its flight speed from a throw.
    BladeView SeeBlade(float dt);
    // The bot's own frame, by the phase it is in: waits for a settled target and starts a spin,
    // presses to slow the spin near the wanted angle, and releases on the target.
    void WaitForTarget(InputMapper& mapper, const BladeView& blade, glm::vec2 tap);
    void PressToAim(Scene& scene, InputMapper& mapper, const BladeView& blade, glm::vec2 tap);
    void ReleaseOnTarget(InputMapper& mapper, const BladeView& blade, glm::vec2 tap);
    void EnterPhase(Phase phase);
    // The human-paced player's frame: what a person sees, and what their finger does about it.
    void PlayAsPerson(Scene& scene, InputMapper& mapper, const BotTarget& target,
                      glm::vec3 rootPosition, float angle, float dt);
    // Counts a spin that landed with no throw (the human-paced player's waiting for a line).
    void NoteLanding(bool spinning);
    // Logs a throw released now at `angle` for `wanted`, aimed at `aimPoint` of `target`.
    void RecordThrow(const BotTarget& target, float angle, float wanted, glm::vec3 aimPoint,
                     glm::vec3 rootPosition);
    // The spin angle a throw from the blade's root needs for `point` of `target`, the target's
    // motion led.
    float WantedAngle(const BotTarget& target, glm::vec3 point, glm::vec3 rootPosition) const;
    void PressAt(InputMapper& mapper, glm::vec2 playAreaPoint);
    void ReleaseAt(InputMapper& mapper, glm::vec2 playAreaPoint);
    void Finish(Scene* scene, InputMapper& mapper);
    // The report as things stand in `scene` (the bot's level, or null when it is gone).
    Json Describe(Scene* scene) const;
    // The level's side of the report: its game state, lives, coins and stored level.
    void DescribeLevel(Scene* scene, Json& out) const;

    Mode mode_;
    std::optional<HumanSkill> human_;
    std::unique_ptr<HumanHand> hand_;
    bool spinWatched_ = false;
    bool spinThrown_ = false;
    bool finished_ = false;
    std::string level_;
    int frame_ = 0;
    float levelSeconds_ = 0.0f;
    Phase phase_ = Phase::WAITING;
    int phaseFrames_ = 0;
    bool pointerDown_ = false;
    glm::vec2 startControl_{0.0f};
    // The blade: its angle last frame and how far it turned then (0 before a spin is seen).
    float lastAngle_ = 0.0f;
    float lastStep_ = 0.0f;
    bool spinSeen_ = false;
    // The blade's flight speed, learnt from the first throw (a player learns it too).
    glm::vec3 lastRootPosition_{0.0f};
    float flightSpeed_ = 0.0f;

    // The point the press was aimed at, from the target's feet, kept while the slowed spin
    // brings the blade onto it.
    glm::vec3 aimOffset_{0.0f};
    // While aiming: the angle still to turn last frame.
    float lastAhead_ = 360.0f;
    // Spins that landed because no line to the target was clear.
    int blockedSpins_ = 0;

    BotSight sight_;
    // What the bot looks at this frame (kept, with its room, from frame to frame).
    BotTarget target_;
    BotTargetWatch watch_;
    BotThrowLog throwLog_;
    Json snapshot_ = Json::object();
};
