#pragma once
// A keyframed animation of a character's bones, shared by every AnimationPlayer that plays it.
// Each track names one bone (an object found by name under the player) and keys its local
// rotation, its local position, or both; rotations are slerped and positions lerped between keys.
// Loaded from assets/clips/<name>.json (the format is described in assets/clips/README.md).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

class AnimationClip {
  public:
    static constexpr const char* kAssetKind = "clip";

    struct Key {
        float time = 0.0f;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 position{0.0f};
    };

    struct Track {
        std::string bone;
        bool animatesRotation = false;
        bool animatesPosition = false;
        // At least one key, in strictly increasing time.
        std::vector<Key> keys;

        // The local rotation at `time`: slerped between the keys around it, held at the first
        // key before it and at the last key after it. Call only when animatesRotation.
        glm::quat SampleRotation(float time) const;
        // The local position at `time`, lerped the same way. Call only when animatesPosition.
        glm::vec3 SamplePosition(float time) const;
    };

    std::string name;
    // Seconds; always > 0 in a loaded clip.
    float length = 1.0f;
    // A looping clip wraps its time; one that does not stops at its end and holds the last pose.
    bool loop = false;
    std::vector<Track> tracks;

    // The track animating `bone`, or null.
    const Track* FindTrack(std::string_view bone) const;

    // Reads a clip file's text. Null, with `error` naming `origin` and the field, when it is not
    // a valid clip.
    static std::shared_ptr<AnimationClip> FromJson(std::string_view text, const std::string& origin,
                                                   std::string& error);
    // The "clip" asset loader: assets/clips/<name>.json, whose "name" (if given) must be <name>.
    static std::shared_ptr<void> LoadAsset(const std::string& name, std::string& error);
};
