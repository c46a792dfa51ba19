/*
 * Holds the running scene, the pending request and the list of scene names in one static state,
 * and swaps scenes on demand. LoadScene merely records a name; ProcessPendingLoad later hands it
 * to LoadSceneNow, which checks it, builds the replacement and swaps it in. Name and index lookups
 * go through SceneNames, which reads the list when it has to. Failures are logged and leave the
 * running scene as it was. The state has no lock, so use it from one thread.
 */
#include "platform/io/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/JsonText.h"
#include "platform/io/SceneFile.h"

namespace {

// activeName and activeIndex describe the scene in active; LoadSceneNow sets all three and
// UnloadAll clears all three.
struct ManagerState {
    std::unique_ptr<Scene> active;
    std::string activeName;
    // The position the scene had in the list when it was loaded, or -1 with no scene.
    int activeIndex = -1;
    bool pending = false;
    std::string pendingName;
    // The scene list and the assets folder it was read from.
    bool listRead = false;
    std::string listRoot;
    std::vector<std::string> names;
};

ManagerState& State() {
    // Created on first use, so it is ready even if another global's initialisation calls in early.
    static ManagerState state;
    return state;
}

std::string ListPath() {
    return AssetLibrary::PathOf("scenes/scenes.json");
}

// Scene names come from content and game code; they name a file, so they may not climb out of
// the scenes folder or into a subfolder.
bool IsValidName(std::string_view name) {
    // Refuses "", "a/b", "a..b" and ".hidden", but accepts "Level 1.5". The emptiness test comes
    // first because front() needs a character. A null character is refused because file functions
    // would cut the path there.
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos &&
           name.front() != '.';
}

void ReadList(ManagerState& state) {
    // Set before the file is read, so a broken list is reported once and then counts as empty,
    // instead of being read and logged again at each lookup.
    state.listRead = true;
    state.listRoot = AssetLibrary::Root();
    state.names.clear();
    const std::string path = ListPath();
    std::string text;
    std::string error;
    Json document;
    if (!JsonText::ReadFile(path, text, error) || !JsonText::Parse(text, path, document, error)) {
        Log::Error("scene list: " + error);
        return;
    }
    // For anything but an object this is end(), and the tests below run in an order that never
    // dereferences it. The size test demands that "scenes" be the sole key.
    const auto scenes = document.is_object() ? document.find("scenes") : document.end();
    if (!document.is_object() || scenes == document.end() || !scenes->is_array() ||
        document.size() != 1) {
        Log::Error("scene list: " + path +
                   " must be { \"scenes\": [\"Launch\", ...] } with the scene names in order");
        return;
    }
    // One bad or repeated name empties the whole list. Skipping just that name would shift the
    // build index of the names after it.
    for (const Json& name : *scenes) {
        if (!name.is_string() || !IsValidName(name.get<std::string>())) {
            Log::Error("scene list: " + path + ": " + JsonText::Describe(name) +
                       " is not a scene name (plain names without '/', '\\' or \"..\")");
            state.names.clear();
            return;
        }
        const std::string& text = name.get_ref<const std::string&>();
        if (std::find(state.names.begin(), state.names.end(), text) != state.names.end()) {
            Log::Error("scene list: " + path + ": the scene " + JsonText::Quote(text) +
                       " is named twice (name each scene once: its place is its build index)");
            state.names.clear();
            return;
        }
        state.names.push_back(text);
    }
}

}  // namespace

const std::vector<std::string>& SceneManager::SceneNames() {
    ManagerState& state = State();
    // A change of assets folder or a call to UnloadAll causes a new read. The returned reference
    // is to the shared list, so its contents change with that read.
    if (!state.listRead || state.listRoot != AssetLibrary::Root()) {
        ReadList(state);
    }
    return state.names;
}

// Compares exactly, including case. For ["Launch", "Cave"], "Cave" gives 1 and "cave" gives -1.
int SceneManager::BuildIndexOf(std::string_view name) {
    const std::vector<std::string>& names = SceneNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string SceneManager::ScenePath(std::string_view name) {
    return AssetLibrary::PathOf("scenes/" + std::string(name) + ".json");
}

bool SceneManager::SceneExists(std::string_view name) {
    std::error_code ignored;
    // The name is checked before a path is made from it. The error_code overload makes a file
    // system error count as a missing file instead of throwing.
    return IsValidName(name) && BuildIndexOf(name) >= 0 &&
           std::filesystem::is_regular_file(ScenePath(name), ignored);
}

// Copies the name, so the caller's text may go away. Whether the scene exists is found out later,
// in LoadSceneNow.
void SceneManager::LoadScene(std::string_view name) {
    ManagerState& state = State();
    state.pending = true;
    state.pendingName = std::string(name);
}

// Unlike a name, an index is checked at once, and a bad one leaves an earlier request in place.
// With three scenes, 0 to 2 are valid.
void SceneManager::LoadScene(int buildIndex) {
    const std::vector<std::string>& names = SceneNames();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(names.size())) {
        Log::Error("scene load: there is no scene with build index " + std::to_string(buildIndex) +
                   " (the scene list " + ListPath() + " has " + std::to_string(names.size()) + ")");
        return;
    }
    // Stored as a name, so a later change to the list cannot turn the request into another scene.
    LoadScene(names[static_cast<size_t>(buildIndex)]);
}

