/*
 * Turns the JSON text of a clip into keyed bone tracks, and samples those tracks at a given time.
 * LoadAsset reads the text and hands it to FromJson, which checks the clip's own fields and passes
 * each track to ReadTrack, which passes its keys to ReadKey. The clip's length is read before the
 * tracks because key times are checked against it. The first problem ends the load with a null
 * clip and one message. Sampling relies on what the reading enforces: at least one key per track,
 * in strictly rising time.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/JsonText.h"

namespace {

// Index of the last key at or before `time`, and the blend factor towards the next one; `next`
// equals `index` when the time lies outside the keys.
struct KeySpan {
    size_t index = 0;
    size_t next = 0;
    float blend = 0.0f;
};

// Needs at least one key: an empty list would still give index 0, which the callers then read. The
// search finds the first key later than `time`, so a time exactly on a key falls in the span that
// key begins, with blend 0. With keys at 0, 0.5 and 2 s, time 0.8 gives index 1, next 2 and blend
// 0.3 / 1.5 = 0.2.
KeySpan FindSpan(const std::vector<AnimationClip::Key>& keys, float time) {
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time,
                         [](float t, const AnimationClip::Key& key) { return t < key.time; });
    if (after == keys.begin()) {
        return {};
    }
    if (after == keys.end()) {
        const size_t last = keys.size() - 1;
        return {last, last, 0.0f};
    }
    const size_t next = static_cast<size_t>(after - keys.begin());
    const AnimationClip::Key& from = keys[next - 1];
    // The divisor is above zero, since `after` is later than `time` and `from` is not.
    const float blend = (time - from.time) / (after->time - from.time);
    return {next - 1, next, blend};
}

// Accepts exactly three numbers. On failure `out` may already hold the first components, so its
// value must not be used.
bool ReadVector(const Json& value, glm::vec3& out) {
    if (!value.is_array() || value.size() != 3) {
        return false;
    }
    for (size_t i = 0; i < 3; ++i) {
        if (!JsonText::ToFloat(value[i], out[static_cast<int>(i)])) {
            return false;
        }
    }
    return true;
}

bool ReadNumber(const Json& value, float& out) {
    return JsonText::ToFloat(value, out);
}

// What is wrong with a track: the field inside it (".keys[2].time", empty for the track itself)
// and the problem.
struct TrackProblem {
    std::string field;
    std::string text;
};

// Returns false so that a reader can record the problem and leave in one statement.
bool Fail(TrackProblem& problem, std::string field, std::string text) {
    problem = {std::move(field), std::move(text)};
    return false;
}

// Checks one key and appends it to the track. The track's two animates flags must be set
// beforehand, and the last key appended so far is the reference for the time order.
bool ReadKey(const Json& entry, const std::string& where, float length, AnimationClip::Track& track,
             TrackProblem& problem) {
    if (!entry.is_object()) {
        return Fail(problem, where, "expected an object {\"time\": ..., \"rotation\": [x, y, z]}");
    }
    for (const auto& [key, value] : entry.items()) {
        if (key != "time" && key != "rotation" && key != "position") {
            return Fail(problem, where + "." + key,
                        "unknown field (a key has time, rotation, position)");
        }
    }
    // Both flags come from the first key, so a track that animates nothing already stops there.
    if (!track.animatesRotation && !track.animatesPosition) {
        return Fail(problem, where, "a key gives a rotation, a position or both");
    }
    AnimationClip::Key made;
    if (!entry.contains("time") || !ReadNumber(entry["time"], made.time)) {
        return Fail(problem, where + ".time", "expected a number of seconds");
    }
    if (made.time < 0.0f || made.time > length) {
        return Fail(problem, where + ".time",
                    JsonText::Describe(entry["time"]) + " lies outside the clip (0 to its length " +
                        JsonText::Float(length).dump() + ")");
    }
    // Equal times are refused as well, so 0.5 after 0.5 fails. The binary search in FindSpan
    // depends on this order.
    if (!track.keys.empty() && made.time <= track.keys.back().time) {
        return Fail(problem, where + ".time",
                    "must be later than the previous key's time (" +
                        JsonText::Float(track.keys.back().time).dump() + ")");
    }
    // Presence must match both ways: if the first key gives only a rotation, a later key fails
    // when it adds a position as well as when it lacks the rotation. Past this point the fields
    // looked up below are known to exist.
    if (entry.contains("rotation") != track.animatesRotation ||
        entry.contains("position") != track.animatesPosition) {
        const char* first = track.animatesRotation && track.animatesPosition
                                ? "rotation and position"
                            : track.animatesRotation ? "rotation"
                                                     : "position";
        return Fail(
            problem, where,
            std::string("every key of a track gives what its first key gives (") + first + ")");
    }
    if (track.animatesRotation) {
        glm::vec3 degrees;
        if (!ReadVector(entry["rotation"], degrees)) {
            return Fail(
                problem, where + ".rotation",
                "expected [x, y, z] in degrees, found " + JsonText::Describe(entry["rotation"]));
        }
        made.rotation = Transform::EulerToQuat(degrees);
    }
    if (track.animatesPosition && !ReadVector(entry["position"], made.position)) {
        return Fail(problem, where + ".position",
                    "expected [x, y, z], found " + JsonText::Describe(entry["position"]));
    }
    // Appended only after every check, so the next key is compared with a valid one.
    track.keys.push_back(made);
    return true;
}

// Fills `track` from one JSON entry. Problem fields are relative to the track and start with a
// dot, because FromJson puts the track's index in front of them.
bool ReadTrack(const Json& entry, float length, AnimationClip::Track& track,
               TrackProblem& problem) {
    if (!entry.is_object()) {
        return Fail(problem, "",
                    "expected an object {\"bone\": ..., \"keys\": [...]}, found " +
                        JsonText::Describe(entry));
    }
    for (const auto& [key, value] : entry.items()) {
        if (key != "bone" && key != "keys") {
            return Fail(problem, "." + key, "unknown field (a track has bone and keys)");
        }
    }
    if (!entry.contains("bone") || !entry["bone"].is_string() ||
        entry["bone"].get<std::string>().empty()) {
        return Fail(problem, ".bone", "expected the bone's object name, such as \"Hips\"");
    }
    track.bone = entry["bone"].get<std::string>();
    if (!entry.contains("keys") || !entry["keys"].is_array() || entry["keys"].empty()) {
        return Fail(problem, ".keys", "expected a list of at least one key");
    }
    const Json& keys = entry["keys"];
    // The first key decides what the track animates; the others must match it.
    track.animatesRotation = keys[0].is_object() && keys[0].contains("rotation");
    // A first key that is not an object leaves both flags false; ReadKey reports the wrong type
    // before it looks at the flags.
    track.animatesPosition = keys[0].is_object() && keys[0].contains("position");
    track.keys.reserve(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        if (!ReadKey(keys[k], ".keys[" + std::to_string(k) + "]", length, track, problem)) {
            return false;
        }
    }
    return true;
}

}  // namespace

glm::quat AnimationClip::Track::SampleRotation(float time) const {
    const KeySpan span = FindSpan(keys, time);
    if (span.index == span.next) {
        return keys[span.index].rotation;
    }
    // The slerp takes the shorter way round, so keys at 0 and 270 degrees about one axis turn 90
    // degrees backwards. A longer turn needs keys in between.
    return glm::slerp(keys[span.index].rotation, keys[span.next].rotation, span.blend);
}

glm::vec3 AnimationClip::Track::SamplePosition(float time) const {
    const KeySpan span = FindSpan(keys, time);
    if (span.index == span.next) {
        return keys[span.index].position;
    }
    return glm::mix(keys[span.index].position, keys[span.next].position, span.blend);
}

// Compares names exactly, in track order. The pointer leads into `tracks` and is lost when that
// vector changes.
const AnimationClip::Track* AnimationClip::FindTrack(std::string_view bone) const {
    for (const Track& track : tracks) {
        if (track.bone == bone) {
            return &track;
        }
    }
    return nullptr;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(std::string_view text,
                                                       const std::string& origin,
                                                       std::string& error) {
    Json doc;
    if (!JsonText::Parse(text, origin, doc, error)) {
        return nullptr;
    }
    if (!doc.is_object()) {
        error = origin + ": expected a clip object {\"length\": ..., \"tracks\": [...]}";
        return nullptr;
    }
    // Unknown fields are refused before the required ones are looked for, so a misspelt "length"
    // is reported under the name that was written.
    for (const auto& [key, value] : doc.items()) {
        if (key != "name" && key != "length" && key != "loop" && key != "tracks") {
            error = origin + ": field \"" + key +
                    "\": unknown field (a clip has name, length, loop, tracks)";
            return nullptr;
        }
    }
    auto clip = std::make_shared<AnimationClip>();
    if (doc.contains("name")) {
        if (!doc["name"].is_string()) {
            error = origin + ": field \"name\": expected text, found " +
                    JsonText::Describe(doc["name"]);
            return nullptr;
        }
        clip->name = doc["name"].get<std::string>();
    }
    // A length of zero is refused because a looping clip's time is wrapped by dividing by it.
    if (!doc.contains("length") || !ReadNumber(doc["length"], clip->length) ||
        clip->length <= 0.0f) {
        error = origin + ": field \"length\": expected the clip's length in seconds, above 0";
        return nullptr;
    }
    if (doc.contains("loop")) {
        if (!doc["loop"].is_boolean()) {
            error = origin + ": field \"loop\": expected true or false, found " +
                    JsonText::Describe(doc["loop"]);
            return nullptr;
        }
        clip->loop = doc["loop"].get<bool>();
    }
    if (!doc.contains("tracks") || !doc["tracks"].is_array() || doc["tracks"].empty()) {
        error = origin + ": field \"tracks\": expected a list of at least one bone track";
        return nullptr;
    }
    const Json& tracks = doc["tracks"];
    clip->tracks.reserve(tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
        Track track;
        TrackProblem problem;
        if (!ReadTrack(tracks[i], clip->length, track, problem)) {
            // The parts join into one path: problem field ".keys[2].time" in the second track is
            // reported as "tracks[1].keys[2].time".
            error = origin + ": field \"tracks[" + std::to_string(i) + "]" + problem.field +
                    "\": " + problem.text;
            return nullptr;
        }
        // The new track is not in the clip yet, so a match here is an earlier track for the same
        // bone. This keeps FindTrack's answer unique.
        if (clip->FindTrack(track.bone) != nullptr) {
            error = origin + ": field \"tracks[" + std::to_string(i) + "].bone\": bone \"" +
                    track.bone + "\" already has a track in this clip";
            return nullptr;
        }
        clip->tracks.push_back(std::move(track));
    }
    return clip;
}

std::shared_ptr<void> AnimationClip::LoadAsset(const std::string& name, std::string& error) {
    const std::string path = AssetLibrary::PathOf("clips/" + name + ".json");
    std::string text;
    if (!JsonText::ReadFile(path, text, error)) {
        error = "clip \"" + name + "\": " + error;
        return nullptr;
    }
    // FromJson's messages already begin with the path, so they pass on unchanged, while a read
    // error above gets the clip's name in front.
    std::shared_ptr<AnimationClip> clip = FromJson(text, path, error);
    if (clip == nullptr) {
        return nullptr;
    }
    // A missing or empty name is accepted and filled in below, so a loaded clip carries the name
    // it was asked for by.
    if (!clip->name.empty() && clip->name != name) {
        error = path + ": field \"name\": \"" + clip->name +
                "\" differs from the file's name; write \"" + name + "\" or rename the file";
        return nullptr;
    }
    clip->name = name;
    return clip;
}
