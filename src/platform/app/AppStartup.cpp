/*
 * Completes the options of a run and sets up the shared stores it will use. Prepare calls the
 * private steps in order and stops at the first one that fails, which has by then put its message
 * in `error`. The steps hand results on through options_ and script_: reading the script fills in
 * options the command line left open, and the later settings, seed and scene steps use those
 * completed values. The asset root is chosen before the scene step, because the scene list's path
 * is resolved through AssetLibrary.
 */
#include "platform/app/AppStartup.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include <SDL.h>

#include "platform/app/AppOptions.h"
#include "platform/app/InputScript.h"
#include "platform/app/RunReport.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneManager.h"
#include "platform/io/SettingsStore.h"
#include "platform/render/Font.h"

namespace {
// An installed game keeps its assets in <prefix>/share/stairblade/assets next to <prefix>/bin, so
// a copy installed or moved anywhere finds its own assets before any compiled-in path.
std::string InstalledAssetsBesideExecutable() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return {};
    }
    const std::filesystem::path candidate =
        std::filesystem::path(base) / ".." / "share" / "stairblade" / "assets";
    // The caller owns the buffer SDL returns; `candidate` already holds its own copy of the text,
    // so it can be released here.
    SDL_free(base);
    // With an error_code the filesystem calls report failure instead of throwing, so a folder that
    // cannot be queried counts as absent and gives an empty string.
    std::error_code ignored;
    return std::filesystem::is_directory(candidate, ignored)
               ? std::filesystem::weakly_canonical(candidate, ignored).string()
               : std::string();
}

// A replay starts from the progress its recording started from.
void ApplyRecordedSettings(const Json& settings) {
    // Settings that are not a JSON object leave the store as it is.
    if (!settings.is_object()) {
        return;
    }
    const Json ints = settings.value("int", Json::object());
    const Json floats = settings.value("float", Json::object());
    for (const auto& [key, value] : ints.items()) {
        SettingsStore::SetInt(key, value.get<int>());
    }
    for (const auto& [key, value] : floats.items()) {
        SettingsStore::SetFloat(key, value.get<float>());
    }
}

std::string SceneListPath() {
    return AssetLibrary::PathOf("scenes/scenes.json");
}
}  // namespace

bool AppStartup::Prepare(std::string& error) {
    if (options_.headless) {
        // A headless run is never heard: OpenAL Soft's null output, unless the caller chose one.
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
    if (!ChooseAssets(error) || !ChooseFont(error) || !ReadScript(error)) {
        return false;
    }
    // Tested only after ReadScript, which may have filled `frames`: a script with 600 frame times
    // gives 600 and passes.
    if (options_.headless && options_.frames == 0) {
        error = "--headless needs --frames N: the --inputs script holds no frame times";
        return false;
    }
    ChooseSettingsStore();
    SeedRandom();
    return RunReport::CheckFields(options_.reportFields, error) && ChooseFirstScene(error);
}

bool AppStartup::ChooseAssets(std::string& error) {
    // A folder named on the command line must exist; a wrong one is an error and does not fall
    // back to the installed assets.
    if (!options_.assetsDir.empty()) {
        if (!std::filesystem::is_directory(options_.assetsDir)) {
            error = "--assets: " + options_.assetsDir + " is not a folder";
            return false;
        }
        AssetLibrary::SetRoot(options_.assetsDir);
    } else if (const std::string beside = InstalledAssetsBesideExecutable(); !beside.empty()) {
        AssetLibrary::SetRoot(beside);
    }
    // Neither branch need have set a root, since one may already be in place; only an empty root
    // fails.
    if (AssetLibrary::Root().empty()) {
        error =
            "no assets folder found next to the game or where it is installed (give one with "
            "--assets DIR)";
        return false;
    }
    return true;
}

bool AppStartup::ChooseFont(std::string& error) {
    if (options_.fontFile.empty()) {
        return true;
    }
    if (!std::filesystem::is_regular_file(options_.fontFile)) {
        error = "--font: " + options_.fontFile + " is not a font file that can be read";
        return false;
    }
    Font::SetDefaultPath(options_.fontFile);
    return true;
}

bool AppStartup::ReadScript(std::string& error) {
    if (options_.inputsFile.empty()) {
        return true;
    }
    std::string reason;
    if (!InputScript::Load(options_.inputsFile, script_, reason)) {
        error = "--inputs: " + reason;
        return false;
    }
    // Marking the seed as given keeps SeedRandom from drawing a fresh one in a window run. A
    // recorded seed of 0 counts too, because presence is tested, not value.
    if (!options_.seedGiven && script_.seed.has_value()) {
        options_.seed = *script_.seed;
        options_.seedGiven = true;
    }
    if (options_.scene.empty()) {
        options_.scene = script_.scene;
    }
    if (!options_.windowSizeGiven && script_.window.x > 0) {
        options_.windowWidth = script_.window.x;
        options_.windowHeight = script_.window.y;
    }
    // Headless, a recording runs as long as it was recorded (the window runs until quit).
    if (options_.headless && options_.frames == 0) {
        options_.frames = script_.FrameTimeCount();
    }
    return true;
}

// An explicit data folder wins even when headless, and the script's recorded settings are then not
// applied. They go only into the memory store, which has to be selected first so that they do not
// land in saved progress.
void AppStartup::ChooseSettingsStore() {
    if (!options_.dataDir.empty()) {
        std::error_code fault;
        std::filesystem::create_directories(options_.dataDir, fault);
        SettingsStore::SetDataDir(options_.dataDir);
    } else if (options_.headless) {
        // A replay or test must not change the player's saved progress, and must not depend on
        // it either: it starts from an empty store kept in memory.
        SettingsStore::UseMemoryOnly();
        ApplyRecordedSettings(script_.settings);
    } else {
        SettingsStore::UseDefaultDir();
    }
}

void AppStartup::SeedRandom() {
    uint64_t seed = options_.seed;
    // A headless run without a seed keeps the default from the options, so repeated runs get the
    // same randomness.
    if (!options_.seedGiven && !options_.headless) {
        // Two 32-bit draws fill the 64 bits: 1 and 2 give 0x0000000100000002. The cast comes first
        // because shifting a 32-bit value by 32 is undefined.
        seed = (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    }
    Random::Seed(seed);
    seed_ = seed;
    Log::Info("seed " + std::to_string(seed));
}

bool AppStartup::ChooseFirstScene(std::string& error) {
    firstScene_ = options_.scene;
    if (firstScene_.empty()) {
        const std::vector<std::string>& names = SceneManager::SceneNames();
        if (names.empty()) {
            error = "no scene to start: the scene list " + SceneListPath() + " names none";
            return false;
        }
        firstScene_ = names.front();
    }
    // Covers a name from the command line, the script or the list alike, so a listed scene can
    // still fail here.
    if (!SceneManager::SceneExists(firstScene_)) {
        std::string listed;
        for (const std::string& each : SceneManager::SceneNames()) {
            // The separator goes before every name but the first: "a" and "b" become "a, b".
            listed += (listed.empty() ? "" : ", ") + each;
        }
        error = "no scene \"" + firstScene_ +
                "\" to start (the scenes are: " + (listed.empty() ? "none" : listed) +
                "; a scene needs its name in " + SceneListPath() + " and its file beside it)";
        return false;
    }
    return true;
}
