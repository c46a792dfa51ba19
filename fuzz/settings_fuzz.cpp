// The settings store's reader on any file: it keeps what reads correctly, names the rest, and
// what it keeps is written back in a form it reads again without complaint.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/io/SettingsStore.h"

namespace {

std::filesystem::path& Dir() {
    static std::filesystem::path dir;
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    Dir() = std::filesystem::temp_directory_path() /
            ("stairblade-settings-fuzz-" + std::to_string(::getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLog();
    const std::filesystem::path& dir = Dir();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "settings.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    SettingsStore::SetDataDir(dir.string());
    const SettingsStore::Values read = SettingsStore::AllValues();
    if (!SettingsStore::Save()) {
        return 0;  // a file that could not be kept aside blocks saving, by design
    }
    QuietLog();
    SettingsStore::SetDataDir(dir.string());
    const SettingsStore::Values again = SettingsStore::AllValues();
    if (again.ints != read.ints || again.floats != read.floats || !Log::Lines().empty()) {
        __builtin_trap();  // what was saved must read back as it was, without a word
    }
    SettingsStore::UseMemoryOnly();
    return 0;
}
