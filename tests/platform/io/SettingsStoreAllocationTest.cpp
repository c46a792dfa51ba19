// What setting a value costs the heap once the store has made room for its key: the counts a
// level keeps in play are stored without allocating.
#include <gtest/gtest.h>

#include "platform/core/EngineContext.h"
#include "platform/io/SettingsStore.h"
#include "support/AllocationCounter.h"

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
        const long before = AllocationCounter::Count();
        SettingsStore::SetInt(key, value);
        return AllocationCounter::Count() - before;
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

}  // namespace
