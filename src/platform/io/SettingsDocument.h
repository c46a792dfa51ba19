#pragma once
// The text of settings.json: the store's values written as a JSON document ({"int": {...},
// "float": {...}}) and read back from one, an entry at a time, so that a wrong entry costs only
// itself. Used by SettingsStore; it touches no file.
#include <string>
#include <vector>

#include "platform/io/SettingsStore.h"

class SettingsDocument {
  public:
    // The document for `values`, two-space indented and ending in a newline; floats in the
    // fewest digits that read back as the same float.
    static std::string Serialize(const SettingsStore::Values& values);
    // The same document written into `text`, which keeps its room: a store of whole numbers
    // under plain keys (printable ASCII, the game's own) is written without allocating once
    // `text` has room for it. Floats and other keys are written by the JSON library, as
    // Serialize writes them.
    static void SerializeInto(const SettingsStore::Values& values, std::string& text);
    // Reads `text` (named `label` in messages) into `values`. False with `reason` when the text
    // is not a settings document at all; otherwise every entry that reads correctly is kept, and
    // each one that does not is left out with a line in `dropped` naming it and what was wrong.
    static bool Parse(const std::string& text, const std::string& label,
                      SettingsStore::Values& values, std::vector<std::string>& dropped,
                      std::string& reason);
};
