#pragma once
// What the autoplay bot sees of a level: the target of the next throw (the living enemy's head
// or body, the goal column's blocks, or the ground) and which of its points a throw from the
// blade can reach with no step, ground or carried target in the way.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

class Collider;
class Enemy;
class GameObject;
class GoalMultipleBlock;
class Scene;
class Transform;

// What the throws go for: heads (and the best goal block), bodies, or the ground beside the
// blade (every throw a miss).
enum class BotMode { HEAD, BODY, MISS };

struct BotTarget {
    bool valid = false;
    std::string kind;  // "head", "body", "goal", "ground"
    int enemy = -1;    // which enemy of the level, in order of appearance
    glm::vec3 point{0.0f};
    // Points of the target to throw at, best first (the head, the chest, other parts, then what
    // the enemy carries).
    std::vector<glm::vec3> points;
    // What must stand still before a throw: the enemy's feet, the goal block.
    glm::vec3 anchor{0.0f};
    // A miss aims at a fixed angle from straight down instead of a point.
    bool isAngle = false;
    float angle = 0.0f;

    // Back to no target, keeping the room its lists have (the bot looks every frame).
    void Clear();
};

class BotSight {
  public:
    // Measures the blade carried by `root`: how far ahead of the root its tip hangs along the
    // throw (the root's downward axis). Call before Look and ClearPoint each frame.
    void SeeBlade(const Transform& root);
    float BladeReach() const { return bladeReach_; }

    BotSight();

    // Sets `target` to the target of the next throw for a blade at `blade` spinning the way
    // `spinSign` says (+1: angles grow; 0 before it spins).
    void Look(Scene& scene, BotMode mode, glm::vec3 blade, float spinSign, BotTarget& target);
    // The first of the target's points a throw from `from` reaches cleanly: in the blade's
    // plane, beyond its reach at rest, nothing in the way. `found` false when none is (the
    // target's first point is returned then).
    glm::vec3 ClearPoint(Scene& scene, const BotTarget& target, glm::vec3 from, bool& found);

  private:
    const Enemy* NearestLivingEnemy(Scene& scene, glm::vec3 blade);
    // Which enemy of the level `enemy` is, in order of appearance.
    int EnemyNumber(const Enemy* enemy);
    // Gathers the body's parts and what it carries into the working lists; returns its head.
    const Collider* SeeParts(const GameObject& body);
    void LookAtEnemy(const Enemy& living, BotMode mode, BotTarget& target);
    void LookAtGoal(Scene& scene, BotTarget& target);
    // Gathers what a throw must not meet into the obstacle list.
    void GatherObstacles(Scene& scene);
    // Whether an obstacle gathered lies on the blade's way from `start` to `point`.
    bool LineBlocked(glm::vec3 start, glm::vec3 point) const;
    static bool ObstacleInTheWay(const Collider& obstacle, glm::vec3 start, glm::vec3 point);

    float bladeReach_ = 0.25f;
    // The enemies in the order they came (compared, never followed: they stay in the scene).
    std::vector<const Enemy*> seenEnemies_;
    // Working lists of Look and ClearPoint, kept from frame to frame.
    std::vector<glm::vec3> parts_;
    std::vector<glm::vec3> carried_;
    std::vector<const GoalMultipleBlock*> blocks_;
    std::vector<const Collider*> obstacles_;
};
