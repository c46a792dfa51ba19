#pragma once
// Which scene plays a level: level n is the scene "_Level" + n. A stored level number whose
// scene is not in this build (a damaged store, or a build with fewer levels than the one that
// wrote it) falls back to a level that exists, so the player never lands on a black screen.
#include <optional>
#include <string>
#include <string_view>

class LevelScenes {
  public:
    // "_Level" followed by `level` in decimal.
    static std::string SceneNameOf(int level);
    // The level a scene named "_Level" + n plays (n in plain decimal), or nothing for any other
    // scene (the launch scene, a test scene).
    static std::optional<int> LevelOfScene(std::string_view sceneName);
    // The level to play for the stored number `level`: itself when its scene exists; otherwise
    // the wrap of a clear (negative -> 0, beyond the last -> 1), then the other of 0 and 1.
    // -1 when the build has none of these scenes.
    static int ResolveLevel(int level);
    // Asks the scene manager for the scene of ResolveLevel(level), between frames. A fallback
    // writes one error line; the store is left as it is. With no level scene at all it writes
    // one error line and loads nothing, so the running scene stays.
    static void LoadLevel(int level);
};
