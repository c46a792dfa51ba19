#pragma once
// Owns the running scene and replaces it by name: the build's scene list comes from
// assets/scenes/scenes.json (the position of a name is its build index), each scene from
// assets/scenes/<name>.json. A new scene is built completely before the old one goes; a load
// that fails keeps the old scene running and logs the message. The settings store carries over.
//
// Replacing: the new scene is read and built (lifecycle suspended), then the old scene is
// destroyed (every OnDisable, then every OnDestroy), the new one becomes Scene::Active(), and its
// lifecycle resumes (every Awake/OnEnable; Starts run on its first frame).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Scene;

class SceneManager {
  public:
    // The build's scene list, read on first use (and again when the assets folder changes).
    // Empty, with an error line, when scenes.json is missing or malformed.
    static const std::vector<std::string>& SceneNames();
    // The build index of `name`, or -1 when it is not listed.
    static int BuildIndexOf(std::string_view name);
    // True when `name` is a valid scene name, listed, and its file exists.
    static bool SceneExists(std::string_view name);
    // assets/scenes/<name>.json (for a valid name).
    static std::string ScenePath(std::string_view name);

    // Asks for the scene `name` to replace the active one between frames (the frame loop calls
    // ProcessPendingLoad). Safe to call from any component callback; the last request wins.
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    // Asks for the active scene to be loaded again (by its build index), between frames.
    static void ReloadActiveScene();
    static bool HasPendingLoad();
    // Called by the frame loop between frames: carries out the requested load, if any. True when
    // a new scene replaced the old one.
    static bool ProcessPendingLoad();
    // Replaces the active scene at once (start-up, tests). Never call from inside a frame (use
    // LoadScene). False, with the old scene kept and an error line logged, when it fails.
    static bool LoadSceneNow(std::string_view name);

    // The scene the manager runs, or null before the first load.
    static Scene* ActiveScene();
    // Its name ("" before the first load) and build index (-1 before the first load).
    static const std::string& ActiveSceneName();
    static int ActiveSceneBuildIndex();
    // Destroys the running scene and drops any pending request (shutdown, test teardown).
    static void UnloadAll();
};
