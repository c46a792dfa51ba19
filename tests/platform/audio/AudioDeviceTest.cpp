#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"

namespace {

const bool kNullAudio = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

TEST(AudioDeviceTest, PauseHoldsUntilResumedOrTheOutputIsOpenedAgain) {
    ASSERT_TRUE(kNullAudio);
    AudioDevice::Close();
    AudioDevice::SetPaused(true);  // no output: remembered, nothing else
    EXPECT_TRUE(AudioDevice::IsPaused());
    if (!AudioDevice::Open()) {
        GTEST_SKIP() << "no sound output, not even the null one";
    }
    EXPECT_FALSE(AudioDevice::IsPaused()) << "a new output starts playing";
    AudioDevice::SetPaused(true);
    EXPECT_TRUE(AudioDevice::IsPaused());
    AudioDevice::SetPaused(false);
    EXPECT_FALSE(AudioDevice::IsPaused());
    AudioDevice::SetPaused(true);
    AudioDevice::Close();
    EXPECT_FALSE(AudioDevice::IsPaused());
}

}  // namespace
