// What setting a value costs the heap once the store has made room for its key: the counts a
// level keeps in play are stored, and saved to the settings file, without allocating, by any
// allocator (the file calls of the C library included).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "platform/core/EngineContext.h"
#include "platform/io/SettingsDocument.h"
#include "platform/io/SettingsStore.h"
#include "support/HeapCounter.h"

namespace {

// Longer than a short string holds inline, so a key made in play would take memory twice.
constexpr const char* kCount = "tutorialGoalThrowsCounted";

class SettingsStoreAllocationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EngineContext::Reset();
        SettingsStore::UseMemoryOnly();
    }
    void TearDown() override { EngineContext::Reset(); }
    // The allocations `SetInt(key, value)` makes.
    static long CountSet(const char* key, int value) {
        const long before = HeapCounter::ThisThreadCount();
        SettingsStore::SetInt(key, value);
        return HeapCounter::ThisThreadCount() - before;
    }
};

TEST_F(SettingsStoreAllocationTest, AKeyGivenRoomIsNotHeldUntilSetAndIsSetWithoutAllocating) {
    SettingsStore::SetInt("coins", 5);
    SettingsStore::KeepRoomForInt(kCount);
    SettingsStore::KeepRoomForInt(kCount);   // room once, however often it is asked
    SettingsStore::KeepRoomForInt("coins");  // already held: nothing to keep
    EXPECT_FALSE(SettingsStore::HasKey(kCount));
    EXPECT_EQ(SettingsStore::AllValues().ints.size(), 1u);

    EXPECT_EQ(CountSet(kCount, 1), 0);
    EXPECT_EQ(CountSet(kCount, 2), 0);
    EXPECT_EQ(CountSet("coins", 7), 0);
    EXPECT_EQ(SettingsStore::GetInt(kCount), 2);
    EXPECT_EQ(SettingsStore::GetInt("coins"), 7);
    EXPECT_EQ(SettingsStore::AllValues().ints.size(), 2u);
}

TEST_F(SettingsStoreAllocationTest, AKeyWithoutRoomStillStoresItsValue) {
    SettingsStore::KeepRoomForInt("other");
    EXPECT_GT(CountSet(kCount, 3), 0);
    EXPECT_EQ(SettingsStore::GetInt(kCount), 3);
    EXPECT_FALSE(SettingsStore::HasKey("other"));
}

// A folder of its own for a case, removed with everything in it when the case ends.
struct ScratchFolder {
    ScratchFolder() {
        char pattern[] = "/tmp/stairblade-settings-XXXXXX";
        path = ::mkdtemp(pattern) != nullptr ? pattern : "";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string path;
};

// The same with the settings kept in a folder: each change is written to the file at once.
class SettingsFileAllocationTest : public SettingsStoreAllocationTest {
  protected:
    std::string Saved(const std::string& folder) const {
        std::ifstream in(folder + "/settings.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    ScratchFolder scratch;
    const std::string& dir = scratch.path;
};

TEST_F(SettingsFileAllocationTest, CountsSavedAsTheyChangeTakeNoMemoryAndWriteTheSameFile) {
    ASSERT_FALSE(dir.empty());
    // A returning player's file, then a level that keeps one count it holds and one it does not.
    SettingsStore::SetDataDir(dir);
    SettingsStore::SetInt("coins", 95);
    SettingsStore::SetDataDir(dir);
    SettingsStore::KeepRoomForInt("coins");
    SettingsStore::KeepRoomForInt(kCount);

    EXPECT_EQ(CountSet(kCount, 1), 0);
    EXPECT_EQ(CountSet("coins", 100), 0) << "a number a digit longer";
    EXPECT_EQ(CountSet(kCount, 2), 0);
    EXPECT_EQ(Saved(dir), SettingsDocument::Serialize(SettingsStore::AllValues()));
    SettingsStore::SetDataDir(dir);
    EXPECT_EQ(SettingsStore::GetInt(kCount), 2);
    EXPECT_EQ(SettingsStore::GetInt("coins"), 100);
}

TEST_F(SettingsFileAllocationTest, ANewPlayersFirstSaveMakesTheGamesFolderWithoutAllocating) {
    ASSERT_FALSE(dir.empty());
    const std::string folder = dir + "/stairblade";
    SettingsStore::SetDataDir(folder);
    SettingsStore::KeepRoomForInt(kCount);
    EXPECT_EQ(CountSet(kCount, 1), 0);
    EXPECT_EQ(Saved(folder), SettingsDocument::Serialize(SettingsStore::AllValues()));
}

}  // namespace
