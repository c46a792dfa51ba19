/*
 * Turns level numbers into scene names and back, and opens the scene for a stored level. LoadLevel
 * passes the number through ResolveLevel, which probes the scene manager for existing names, and
 * then requests the scene it settled on. SceneNameOf and LevelOfScene share one prefix constant,
 * so the two directions stay in step.
 */
#include "flow/LevelScenes.h"

#include <charconv>

#include "platform/core/Log.h"
#include "platform/io/SceneManager.h"

namespace {
constexpr const char* kLevelScenePrefix = "_Level";
}

std::string LevelScenes::SceneNameOf(int level) {
    return kLevelScenePrefix + std::to_string(level);
}

std::optional<int> LevelScenes::LevelOfScene(std::string_view sceneName) {
    const std::string_view prefix = kLevelScenePrefix;
    if (sceneName.size() <= prefix.size() || sceneName.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
    const std::string_view digits = sceneName.substr(prefix.size());
    int level = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    // The last test keeps the mapping one to one: "_Level07" parses to 7 but prints as "7", so it
    // is refused. "_Level3b" fails earlier, because parsing stops before the b.
    if (error != std::errc() || end != digits.data() + digits.size() ||
        std::to_string(level) != digits) {
        return std::nullopt;
    }
    return level;
}

int LevelScenes::ResolveLevel(int level) {
    if (SceneManager::SceneExists(SceneNameOf(level))) {
        return level;
    }
    const int wrapped = level < 0 ? 0 : 1;
    // A missing level 12 tries 1, then 0; a missing level -3 tries 0, then 1.
    for (int candidate : {wrapped, 1 - wrapped}) {
        if (SceneManager::SceneExists(SceneNameOf(candidate))) {
            return candidate;
        }
    }
    return -1;
}

void LevelScenes::LoadLevel(int level) {
    const int resolved = ResolveLevel(level);
    if (resolved < 0) {
        Log::Error("level " + std::to_string(level) + ": this build has no scene \"" +
                   SceneNameOf(level) + "\", nor \"_Level0\" or \"_Level1\" to fall back on " +
                   "(add the level scenes to assets/scenes/ and to scenes.json)");
        return;
    }
    if (resolved != level) {
        Log::Error("level " + std::to_string(level) + ": this build has no scene \"" +
                   SceneNameOf(level) + "\"; playing \"" + SceneNameOf(resolved) +
                   "\" instead (the stored level stays until the next clear)");
    }
    SceneManager::LoadScene(SceneNameOf(resolved));
}
