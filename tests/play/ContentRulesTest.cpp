// `stairblade --check` refuses shipped content with one mistake put in that would break play,
// and says what is wrong and where: each case edits one field of a copy of the game's assets.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "play/ProgramRun.h"

namespace {

struct Mistake {
    const char* what;
    const char* file;       // under assets/
    const char* object;     // the object's name in that file
    const char* component;  // the component's type on it
    const char* field;
    const char* value;  // JSON
    const char* says;   // part of the --check message
};

void PrintTo(const Mistake& mistake, std::ostream* out) {
    *out << mistake.what;
}

// The component entry `type` of the object named `object` anywhere in a scene or template.
Json* FindComponent(Json& node, const std::string& object, const std::string& type) {
    if (node.is_object()) {
        if (node.value("name", "") == object && node.contains("components")) {
            for (Json& component : node["components"]) {
                if (component.value("type", "") == type) {
                    return &component;
                }
            }
        }
        for (auto& [key, child] : node.items()) {
            if (Json* found = FindComponent(child, object, type)) {
                return found;
            }
        }
    } else if (node.is_array()) {
        for (Json& child : node) {
            if (Json* found = FindComponent(child, object, type)) {
                return found;
            }
        }
    }
    return nullptr;
}

class ContentRulesTest : public ProgramRunTest, public ::testing::WithParamInterface<Mistake> {
  protected:
    // Runs --check on `assets`; its output goes to `output`.
    int Check(const std::filesystem::path& assets, std::string& output) {
        const std::filesystem::path out = folder / "check.txt";
        const std::string command = std::string(STAIRBLADE_EXECUTABLE) + " --check --assets " +
                                    assets.string() + " >" + out.string() + " 2>&1";
        const int code = std::system(command.c_str());
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        output = text.str();
        return code;
    }
};

TEST_F(ContentRulesTest, TheShippedContentPasses) {
    std::string output;
    EXPECT_EQ(Check(STAIRBLADE_SOURCE_ASSETS, output), 0) << output;
}

TEST_P(ContentRulesTest, AMistakeThatWouldBreakPlayIsRefusedAndNamed) {
    const Mistake& mistake = GetParam();
    const std::filesystem::path assets = folder / "assets";
    std::filesystem::copy(STAIRBLADE_SOURCE_ASSETS, assets,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path file = assets / mistake.file;
    Json content;
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        ASSERT_TRUE(JsonText::Parse(text.str(), file.string(), content, error)) << error;
    }
    Json* component = FindComponent(content, mistake.object, mistake.component);
    ASSERT_NE(component, nullptr) << mistake.object << " " << mistake.component;
    (*component)[mistake.field] = Json::parse(mistake.value);
    std::ofstream(file, std::ios::trunc) << content.dump(1);

    std::string output;
    EXPECT_NE(Check(assets, output), 0) << output;
    EXPECT_NE(output.find(mistake.says), std::string::npos) << output;
}

const Mistake kMistakes[] = {
    {"TooFewStaircases", "scenes/_Level0.json", "Stairs", "StairCasesSpawner",
     "allStairCaseSpawners", R"(["Stairs/StairCase0", "Stairs/StairCase1"])",
     "2 staircase(s) for 2 enemies"},
    {"ColourPoolSmallerThanTheEnemies", "scenes/_Level0.json", "LevelData", "LevelData",
     "availableEnemyColors", "[[1, 0, 0, 1]]", "availableEnemyColors holds 1 colour(s)"},
    {"NoEnemies", "scenes/_Level1.json", "LevelData", "LevelData", "prefabEnemies", "[]",
     "prefabEnemies is empty"},
    {"MissingClip", "templates/enemies/Animations.json", "Animations", "AnimationsManager",
     "characterAnimations", R"(["IDLE"])", "characterAnimations has no clip for RUN"},
    {"NoFruitTexts", "templates/flow/Managers.json", "Managers", "GameManager",
     "fruitCutTextStrings", "[]", "fruitCutTextStrings is empty"},
    {"NoExplosiveTexts", "templates/flow/Managers.json", "Managers", "GameManager",
     "explosiceCutTextStrings", "[]", "explosiceCutTextStrings is empty"},
    {"MultiplierBeyondItsTables", "scenes/_Level2.json", "GoalColumn",
     "GoalMultiplierSpawnerVertical", "allMultipleValues", "[2, 12]", "12"},
    {"ShrinkingBossShortOfScales", "templates/enemies/ShrinkingBoss.json", "ShrinkingBoss",
     "EnemyScaler", "scalesOnHit", "[0.36]", "scalesOnHit holds 1 scale(s)"},
    {"NoBlades", "templates/flow/Blades.json", "Blades", "BladeCatalog", "blades", "[]",
     "blades holds 0 blades"},
    {"AStartingBladeForSale", "templates/flow/Blades.json", "Blades", "BladeCatalog", "blades",
     R"([{"name": "STEEL", "price": 10}])", "blades[0].price is 10"},
    {"BladePricesFalling", "templates/flow/Blades.json", "Blades", "BladeCatalog", "blades",
     R"([{"name": "STEEL"}, {"name": "EMBER", "price": 50}, {"name": "JADE", "price": 40}])",
     "blades[2].price is below the blade before it"},
    {"ABurstRangeUpsideDown", "templates/ui/ClearReward.json", "Reward", "ClearReward",
     "minBurstCoins", "20", "minBurstCoins is above maxBurstCoins"},
};

INSTANTIATE_TEST_SUITE_P(Mistakes, ContentRulesTest, ::testing::ValuesIn(kMistakes),
                         [](const ::testing::TestParamInfo<Mistake>& info) {
                             return std::string(info.param.what);
                         });

}  // namespace
