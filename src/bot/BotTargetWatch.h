#pragma once
// How the autoplay bot follows its target from frame to frame, as a person's eye does: how it
// moves across the screen, the bounce of a jumper (read from the history of its height) and how
// long it has stood still. AutoPlayer owns one and leads its throws by what it has seen.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

struct BotTarget;

class BotTargetWatch {
  public:
    // Makes room for the height history, so that watching never grows it in play. Call as a
    // level starts.
    void Reserve();
    // Takes in this frame's `target`, seen `dt` seconds after the last frame's.
    void Watch(const BotTarget& target, float dt);
    // How far the target will have moved in `seconds`, from how it moves now.
    glm::vec3 Drift(float seconds) const;
    // Frames the target has held still across the screen (a target without a body: frames it
    // has been there).
    int StillFrames() const { return stillFrames_; }

  private:
    // The target as last seen, its motion per second, and how many frames it has held still
    // across the screen.
    glm::vec3 lastAnchor_{0.0f};
    glm::vec3 targetVelocity_{0.0f};
    // The height of the target's feet over the last frames, oldest first.
    std::vector<float> heightHistory_;
    int lastEnemy_ = -1;
    std::string lastTargetKind_;
    int stillFrames_ = 0;
};
