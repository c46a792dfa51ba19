#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"

namespace {

// OpenAL Soft's null output, chosen before the first OpenAL call whatever the environment says:
// it opens on any machine, with or without a sound card.
const bool kNullAudio = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

TEST(AudioDeviceTest, PauseHoldsUntilResumedOrTheOutputIsOpenedAgain) {
    ASSERT_TRUE(kNullAudio);
    AudioDevice::Close();
    AudioDevice::SetPaused(true);  // no output: remembered, nothing else
    EXPECT_TRUE(AudioDevice::IsPaused());
    ASSERT_TRUE(AudioDevice::Open());
    EXPECT_FALSE(AudioDevice::IsPaused()) << "a new output starts playing";
    AudioDevice::SetPaused(true);
    EXPECT_TRUE(AudioDevice::IsPaused());
    AudioDevice::SetPaused(false);
    EXPECT_FALSE(AudioDevice::IsPaused());
    AudioDevice::SetPaused(true);
    AudioDevice::Close();
    EXPECT_FALSE(AudioDevice::IsPaused());
}

TEST(AudioDeviceTest, OpeningAPreparedOutputLeavesTheEnvironmentAsItIs) {
    // The start-up opens the output on a helper thread while the window reads the environment:
    // once prepared, opening must not add to it (that can move the table under a reader).
    ASSERT_TRUE(kNullAudio);
    unsetenv("ALSOFT_LOGLEVEL");
    AudioDevice::PrepareEnvironment();
    ASSERT_NE(std::getenv("ALSOFT_LOGLEVEL"), nullptr);
    char** const table = environ;
    size_t count = 0;
    while (environ[count] != nullptr) {
        ++count;
    }
    ASSERT_TRUE(AudioDevice::Open());
    AudioDevice::Close();
    EXPECT_EQ(environ, table);
    size_t after = 0;
    while (environ[after] != nullptr) {
        ++after;
    }
    EXPECT_EQ(after, count);
}

}  // namespace
