/*
 * Turns argv into an AppOptions in two stages. The Add helpers first bind each option to a field
 * of a local AppOptions, which the CLI11 parser fills and checks value by value; then Parse makes
 * the checks that involve several options or need more than the parser knows. The handles of
 * --seed, --frames and --autoplay are kept because their count() tells a value the user gave from
 * a default. The caller's options are assigned only when everything has passed; on any other
 * outcome they stay as they were and `output` holds the text to print.
 */
#include "platform/app/CommandLine.h"

#include <charconv>
#include <sstream>

#include <CLI/CLI.hpp>

#include "platform/app/ReadySignal.h"

namespace {
// Has five digits, and ParseSide refuses longer text on that account: a limit of 100000 or more
// would need its length test raised too.
constexpr int kMaxWindowSide = 16384;

// --help shows each option with the name of its value and its description on the same line: the
// parser's own notes (needs, excludes, value ranges, "...") repeat what the descriptions say.
class HelpFormatter : public CLI::Formatter {
  public:
    // Supplies what --help prints after an option's name. Flags take no value, so they have type
    // size 0 and get nothing.
    std::string make_option_opts(const CLI::Option* option) const override {
        if (option->get_type_size() == 0 || option->get_type_name().empty()) {
            return {};
        }
        // The parser appends each check's own description after a colon ("N:INT in [1 - 9]").
        const std::string name = option->get_type_name();
        // Without a colon, find gives npos and substr keeps the whole name. The leading space
        // parts it from the option's name.
        return " " + name.substr(0, name.find(':'));
    }
};

// Reads one side of the window size; the whole text must be a number in range. `value` may already
// be overwritten when this returns false (20000 is stored, then refused), so callers pass a
// scratch variable.
bool ParseSide(std::string_view text, int& value) {
    if (text.empty() || text.size() > 5) {
        return false;
    }
    // from_chars stops at the first character that is not part of the number without reporting a
    // fault, so "720p" is caught only by comparing `end` with the end of the text. A minus sign is
    // read, and the lower bound then refuses it.
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    return fault == std::errc() && end == text.data() + text.size() && value >= 1 &&
           value <= kMaxWindowSide;
}
}  // namespace

bool CommandLine::ParseWindowSize(std::string_view text, int& width, int& height,
                                  std::string& error) {
    // Only the first cross splits the text: "720x1280x2" leaves "1280x2" as the height, which
    // ParseSide refuses.
    const size_t cross = text.find_first_of("xX");
    int w = 0;
    int h = 0;
    // The npos test has to come first: without a cross both substr calls would give the whole
    // text, and "720" would pass as 720x720.
    if (cross == std::string_view::npos || !ParseSide(text.substr(0, cross), w) ||
        !ParseSide(text.substr(cross + 1), h)) {
        error = "--window: \"" + std::string(text) +
                "\" is not a window size (write width x height in pixels, each 1 to " +
                std::to_string(kMaxWindowSide) + ", such as 720x1280)";
        return false;
    }
    // Written only once both sides are good, so a failed call leaves the caller's size alone.
    width = w;
    height = h;
    return true;
}

