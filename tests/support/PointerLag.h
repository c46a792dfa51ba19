#pragma once
// One finger that the platform reports as a touch and as the pointer too, the pointer's press and
// release coming some frames after the touch's: the cases that must all read as one press.
#include <string>

#include <gtest/gtest.h>

struct PointerLag {
    const char* name;
    int pressLag;    // frames from the touch's begin to the pointer's press
    int releaseLag;  // frames from the touch's end to the pointer's release
};

inline auto PointerLags() {
    return ::testing::Values(PointerLag{"SameFrames", 0, 0}, PointerLag{"PointerReleaseLate", 0, 1},
                             PointerLag{"PointerPressLate", 1, 0}, PointerLag{"BothLate", 1, 2});
}

inline std::string PointerLagName(const ::testing::TestParamInfo<PointerLag>& info) {
    return info.param.name;
}
