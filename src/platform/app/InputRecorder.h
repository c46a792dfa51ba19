#pragma once
// Writes what a player did as an input script (--record FILE): every pointer, touch, key and
// controller button operation the input mapper receives, by frame, each frame's measured time,
// and how the run began (seed, scene, window, settings), so that `--headless --inputs FILE`
// replays the run to the same end. It observes the operations the mapper raises; the frame loop
// tells it the frame number before a frame's events and the frame's time after.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/app/InputMapper.h"
#include "platform/core/Input.h"
#include "platform/io/JsonText.h"

class InputRecorder {
  public:
    // The run's start: the seed, the first scene, the drawable size and the store's values.
    void Begin(uint64_t seed, const std::string& scene, glm::ivec2 window, const Json& settings);
    // The events from now on belong to `frame` (counted from 1).
    void BeginFrame(int frame) { frame_ = frame; }
    // The measured time of the frame just run.
    void FrameTime(float seconds) { frameTimes_.push_back(seconds); }

    // From now on, records every operation `mapper` raises (InputMapper::operations). The
    // recorder must outlive the mapper's input.
    void Observe(InputMapper& mapper);

    // Operations as the mapper receives them, positions in drawable pixels (y up) of a drawable
    // of `drawable` pixels.
    void Pointer(bool down, glm::vec2 position, glm::vec2 drawable);
    // Moves of one frame come down to the last: the pointer is read once a frame.
    void PointerMove(glm::vec2 position, glm::vec2 drawable);
    void Touch(int fingerId, TouchPhase phase, glm::vec2 position, glm::vec2 drawable);
    // `name` lower-case, "controller <button>" for a controller's button.
    void Key(std::string_view name, bool down);

    // The script as recorded so far.
    Json Script() const;
    // Writes Script() to `path`. False with `error` naming the path on failure.
    bool Write(const std::string& path, std::string& error) const;

  private:
    // The frame an event of `source` goes in: its own, or the one after the source's last
    // event when that was in this frame already (a script holds one event per source and
    // frame; the mapper carries a second change in a frame over to the next one the same way).
    int FrameFor(const std::string& source);

    Json start_ = Json::object();
    int frame_ = 1;
    std::vector<float> frameTimes_;
    Json events_ = Json::array();
    std::map<std::string, int, std::less<>> lastFrame_;
    std::vector<std::string> keysDown_;
};
