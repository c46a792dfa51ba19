// Animation clips: any text is a clip whose keys sample to finite poses, or a refusal.
#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "platform/anim/AnimationClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLog();
    std::string error;
    const auto clip = AnimationClip::FromJson(FuzzText(data, size), "fuzz.json", error);
    if (clip == nullptr) {
        if (error.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    for (const AnimationClip::Track& track : clip->tracks) {
        const glm::quat q = track.SampleRotation(clip->length * 0.5f);
        const glm::vec3 p = track.SamplePosition(clip->length * 0.5f);
        if (!std::isfinite(q.w) || !std::isfinite(p.x)) {
            __builtin_trap();
        }
    }
    return 0;
}