void SceneManager::ReloadActiveScene() {
    ManagerState& state = State();
    if (state.activeIndex >= 0) {
        LoadScene(state.activeIndex);
    } else if (!state.activeName.empty()) {
        LoadScene(state.activeName);
    } else {
        Log::Error("scene load: there is no active scene to reload");
    }
}

bool SceneManager::HasPendingLoad() {
    return State().pending;
}

bool SceneManager::ProcessPendingLoad() {
    ManagerState& state = State();
    if (!state.pending) {
        return false;
    }
    // Cleared first: a request made while the scenes change waits for the next frame.
    state.pending = false;
    // Moved into a local, so that a LoadScene call made during the swap can write pendingName
    // without touching the name being loaded.
    const std::string name = std::move(state.pendingName);
    return LoadSceneNow(name);
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    // A copy, because the view may point into the manager's own state, such as the text
    // ActiveSceneName returns, which is overwritten below.
    const std::string wanted(name);
    if (!IsValidName(wanted)) {
        Log::Error("scene load: \"" + wanted +
                   "\" is not a scene name (plain names without '/', '\\' or \"..\"); the "
                   "current scene keeps running");
        return false;
    }
    const int index = BuildIndexOf(wanted);
    if (index < 0) {
        Log::Error("scene load: \"" + wanted + "\" is not in the scene list " + ListPath() +
                   " (add it there); the current scene keeps running");
        return false;
    }
    const std::string path = ScenePath(wanted);
    std::error_code ignored;
    // Tested apart from the load so that the message can tell a missing file from a faulty one.
    if (!std::filesystem::is_regular_file(path, ignored)) {
        Log::Error("scene load: \"" + wanted + "\" is in the scene list but its file " + path +
                   " is missing (add the file or remove the name from the list); the current "
                   "scene keeps running");
        return false;
    }
    std::string error;
    // The old scene is still alive and active while this one is built, so both are in memory until
    // the swap.
    std::unique_ptr<Scene> loaded = SceneFile::Load(path, wanted, error);
    if (loaded == nullptr) {
        Log::Error("scene load: " + error + "; the current scene keeps running");
        return false;
    }
    // What --check refuses does not start either: play would trip over it.
    std::vector<std::string> problems = SceneFile::ContentProblems(*loaded);
    for (std::string& problem : SceneFile::SpawnedTemplateProblems(*loaded)) {
        problems.push_back(std::move(problem));
    }
    if (!problems.empty()) {
        for (const std::string& problem : problems) {
            Log::Error("scene load: " + path + ": " + problem);
        }
        Log::Error("scene load: \"" + wanted + "\" has " + std::to_string(problems.size()) +
                   " content error(s) (listed above; stairblade --check lists them too); the "
                   "current scene keeps running");
        return false;
    }

    ManagerState& state = State();
    // reset() empties the pointer before it deletes the scene, so callbacks run by the old scene
    // get null from ActiveScene() but still the old name from ActiveSceneName().
    state.active.reset();  // the old scene: every OnDisable, then every OnDestroy
    state.active = std::move(loaded);
    state.activeName = wanted;
    state.activeIndex = index;
    Scene::SetActive(state.active.get());
    Log::Info("scene load: " + wanted);
    // Comes last because the Awake and OnEnable calls it runs may ask for the active scene, its
    // name or its index, and must get the new ones.
    state.active->ResumeLifecycle();
    return true;
}

Scene* SceneManager::ActiveScene() {
    return State().active.get();
}

const std::string& SceneManager::ActiveSceneName() {
    return State().activeName;
}

int SceneManager::ActiveSceneBuildIndex() {
    return State().activeIndex;
}

void SceneManager::UnloadAll() {
    ManagerState& state = State();
    state.pending = false;
    state.pendingName.clear();
    state.active.reset();
    state.activeName.clear();
    state.activeIndex = -1;
    // Enough to drop the list: the old names stay in memory, but SceneNames reads the file again
    // before returning any.
    state.listRead = false;
}

namespace {
// The context's reset drops the loaded scene, a load asked for and the scene list read.
[[maybe_unused]] const bool kResetHooked = EngineContext::AddResetHook(&SceneManager::UnloadAll);
}  // namespace
