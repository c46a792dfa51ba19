#pragma once
// The JSON document a run writes after its last frame (--report FILE): the running scene's
// name, the frame count, the settings store, the log lines, every text label with its object
// path, text and whether it is shown, and the fields asked for with --report-fields
// ("Type.field", read from the first active component of that type; null when there is none).
//   {"scene": "Demo", "frames": 120, "settings": {"int": {...}, "float": {...}},
//    "log": [{"level": "info", "text": "..."}], "texts": [{"path": "Canvas/Title",
//    "text": "LEVEL 1", "shown": true}], "fields": {"LevelData.lives": 3},
//    "frameTimes": {"frame": {"count": 120, "median": 0.4, "p99": 0.9, "max": 1.2},
//    "update": {...}, "draw": {...}}}
// Frame times are in milliseconds; headless runs draw nothing, so there a frame is its update.
#include <string>
#include <vector>

#include "platform/io/JsonText.h"

class RunReport {
  public:
    // Checks, before a run, that each "Type.field" names a registered component type and one of
    // its fields. False with `error` naming the first that does not (and what would fit).
    static bool CheckFields(const std::vector<std::string>& fields, std::string& error);
    // The report of the running scene after `frames` frames.
    static Json Build(int frames, const std::vector<std::string>& fields);
    // Writes `report` to `path`, indented. False with `error` naming the path on failure.
    static bool Write(const std::string& path, const Json& report, std::string& error);
};