namespace {
// The options, in the order --help lists them: where content and saved progress come from,
// the seed, how the run is shown and how long it lasts, the scripts and outputs, the bot, and
// the tools for other programs.

void AddContentOptions(CLI::App& app, AppOptions& parsed) {
    // The parser keeps a reference to each bound field and writes it during parse, so `parsed`
    // must stay in place until then. The same holds for the other Add helpers.
    app.add_option("--scene", parsed.scene,
                   "Start this scene instead of the launch scene (a name from "
                   "assets/scenes/scenes.json, e.g. Demo or _Level3)")
        ->type_name("NAME");
    app.add_option("--data-dir", parsed.dataDir,
                   "Keep the saved progress (settings.json) in DIR instead of "
                   "$XDG_DATA_HOME/stairblade; headless runs keep it in memory unless this is "
                   "given")
        ->type_name("DIR");
    app.add_option("--assets", parsed.assetsDir,
                   "Read scenes, templates and clips from DIR instead of the game's own assets/")
        ->type_name("DIR");
    app.add_option("--font", parsed.fontFile,
                   "Draw text with this TrueType font instead of DejaVu Sans Bold")
        ->type_name("FILE");
}

// Returns the handle so that Parse can tell "--seed 0" from no seed at all.
CLI::Option* AddSeedOption(CLI::App& app, AppOptions& parsed) {
    CLI::Option* seed =
        app.add_option("--seed", parsed.seed,
                       "Seed the random generator, so a run with the same inputs repeats exactly "
                       "(default: a fresh seed in the window, 0 headless)");
    seed->type_name("N");
    // Checked as text before conversion: "-1" would otherwise wrap to the largest seed silently.
    seed->check(CLI::Validator(
        [](std::string& text) {
            const bool digits =
                !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            // To the parser an empty result means the text passed; anything else is the error
            // message.
            return digits
                       ? std::string()
                       : "the seed is a whole number from 0 to 18446744073709551615, not " + text;
        },
        "N"));
    return seed;
}

// The run's display and length; `window` receives --window's text. Returns --frames.
CLI::Option* AddRunOptions(CLI::App& app, AppOptions& parsed, std::string& window) {
    app.add_option(
           "--window", window,
           "Window size (default: a 9:16 window fitting the screen, 720x1280 with --frames); "
           "the game keeps "
           "its 9:16 shape inside any window")
        ->type_name("WxH");
    CLI::Option* fullscreen =
        app.add_flag("--fullscreen", parsed.fullscreen,
                     "Start in full screen (F11 or Alt+Enter toggles it; Esc pauses the game)");
    CLI::Option* headless =
        app.add_flag("--headless", parsed.headless,
                     "Run without a window at a fixed frame time of 1/60 s, or at the frame times "
                     "a recorded --inputs script holds (needs --frames, or such a script)");
    // The parser itself refuses counts outside the range. At the headless 1/60 s a frame, the
    // largest count is about 19 days of game time.
    CLI::Option* frames =
        app.add_option("--frames", parsed.frames,
                       "Run N frames, then write the report and screenshot and exit")
            ->type_name("N")
            ->check(CLI::Range(1, 100'000'000).description(""));
    // Giving both is a parse error, whichever comes first, so CheckParsed need not look for it.
    headless->excludes(fullscreen);
    return frames;
}

void AddScriptAndOutputOptions(CLI::App& app, AppOptions& parsed) {
    app.add_option("--inputs", parsed.inputsFile,
                   "Feed this script of input events by frame: {\"events\": [{\"frame\": 3, "
                   "\"type\": \"press\", \"x\": 0.5, \"y\": 0.5}, ...]} with types press, move, "
                   "release, touch (id, phase began/moved/stationary/ended/cancelled) and key "
                   "(key, phase down/up; without a phase the key is struck); frames count from 1, "
                   "x and y are fractions of the window, y up")
        ->type_name("FILE");
    app.add_option("--record", parsed.recordFile,
                   "Write what the player does (every input event by frame, each frame's time, "
                   "the seed, scene, window and saved progress it began with) as an input script "
                   "to FILE when the game ends; --headless --inputs FILE replays it to the same "
                   "end")
        ->type_name("FILE");
    app.add_option("--report", parsed.reportFile,
                   "After the last frame write a JSON report: scene, frames, settings, log "
                   "lines, text labels and the --report-fields")
        ->type_name("FILE");
    // Split at each comma: "LevelData.lives,GameStateManager.gameState" becomes two entries, and
    // CheckParsed tests the form of each.
    app.add_option("--report-fields", parsed.reportFields,
                   "Component fields to add to the report, of the first active component of "
                   "each type (e.g. GameStateManager.gameState,LevelData.lives)")
        ->type_name("Type.field,...")
        ->delimiter(',');
    app.add_option("--screenshot", parsed.screenshotFile,
                   "Write a PNG of the last frame (headless runs draw offscreen for it)")
        ->type_name("FILE");
}

CLI::Option* AddAutoplayOption(CLI::App& app, AppOptions& parsed) {
    // An option whose value may be left out: --autoplay alone aims at heads.
    CLI::Option* autoplay =
        app.add_option("--autoplay", parsed.autoplay,
                       "Let the bot play the level it starts in, through the same input a player "
                       "gives (MODE head, the default: aims at heads; body: at bodies; miss: "
                       "throws at the ground; human, human:newcomer or human:practised: plays at "
                       "a person's pace, with a person's reactions and scatter drawn from the "
                       "seed, as a newcomer unless practised is named); it stops at the clear or "
                       "game-over screen, where a headless run ends two seconds later; --report "
                       "adds what it did")
            ->type_name("[=MODE]")
            ->expected(0, 1)
            ->check(CLI::Validator(
                [](std::string& text) {
                    // The empty mode is in the list so that --autoplay without a value passes;
                    // Parse then makes it "head". The comparison is exact, so "Head" is refused.
                    for (const char* mode : {"", "head", "body", "miss", "human", "human:newcomer",
                                             "human:practised"}) {
                        if (text == mode) {
                            return std::string();
                        }
                    }
                    return "--autoplay is head, body, miss or human[:newcomer|practised], not " +
                           text;
                },
                ""));
    return autoplay;
}

void AddToolOptions(CLI::App& app, AppOptions& parsed) {
    // Only sets a field: Parse still returns RUN for --check, and the caller has to act on it.
    app.add_flag("--check", parsed.check,
                 "Load every scene of the scene list and every object template, print any "
                 "content error (file, object, field) and exit: 0 when all content loads");
    app.add_option("--ready-fd", parsed.readyFd,
                   "Write \"ready\" to the open file descriptor N once the first frame is on "
                   "screen (a headless run: once its frames have run), for a program that starts "
                   "the game and waits for its window")
        ->type_name("N");
}

// The checks the parser cannot make: the report's fields, the ready descriptor, and a headless
// run's length. False with `output` set for the first that fails.
bool CheckParsed(const AppOptions& parsed, bool framesGiven, std::string& output) {
    std::string error;
    for (const std::string& field : parsed.reportFields) {
        const size_t dot = field.find('.');
        // Exactly one dot with text on both sides: this refuses "lives", ".lives", "LevelData."
        // and "A.b.c".
        if (dot == std::string::npos || dot == 0 || dot + 1 == field.size() ||
            field.find('.', dot + 1) != std::string::npos) {
            output = "--report-fields: \"" + field +
                     "\" is not Type.field (e.g. LevelData.lives)\nRun with --help for more "
                     "information.\n";
            return false;
        }
    }
    // -1 stands for an option not given, so the descriptor is tested only when one was named.
    if (parsed.readyFd != -1 && !ReadySignal::CanWrite(parsed.readyFd, error)) {
        output = error + "\nRun with --help for more information.\n";
        return false;
    }
    // Either option will do. The script is not opened here, so whether it holds frame times is
    // still unknown at this point.
    if (parsed.headless && !framesGiven && parsed.inputsFile.empty()) {
        output =
            "--headless needs --frames N (or --inputs FILE of a recorded run)\nRun with "
            "--help for more information.\n";
        return false;
    }
    return true;
}
}  // namespace

