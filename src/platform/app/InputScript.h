#pragma once
// A script of input events by frame, for headless runs, replays and tests (--inputs FILE):
//   {"events": [{"frame": 3, "type": "press", "x": 0.5, "y": 0.5},
//               {"frame": 4, "type": "release", "x": 0.5, "y": 0.5},
//               {"frame": 9, "type": "touch", "id": 0, "phase": "began", "x": 0.4, "y": 0.3},
//               {"frame": 12, "type": "key", "key": "q"},
//               {"frame": 20, "type": "key", "key": "space", "phase": "down"},
//               {"frame": 30, "type": "key", "key": "space", "phase": "up"}]}
// Frames count from 1 (the first frame run). Positions are fractions of the window, y up.
// A recorded script (--record) also says how its run began and how long each frame was:
//   "seed": 7, "scene": "Launch", "window": [720, 1280],
//   "settings": {"int": {"levelNumber": 2}, "float": {}}, "frameTimes": [0.0167, 0.0171, ...]
// (frameTimes[i] is frame i + 1's measured time in seconds); all of them are optional, and a
// replay uses what the command line does not set otherwise. A key named "controller <button>"
// is that button of a game controller.
// `move` moves the pointer (pressed or not) to x, y;
// `press` holds the primary pointer down until a `release`; a touch stays down, stationary,
// from `began` until `ended` or `cancelled`. A key goes down at `"phase": "down"` and up at
// `"phase": "up"`; without a phase it is struck: down in its frame, up in the next. Space and
// Enter act as the finger (InputMapper). Parsing checks the whole script, order included,
// so a run never starts on a script that cannot be played as written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/app/ScriptEvent.h"
#include "platform/core/Input.h"
#include "platform/io/JsonText.h"

class InputMapper;

class InputScript {
  public:
    // Reads a script from JSON text. False, with `error` naming `label` and the event
    // ("inputs.json: events[2] (frame 9, touch): unknown phase \"begun\" (...)"), when the text is
    // malformed or the events cannot be played in order; `out` is left unchanged then.
    static bool Parse(std::string_view text, const std::string& label, InputScript& out,
                      std::string& error);
    // Parse() on the file at `path`; the error names the path.
    static bool Load(const std::string& path, InputScript& out, std::string& error);
    // The script's name of a touch phase ("began", "moved", ...), as Parse reads it.
    static const char* PhaseName(TouchPhase phase);

    // Feeds the events of `frame` to `mapper`, positions scaled to its drawable size. Call after
    // mapper.BeginFrame() of that frame.
    void Apply(int frame, InputMapper& mapper) const;

    // Every event, sorted by frame (events of one frame keep their order in the file).
    const std::vector<ScriptEvent>& Events() const { return events_; }
    // The frame of the last event, 0 for an empty script.
    int LastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
    // The measured time of `frame` as recorded, or `fallback` for a frame the script has none.
    float FrameTime(int frame, float fallback) const {
        return frame >= 1 && frame <= static_cast<int>(frameTimes_.size()) ? frameTimes_[frame - 1]
                                                                           : fallback;
    }
    int FrameTimeCount() const { return static_cast<int>(frameTimes_.size()); }

    // How the recorded run began, where the script says.
    std::optional<uint64_t> seed;
    std::string scene;
    glm::ivec2 window{0};  // 0 x 0: not said
    Json settings;         // null: not said; else {"int": {...}, "float": {...}}

  private:
    // Reads how a recorded run began, and its frame times, from the script's keys other than
    // "events"; false with `error` naming `label` for a bad value or an unknown key.
    static bool ReadRecordedStart(const Json& root, const std::string& label, InputScript& made,
                                  std::string& error);

    std::vector<ScriptEvent> events_;
    std::vector<float> frameTimes_;
};
