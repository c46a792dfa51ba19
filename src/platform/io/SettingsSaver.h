#pragma once
// Writes the settings store's values to settings.json (AtomicFile's safe replace, through a
// link as SettingsFolder says), in room kept from one save to the next: the document's text,
// the file's paths and its read-back copy. With room made ahead for the values a level will
// store (KeepRoom), a save of whole numbers under the game's keys takes no memory.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/io/AtomicFile.h"
#include "platform/io/SettingsStore.h"

class SettingsSaver {
  public:
    // The game's own settings take a few hundred bytes. A file far past that is not one of ours,
    // and reading it whole could exhaust the memory of a phone; nothing larger is written either.
    static constexpr uintmax_t kMaxFileBytes = 1 << 20;

    // Makes room for a save of `values` with one entry more, under `key`, to dir/settings.json.
    void KeepRoom(const SettingsStore::Values& values, const std::string& dir,
                  std::string_view key);
    // Replaces dir/settings.json (or the file it links to) with `values`. False with `error`
    // saying what failed; the last saved file is kept then.
    bool Save(const SettingsStore::Values& values, const std::string& dir, std::string& error);

  private:
    std::string text_;
    AtomicFile::Room file_;
};