CommandLine::Outcome CommandLine::Parse(int argc, const char* const* argv, std::string_view version,
                                        AppOptions& options, std::string& output) {
    CLI::App app{
        "Stairblade: flip the blade, throw it up the staircases, stick it into the enemies.\n"
        "Without options it opens the game window and starts the launch scene.",
        "stairblade"};
    app.set_version_flag("--version", "stairblade " + std::string(version),
                         "Print the version and exit");
    auto formatter = std::make_shared<HelpFormatter>();
    formatter->column_width(34);
    app.formatter(formatter);

    AppOptions parsed;
    std::string window;
    // The order of these calls is the order of the options in --help.
    AddContentOptions(app, parsed);
    CLI::Option* seed = AddSeedOption(app, parsed);
    CLI::Option* frames = AddRunOptions(app, parsed, window);
    AddScriptAndOutputOptions(app, parsed);
    CLI::Option* autoplay = AddAutoplayOption(app, parsed);
    AddToolOptions(app, parsed);

    try {
        // CLI11 also throws to answer --help and --version, so landing in the catch is not always
        // a mistake.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& fault) {
        std::ostringstream out;
        std::ostringstream err;
        // exit() puts the help or version text in `out` or the error in `err`, and returns 0 only
        // for the former. Both are collected for the caller to print.
        const int code = app.exit(fault, out, err);
        output = out.str() + err.str();
        return code == 0 ? Outcome::EXIT_OK : Outcome::EXIT_ERROR;
    }
    std::string error;
    if (!window.empty() &&
        !ParseWindowSize(window, parsed.windowWidth, parsed.windowHeight, error)) {
        output = error + "\nRun with --help for more information.\n";
        return Outcome::EXIT_ERROR;
    }
    if (!CheckParsed(parsed, frames->count() > 0, output)) {
        return Outcome::EXIT_ERROR;
    }
    // Needs both tests: an empty mode with a count of 0 means no bot was asked for and must stay
    // empty.
    if (autoplay->count() > 0 && parsed.autoplay.empty()) {
        parsed.autoplay = "head";
    }
    parsed.seedGiven = seed->count() > 0;
    parsed.windowSizeGiven = !window.empty();
    // Comes last because `parsed` is moved from here, after the flags above have been set on it.
    options = std::move(parsed);
    return Outcome::RUN;
}
