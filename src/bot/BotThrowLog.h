#pragma once
// The autoplay bot's record of its throws and what each came to (a hit on the head or the body,
// a miss, the goal column), heard from the game's outcome events, for the run report.
// AutoPlayer owns one, adds each throw as its finger lets go and listens while its level runs.
#include <string>
#include <vector>

#include "platform/io/JsonText.h"

class BotThrowLog {
  public:
    struct Throw {
        int frame = 0;
        std::string aim;
        int enemy = -1;
        float angle = 0.0f;
        float wanted = 0.0f;
        // How far the point aimed at lies in front of (+z) or behind the plane the blade
        // flies in: a throw cannot reach a target off that plane.
        float depthGap = 0.0f;
        std::string outcome;   // empty until the throw has ended
        int flightFrames = 0;  // from the release to the outcome
    };

    BotThrowLog() = default;
    ~BotThrowLog();
    BotThrowLog(const BotThrowLog&) = delete;
    BotThrowLog& operator=(const BotThrowLog&) = delete;

    // Makes room for a long level's throws and starts listening to the outcomes (once).
    void Start();
    // Stops listening; harmless when not listening.
    void Stop();
    // The bot's frame now running, the clock of the throws' flights. Call each frame.
    void SetFrame(int frame) { frame_ = frame; }
    // A throw just released; its outcome comes from the event that ends it.
    void Add(const Throw& made) { throws_.push_back(made); }

    // Adds the counts to `out`: throws, hits, headshots, body hits, misses, free misses,
    // detonations and the goal's multiplier.
    void AddCounts(Json& out) const;
    // Every throw with its outcome (null while in flight), in the order thrown.
    Json Entries() const;

  private:
    void EndThrow(const std::string& outcome);

    // Outcome listeners.
    void OnEnemyHit(bool isHeadshot);
    void OnMiss();
    void OnFreeMiss();
    void OnGoal(int multiplier);
    void OnDetonated();

    bool listening_ = false;
    int frame_ = 0;
    std::vector<Throw> throws_;
    int headshots_ = 0;
    int bodyHits_ = 0;
    int misses_ = 0;
    int freeMisses_ = 0;
    int detonations_ = 0;
    int goalMultiplier_ = 0;
};
