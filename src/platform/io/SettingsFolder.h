#pragma once
// The folder settings.json lives in, and what else it may hold: the player's default data
// folder, the names of copies kept aside, the leftovers of writes that were cut short, and the
// file a settings.json that is a link stands for. Used by SettingsStore when it reads and saves.
#include <filesystem>
#include <string>

class SettingsFolder {
  public:
    static constexpr const char* kFileName = "settings.json";

    // $XDG_DATA_HOME/stairblade, else ~/.local/share/stairblade; empty when neither is an
    // absolute path.
    static std::string DefaultDir();
    // A path in `dir` that is not taken yet, for a copy of settings.json kept aside:
    // settings.json.corrupt-<local time>, with -<n> added when that is taken.
    static std::string CorruptName(const std::string& dir);
    // Removes from `dir` the temporary files of saves and of copies kept aside that were cut
    // short; none of them holds the last good values.
    static void RemoveStaleTemps(const std::string& dir);
    // Where a save of dir/settings.json goes: that file, or when it is a link, the file the chain
    // of links ends at. False with `error` when a link cannot be followed or ends in a folder
    // that is missing.
    static bool SaveTarget(const std::string& dir, std::string& targetDir, std::string& targetName,
                           std::string& error);

  private:
    static bool LinkTarget(const std::filesystem::path& link, std::filesystem::path& target,
                           std::string& error);
};
