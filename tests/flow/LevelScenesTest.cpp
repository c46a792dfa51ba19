/*
 * Checks which scene names yield a level number, by running a table of names through
 * LevelScenes::LevelOfScene.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "flow/LevelScenes.h"

namespace {

struct SceneLevel {
    const char* scene;
    std::optional<int> level;
};

// The digits must be the whole rest of the name: a leading zero, a sign, trailing text or a number
// too large for an int gives no level.
TEST(LevelScenesTest, OnlyLevelScenesNamedInPlainDecimalHaveALevel) {
    const SceneLevel cases[] = {
        {"_Level0", 0},
        {"_Level6", 6},
        {"_Level12", 12},
        {"_Level", std::nullopt},
        {"Launch", std::nullopt},
        {"_Level01", std::nullopt},
        {"_Level3x", std::nullopt},
        {"_Level+3", std::nullopt},
        {"Level3", std::nullopt},
        {"_Level99999999999", std::nullopt},
    };
    for (const SceneLevel& c : cases) {
        EXPECT_EQ(LevelScenes::LevelOfScene(c.scene), c.level) << c.scene;
    }
}

}  // namespace
