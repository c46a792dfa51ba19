#pragma once
// Readies a run from its command line before any window or scene: the assets folder, the font,
// the --inputs script and what it says of how its run began, the settings store, the seed, the
// report's fields and the scene to start. Application::Run makes one first; its errors are the
// player's messages.
#include <cstdint>
#include <string>

struct AppOptions;
class InputScript;

class AppStartup {
  public:
    // Readies the run `options` ask for, completing them from the script read into `script`.
    // Both must outlive the startup.
    AppStartup(AppOptions& options, InputScript& script) : options_(options), script_(script) {}

    // False with `error` (one line naming what is wrong and where) at the first fault; what was
    // readied before it stays readied.
    bool Prepare(std::string& error);
    // The seed the run's randomness was seeded with. Valid after Prepare.
    uint64_t Seed() const { return seed_; }
    // The scene to start: the one named, else the first of the scene list. Valid after Prepare.
    const std::string& FirstScene() const { return firstScene_; }

  private:
    bool ChooseAssets(std::string& error);
    bool ChooseFont(std::string& error);
    // Reads the --inputs script; a recorded run begins as it began, where the command line says
    // nothing else.
    bool ReadScript(std::string& error);
    void ChooseSettingsStore();
    void SeedRandom();
    // Checked before a window opens, so a mistyped name is told at once.
    bool ChooseFirstScene(std::string& error);

    AppOptions& options_;
    InputScript& script_;
    uint64_t seed_ = 0;
    std::string firstScene_;
};
