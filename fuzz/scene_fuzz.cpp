// Scene and template files: any text either loads into a scene or is refused with a message;
// never a crash, a hang or unbounded memory. Every component type of the game is registered, so
// the fields of real components are reached.
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "GameModules.h"
#include "platform/app/PlatformModule.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Scene.h"
#include "platform/io/SceneFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    RegisterPlatformComponents();
    RegisterGameComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLog();
    const std::string_view text = FuzzText(data, size);
    std::string error;
    std::unique_ptr<Scene> scene = SceneFile::Parse(text, "fuzz.json", "Fuzz", error);
    if (scene == nullptr && error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    scene.reset();
    error.clear();
    std::shared_ptr<ObjectTemplate> made =
        SceneFile::ParseTemplate(text, "fuzz.json", "fuzz/Fuzz", error);
    if (made == nullptr && error.empty()) {
        __builtin_trap();
    }
    return 0;
}
