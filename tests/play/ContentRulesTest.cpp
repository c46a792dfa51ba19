// `stairblade --check` refuses shipped content with one mistake put in that would break play,
// and says what is wrong and where: each case edits one field of a copy of the game's assets.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "play/ProgramRun.h"

namespace {

// One row of the table below. The fields up to value tell EditedAssets what to change, says is the
// text both runs must print, and scene is where the second run starts.
struct Mistake {
    const char* what;
    const char* file;       // under assets/
    const char* object;     // the object's name in that file
    const char* component;  // the component's type on it
    const char* field;
    // Parsed by Json::parse, so a string inside it needs its own quotes, while a bare 20 becomes a
    // number.
    const char* value;  // JSON
    const char* says;   // part of the --check message
    // A scene that holds the mistake or spawns from the template that does; the game refuses
    // to start it.
    const char* scene;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the short name when a
// case fails, instead of the bytes of the struct.
void PrintTo(const Mistake& mistake, std::ostream* out) {
    *out << mistake.what;
}

// The component entry `type` of the object named `object` anywhere in a scene or template.
Json* FindComponent(Json& node, const std::string& object, const std::string& type) {
    // The search is depth first and the first match wins. It returns a pointer into the tree
    // itself, so a write through it edits the caller's document, and it stays good only while that
    // tree is left unchanged. The type test comes first because value() works only on objects.
    if (node.is_object()) {
        if (node.value("name", "") == object && node.contains("components")) {
            for (Json& component : node["components"]) {
                if (component.value("type", "") == type) {
                    return &component;
                }
            }
        }
        // Reached also when the name matched but no component had the type, so a nested or later
        // object of the same name can still be found.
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
    // Strings, numbers and other plain values end the recursion here, as does a branch without a
    // match.
    return nullptr;
}

// Shared by the two parameterized suites below: EditedAssets prepares a broken copy, then Check
// and Run start the real program on it as a separate process and hand back its exit status and
// text.
class ContentFixture : public ProgramRunTest {
  protected:
    // Runs --check on `assets`; its output goes to `output`.
    int Check(const std::filesystem::path& assets, std::string& output) {
        return Run("--check --assets " + assets.string(), output);
    }
    // Runs the program with `arguments`; what it prints goes to `output`.
    int Run(const std::string& arguments, std::string& output) {
        // Each run writes the same file anew, so it holds the output of the latest run alone.
        const std::filesystem::path out = folder / "output.txt";
        // The order of the redirections matters: standard output goes to the file first, then 2>&1
        // sends standard error to the same place. Reversed, error messages would miss the file.
        const std::string command =
            std::string(STAIRBLADE_EXECUTABLE) + " " + arguments + " >" + out.string() + " 2>&1";
        // std::system waits for the program to end, so the file is complete when it is read below.
        // On POSIX the result is a wait status and not the plain exit code: an exit code of 1
        // usually arrives as 256. Callers should therefore only compare it with 0.
        const int code = std::system(command.c_str());
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        // Replaces what the caller's string held, so checks after a second run can't be satisfied
        // by text from the first.
        output = text.str();
        return code;
    }
    // A copy of the game's assets with `field` of one component set to `value` (JSON).
    std::filesystem::path EditedAssets(const char* file, const char* object, const char* type,
                                       const char* field, const char* value) {
        const std::filesystem::path assets = folder / "assets";
        // Without an overwrite option the copy throws if a file is already there, so a test can
        // call this once per folder.
        std::filesystem::copy(STAIRBLADE_SOURCE_ASSETS, assets,
                              std::filesystem::copy_options::recursive);
        const std::filesystem::path path = assets / file;
        Json content;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        // EXPECT and not ASSERT, because ASSERT returns without a value and so can't be used in a
        // function that returns a path. A failure is recorded and the function carries on.
        EXPECT_TRUE(JsonText::Parse(text.str(), path.string(), content, error)) << error;
        Json* component = FindComponent(content, object, type);
        EXPECT_NE(component, nullptr) << object << " " << type;
        // Since the EXPECT above does not stop the function, this guard keeps a wrong object or
        // component name from dereferencing null. The assignment replaces the whole field, and
        // adds it if the component does not have it yet.
        if (component != nullptr) {
            (*component)[field] = Json::parse(value);
        }
        // The text was read in full before this truncates the file. The temporary stream closes at
        // the end of the statement, so the program started next sees the whole document.
        std::ofstream(path, std::ios::trunc) << content.dump(1);
        return assets;
    }
};

// Serves both TEST_F and TEST_P. Only the TEST_P cases have a parameter, so GetParam() must not be
// called from the plain test.
class ContentRulesTest : public ContentFixture, public ::testing::WithParamInterface<Mistake> {};

// The baseline for the cases below: the unedited assets exit with 0, so a refusal there comes from
// the one edited field.
TEST_F(ContentRulesTest, TheShippedContentPasses) {
    std::string output;
    EXPECT_EQ(Check(STAIRBLADE_SOURCE_ASSETS, output), 0) << output;
}

TEST_P(ContentRulesTest, AMistakeThatWouldBreakPlayIsRefusedAndNamed) {
    const Mistake& mistake = GetParam();
    const std::filesystem::path assets =
        EditedAssets(mistake.file, mistake.object, mistake.component, mistake.field, mistake.value);
    std::string output;
    // A crash would also give a nonzero status, so the message is checked as well: it shows that
    // the program refused for the expected reason.
    EXPECT_NE(Check(assets, output), 0) << output;
    EXPECT_NE(output.find(mistake.says), std::string::npos) << output;
    // The same broken copy is now started as a game for a few frames. The data directory lies in
    // the test's own folder, so the run's data stays with the test.
    EXPECT_NE(Run("--headless --frames 5 --assets " + assets.string() + " --data-dir " +
                      (folder / "data").string() + " --scene " + mistake.scene,
                  output),
              0)
        << output;
    EXPECT_NE(output.find(mistake.says), std::string::npos) << output;
}

// Raw strings keep the JSON quotes readable. Indexes in the messages count from 0: in
// BladePricesFalling the prices are none, 50 and 40, so the fall is reported at blades[2]. In
// TooFewStaircases two spawners for two enemies are refused, so an equal number is already too
// few.
const Mistake kMistakes[] = {
    {"TooFewStaircases", "scenes/_Level0.json", "Stairs", "StairCasesSpawner",
     "allStairCaseSpawners", R"(["Stairs/StairCase0", "Stairs/StairCase1"])",
     "2 staircase(s) for 2 enemies", "_Level0"},
    {"ColourPoolSmallerThanTheEnemies", "scenes/_Level0.json", "LevelData", "LevelData",
     "availableEnemyColors", "[[1, 0, 0, 1]]", "availableEnemyColors holds 1 colour(s)", "_Level0"},
    {"NoEnemies", "scenes/_Level1.json", "LevelData", "LevelData", "prefabEnemies", "[]",
     "prefabEnemies is empty", "_Level1"},
    {"MissingClip", "templates/enemies/Animations.json", "Animations", "AnimationsManager",
     "characterAnimations", R"(["IDLE"])", "characterAnimations has no clip for RUN", "_Level1"},
    {"NoFruitTexts", "templates/flow/Managers.json", "Managers", "GameManager",
     "fruitCutTextStrings", "[]", "fruitCutTextStrings is empty", "_Level1"},
    {"NoExplosiveTexts", "templates/flow/Managers.json", "Managers", "GameManager",
     "explosiceCutTextStrings", "[]", "explosiceCutTextStrings is empty", "_Level1"},
    {"MultiplierBeyondItsTables", "scenes/_Level2.json", "GoalColumn",
     "GoalMultiplierSpawnerVertical", "allMultipleValues", "[2, 12]", "12", "_Level2"},
    {"ShrinkingBossShortOfScales", "templates/enemies/ShrinkingBoss.json", "ShrinkingBoss",
     "EnemyScaler", "scalesOnHit", "[0.36]", "scalesOnHit holds 1 scale(s)", "_Level4"},
    {"NoBlades", "templates/flow/Blades.json", "Blades", "BladeCatalog", "blades", "[]",
     "blades holds 0 blades", "_Level1"},
    {"AStartingBladeForSale", "templates/flow/Blades.json", "Blades", "BladeCatalog", "blades",
     R"([{"name": "STEEL", "price": 10}])", "blades[0].price is 10", "_Level1"},
    {"BladePricesFalling", "templates/flow/Blades.json", "Blades", "BladeCatalog", "blades",
     R"([{"name": "STEEL"}, {"name": "EMBER", "price": 50}, {"name": "JADE", "price": 40}])",
     "blades[2].price is below the blade before it", "_Level1"},
    {"ABurstRangeUpsideDown", "templates/ui/ClearReward.json", "Reward", "ClearReward",
     "minBurstCoins", "20", "minBurstCoins is above maxBurstCoins", "_Level1"},
};

INSTANTIATE_TEST_SUITE_P(Mistakes, ContentRulesTest, ::testing::ValuesIn(kMistakes),
                         [](const ::testing::TestParamInfo<Mistake>& info) {
                             // Names each case after its mistake instead of its position in the
                             // table. GoogleTest needs these names to be unique and made of
                             // letters, digits and underscores, so a new row's what must keep to
                             // that.
                             return std::string(info.param.what);
                         });

// A value outside its field's domain: --check refuses it, and so does the game when it loads a
// scene that holds it, both naming the file, the object, the field, the value and the range.
struct OutOfDomain {
    // Becomes the test's name, so it must be unique in the table and fit in an identifier.
    const char* what;
    const char* file;  // under assets/
    const char* object;
    const char* component;
    const char* field;
    const char* value;  // JSON
    // Can differ from value in form: 3e38 is reported as 3e+38, and for the size [1, -1, 1] only
    // the offending -1 is shown.
    const char* shown;  // the value outside, as the message gives it
    // Lower and upper bound just as the message prints them, for example "0 to 10000". A changed
    // range in the game must be changed here too.
    const char* range;
    const char* scene;  // a scene that holds the file's content
};

void PrintTo(const OutOfDomain& value, std::ostream* out) {
    *out << value.what;
}

// A suite of its own because a fixture takes one parameter type, and these rows are not Mistakes.
class ContentDomainTest : public ContentFixture,
                          public ::testing::WithParamInterface<OutOfDomain> {};

TEST_P(ContentDomainTest, IsRefusedByTheCheckAndByTheGameAlike) {
    const OutOfDomain& c = GetParam();
    const std::filesystem::path assets =
        EditedAssets(c.file, c.object, c.component, c.field, c.value);
    // For NegativeMass this gives: field "mass": is -1, outside its range 0.0001 to 1000000.
    const std::string says =
        std::string("field \"") + c.field + "\": is " + c.shown + ", outside its range " + c.range;
    std::string name = c.file;
    // Drops the leading folder up to the first slash, then the five characters of the extension:
    // templates/enemies/fx/Hit.json becomes enemies/fx/Hit. Deeper folders stay in the name.
    name = name.substr(name.find('/') + 1);
    name = name.substr(0, name.size() - 5);  // without ".json"

    std::string output;
    EXPECT_NE(Check(assets, output), 0) << output;
    EXPECT_NE(output.find(says), std::string::npos) << output;
    EXPECT_NE(output.find(name + ".json: object \""), std::string::npos) << output;
    // The searched text begins with the object's name and not with the opening quote, so a message
    // that gives a longer path ending in that name also matches.
    EXPECT_NE(output.find(std::string(c.object) + "\", component " + c.component),
              std::string::npos)
        << output;

    const std::filesystem::path data = folder / "data";
    // This run refills output, so the check after it reads the game's own message and not the one
    // from --check.
    EXPECT_NE(Run("--headless --frames 5 --assets " + assets.string() + " --data-dir " +
                      data.string() + " --scene " + c.scene,
                  output),
              0)
        << output;
    EXPECT_NE(output.find(says), std::string::npos) << output;
}

// Many rows use the extremes of a 32-bit int, 2147483647 and -2147483648, and others lie just
// outside, such as 0 where the range starts at 1. The 3e38 of HugeView still fits in a float,
// whose largest value is about 3.4e38, so it is a finite number that the range must catch.
const OutOfDomain kOutOfDomain[] = {
    {"HugeParticleCount", "templates/enemies/fx/Hit.json", "Hit", "ParticleSystem", "maxParticles",
     "2147483647", "2147483647", "0 to 10000", "_Level1"},
    {"NegativeBurst", "templates/enemies/fx/Hit.json", "Hit", "ParticleSystem", "burstCount", "-1",
     "-1", "0 to 10000", "_Level1"},
    {"HugeStaircase", "scenes/_Level2.json", "StairCase0", "StairCaseSpawner", "countSteps",
     "2147483647", "2147483647", "1 to 1000", "_Level2"},
    {"NegativeStaircase", "scenes/_Level2.json", "StairCase0", "StairCaseSpawner", "countSteps",
     "-2147483648", "-2147483648", "1 to 1000", "_Level2"},
    {"TauntPastTheClips", "templates/enemies/Boss.json", "Boss", "Enemy", "maxIndexTaunt",
     "2147483647", "2147483647", "0 to 26", "_Level3"},
    {"TauntStartPastTheClips", "templates/enemies/Boss.json", "Boss", "Enemy", "minIndexTaunt",
     "2147483647", "2147483647", "0 to 25", "_Level3"},
    {"NoShots", "templates/enemies/Enemy.json", "Enemy", "Enemy", "shotsToKill", "0", "0",
     "1 to 10000", "_Level1"},
    {"NoLives", "scenes/_Level1.json", "LevelData", "LevelData", "lives", "-1", "-1", "1 to 100",
     "_Level1"},
    {"NoLevels", "templates/flow/Managers.json", "Managers", "GameManager", "totalNumOfLevels", "0",
     "0", "1 to 10000", "_Level1"},
    {"FlatView", "scenes/_Level1.json", "Main Camera", "Camera", "fieldOfView", "180", "180",
     "1 to 170", "_Level1"},
    {"HugeView", "scenes/_Level1.json", "Main Camera", "Camera", "fieldOfView", "3e38", "3e+38",
     "1 to 170", "_Level1"},
    {"NoFarClip", "scenes/_Level1.json", "Main Camera", "Camera", "farClip", "0", "0",
     "0.01 to 10000000", "_Level1"},
    {"InstantJump", "templates/player/Player.json", "Player", "PlayerFlip", "jumpDuration", "0",
     "0", "0.01 to 60", "_Level1"},
    {"NoSpawnPause", "templates/enemies/BombThrower.json", "BombThrower", "EnemyExplosiveSpawner",
     "spawnInterval", "-1", "-1", "0.05 to 3600", "_Level5"},
    {"NoPieces", "templates/enemies/Fruit.json", "Fruit", "MeshFracture", "numberOfPieces", "0",
     "0", "1 to 256", "_Level2"},
    {"NegativeVolume", "templates/flow/Managers.json", "Sfx", "AudioSource", "volume", "-1", "-1",
     "0 to 10", "_Level1"},
    {"NegativePitch", "templates/flow/Managers.json", "Music", "AudioSource", "pitch", "-1", "-1",
     "0.01 to 10", "_Level1"},
    {"NegativeMass", "templates/player/Blade.json", "Blade", "Rigidbody", "mass", "-1", "-1",
     "0.0001 to 1000000", "_Level1"},
    {"NegativeSize", "scenes/_Level1.json", "Ground", "BoxCollider", "size", "[1, -1, 1]", "-1",
     "0 to 10000", "_Level1"},
};

INSTANTIATE_TEST_SUITE_P(Values, ContentDomainTest, ::testing::ValuesIn(kOutOfDomain),
                         [](const ::testing::TestParamInfo<OutOfDomain>& info) {
                             return std::string(info.param.what);
                         });

}  // namespace
