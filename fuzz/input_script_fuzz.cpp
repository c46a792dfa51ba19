// Input scripts (--inputs FILE): any text is a playable script or a refusal with a message.
#include <string>

#include "FuzzSupport.h"
#include "platform/app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLog();
    InputScript script;
    std::string error;
    if (!InputScript::Parse(FuzzText(data, size), "fuzz.json", script, error) && error.empty()) {
        __builtin_trap();
    }
    return 0;
}
