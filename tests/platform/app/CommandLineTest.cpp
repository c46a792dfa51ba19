// The stairblade command line: options land in AppOptions, mistakes are refused with a message.
#include <ostream>
#include <string>
#include <vector>

#include <sstream>

#include <gtest/gtest.h>

#include "platform/app/CommandLine.h"

namespace {

// Runs the parser as main would, with args holding only what follows the program name. The vector
// is taken by value because the name is inserted into it, which leaves the caller's list, such as
// a shared test parameter, unchanged.
CommandLine::Outcome ParseArgs(std::vector<const char*> args, AppOptions& options,
                               std::string& output) {
    // Slot 0 of an argument vector is the program name by convention, so the options under test
    // have to start at index 1.
    args.insert(args.begin(), "stairblade");
    // The array has no closing null pointer as main's argv does, so the count is the only thing
    // that marks its end. "1.2.3" is the version the --version test looks for.
    return CommandLine::Parse(static_cast<int>(args.size()), args.data(), "1.2.3", options, output);
}

TEST(CommandLine, NoOptionsIsThePlainWindowedStart) {
    AppOptions options;
    std::string output;
    // An ASSERT stops here on a refusal, since the defaults below mean nothing after a failed
    // parse. The streamed output shows the parser's message.
    ASSERT_EQ(ParseArgs({}, options, output), CommandLine::Outcome::RUN) << output;
    EXPECT_EQ(options.windowWidth, 720);
    EXPECT_EQ(options.windowHeight, 1280);
    EXPECT_FALSE(options.headless);
    EXPECT_FALSE(options.fullscreen);
    // The seed needs its own flag: the whole 64-bit range is valid, so no seed value could stand
    // for "not given".
    EXPECT_FALSE(options.seedGiven);
    EXPECT_EQ(options.frames, 0);
    EXPECT_TRUE(options.scene.empty());
}

// --fullscreen is not in this list because the refusal cases below show that it cannot be combined
// with --headless.
TEST(CommandLine, ReadsEveryOption) {
    AppOptions options;
    std::string output;
    ASSERT_EQ(ParseArgs({"--scene",
                         "_Level3",
                         "--data-dir",
                         "/tmp/d",
                         "--seed",
                         "18446744073709551615",
                         "--window",
                         "1080x1920",
                         "--headless",
                         "--frames",
                         "120",
                         "--inputs",
                         "in.json",
                         "--report",
                         "out.json",
                         "--report-fields",
                         "LevelData.lives,GameStateManager.gameState",
                         "--screenshot",
                         "s.png",
                         "--assets",
                         "/tmp/a",
                         "--font",
                         "/tmp/f.ttf"},
                        options, output),
              CommandLine::Outcome::RUN)
        << output;
    EXPECT_EQ(options.scene, "_Level3");
    EXPECT_EQ(options.dataDir, "/tmp/d");
    EXPECT_TRUE(options.seedGiven);
    // This is 2^64 - 1, the largest unsigned 64-bit value. Reading it through a signed 64-bit
    // integer or a double could not keep it exactly, so the top of the range is the telling case.
    EXPECT_EQ(options.seed, 18446744073709551615ULL);
    EXPECT_EQ(options.windowWidth, 1080);
    EXPECT_EQ(options.windowHeight, 1920);
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 120);
    EXPECT_EQ(options.inputsFile, "in.json");
    EXPECT_EQ(options.reportFile, "out.json");
    // One comma-separated argument becomes two entries, in the order given.
    EXPECT_EQ(options.reportFields,
              (std::vector<std::string>{"LevelData.lives", "GameStateManager.gameState"}));
    EXPECT_EQ(options.screenshotFile, "s.png");
    EXPECT_EQ(options.assetsDir, "/tmp/a");
    EXPECT_EQ(options.fontFile, "/tmp/f.ttf");
}

TEST(CommandLine, HelpAndVersionAnswerAndExit) {
    AppOptions options;
    std::string output;
    EXPECT_EQ(ParseArgs({"--version"}, options, output), CommandLine::Outcome::EXIT_OK);
    EXPECT_NE(output.find("stairblade 1.2.3"), std::string::npos) << output;
    // Without this the version text could still be in the string, and the checks below should be
    // met by the help text alone.
    output.clear();
    EXPECT_EQ(ParseArgs({"--help"}, options, output), CommandLine::Outcome::EXIT_OK);
    for (const char* option : {"--scene", "--data-dir", "--seed", "--window", "--fullscreen",
                               "--version", "--headless", "--frames", "--inputs", "--report",
                               "--report-fields", "--screenshot", "--assets", "--font"}) {
        EXPECT_NE(output.find(option), std::string::npos) << option << " missing from:\n" << output;
    }
}

// Each option's line holds its name, the name of its value and its description, and none of the
// parser's own notes (needs, excludes, value ranges, "...").
TEST(CommandLine, HelpShowsEachOptionOnOneLineWithoutTheParsersNotes) {
    AppOptions options;
    std::string output;
    ASSERT_EQ(ParseArgs({"--help"}, options, output), CommandLine::Outcome::EXIT_OK);
    std::istringstream lines(output);
    std::string line;
    int optionLines = 0;
    while (std::getline(lines, line)) {
        // rfind with position 0 can only match at index 0, so this is a prefix test: two spaces
        // and a dash mark an option's line.
        if (line.rfind("  -", 0) != 0) {
            // Lines that are not options may be blank or start in the first column, like a
            // heading. An indented line with text is a description that wrapped away from its
            // option, and that fails.
            EXPECT_TRUE(line.find_first_not_of(' ') == std::string::npos || line[0] != ' ')
                << "a description on a line of its own: " << line;
            continue;
        }
        ++optionLines;
        // Only the first 36 characters are searched, because a description may rightly contain
        // words such as "Needs". A shorter line gives a shorter column, not an exception.
        const std::string column = line.substr(0, 36);  // the name and its value's name
        for (const char* noise : {"Needs", "Excludes", " in [", ":INT", ":N", " ..."}) {
            EXPECT_EQ(column.find(noise), std::string::npos) << noise << " in: " << line;
        }
        // The description starts on the option's own line, after the name column.
        EXPECT_GT(line.size(), 36u) << line;
    }
    // If no line matched the prefix, the loop would have checked nothing and passed, so a minimum
    // count is required. The fourteen names in the test above, with --help and --ready-fd, make
    // sixteen.
    EXPECT_GE(optionLines, 16);
    // The space after N matters: a value name with the parser's type attached, such as "N:INT",
    // would not match.
    EXPECT_NE(output.find("  --frames N "), std::string::npos) << output;
    EXPECT_NE(output.find("  --seed N "), std::string::npos) << output;
}

// One command line that must be refused. The args leave out the program name, which ParseArgs
// adds, and the message is just a part of the expected output, so a case can ask for as little as
// the option's name.
struct Refusal {
    std::vector<const char*> args;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Refusal. It makes a failing case show its command line instead of raw bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) {
    for (const char* arg : refusal.args) {
        *out << arg << " ";
    }
}

class CommandLineRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(CommandLineRefusal, SaysWhatIsWrong) {
    AppOptions options;
    // A marker that differs from the empty default: a parse that wrote defaults into the options
    // before failing would wipe it, and the last check would notice.
    options.scene = "untouched";
    std::string output;
    EXPECT_EQ(ParseArgs(GetParam().args, options, output), CommandLine::Outcome::EXIT_ERROR);
    EXPECT_NE(output.find(GetParam().message), std::string::npos) << output;
    EXPECT_EQ(options.scene, "untouched");
}

// Each case should have a single mistake, so that the message can only be about that one. The
// --fullscreen case therefore gives a valid frame count with --headless, and "0x1280" has a good
// height beside its zero width. The seed -1 must be named as typed and not wrap round to
// 18446744073709551615.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRefusal,
    ::testing::Values(Refusal{{"--window", "720"}, "--window: \"720\" is not a window size"},
                      Refusal{{"--window", "0x1280"}, "is not a window size"},
                      Refusal{{"--window", "720x1280x3"}, "is not a window size"},
                      Refusal{{"--window", "-720x1280"}, "is not a window size"},
                      Refusal{{"--headless"}, "--frames"},
                      Refusal{{"--headless", "--frames", "0"}, "--frames"},
                      Refusal{{"--headless", "--frames", "3", "--fullscreen"}, "--fullscreen"},
                      Refusal{{"--seed", "abc"}, "--seed"},
                      Refusal{{"--seed", "-1"}, "0 to 18446744073709551615, not -1"},
                      Refusal{{"--report-fields", "LevelData"}, "\"LevelData\" is not Type.field"},
                      Refusal{{"--ready-fd", "987654"}, "987654 is not an open file descriptor"},
                      Refusal{{"--ready-fd", "x"}, "--ready-fd"}, Refusal{{"--bogus"}, "--bogus"}));

TEST(CommandLine, WindowSizes) {
    int w = 0;
    int h = 0;
    std::string error;
    EXPECT_TRUE(CommandLine::ParseWindowSize("720x1280", w, h, error));
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);
    // A capital X separates the sides too, and 1 is accepted as a side, while the refusal cases
    // turn down 0.
    EXPECT_TRUE(CommandLine::ParseWindowSize("1X2", w, h, error));
    EXPECT_EQ(h, 2);
    // Refused for, in turn, a side that is too large, no digits on either side of the x, and
    // spaces around it. The sizes left in w and h after a refusal are not checked.
    EXPECT_FALSE(CommandLine::ParseWindowSize("99999x10", w, h, error));
    EXPECT_FALSE(CommandLine::ParseWindowSize("x", w, h, error));
    EXPECT_FALSE(CommandLine::ParseWindowSize("12 x 34", w, h, error));
}

}  // namespace
