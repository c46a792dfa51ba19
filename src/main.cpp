// The stairblade executable: reads the command line, registers the engine's and the game's
// component types, and runs the game (in its window, or headless).
#include <cstdio>
#include <memory>

#include "GameModules.h"
#include "bot/AutoPlayer.h"
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/app/PlatformModule.h"

#ifndef STAIRBLADE_VERSION
#define STAIRBLADE_VERSION "0.0.0"
#endif

// Returns 0 when the command line only asked for text, 2 when it was wrong, and otherwise whatever
// the application's run returns.
int main(int argc, char** argv) {
    AppOptions options;
    std::string output;
    switch (CommandLine::Parse(argc, argv, STAIRBLADE_VERSION, options, output)) {
        case CommandLine::Outcome::EXIT_OK:
            std::fputs(output.c_str(), stdout);
            return 0;
        case CommandLine::Outcome::EXIT_ERROR:
            std::fputs(output.c_str(), stderr);
            return 2;
        case CommandLine::Outcome::RUN:
            break;
    }
    RegisterPlatformComponents();
    RegisterGameComponents();
    AutoPlayer::Mode botMode = AutoPlayer::Mode::HEAD;
    HumanSkill person;
    std::unique_ptr<AutoPlayer> bot;
    // A bot mode is tried first, then a human skill. Text that neither accepts leaves `bot` empty,
    // and no input provider is set.
    if (AutoPlayer::ParseMode(options.autoplay, botMode)) {
        bot = std::make_unique<AutoPlayer>(botMode);
    } else if (HumanSkill::Parse(options.autoplay, person)) {
        bot = std::make_unique<AutoPlayer>(person);
    }
    // The options are moved away here, so the autoplay text has to be read before this line.
    Application application(std::move(options));
    if (bot) {
        // Ownership of the bot passes to the application, which must have it before Run starts.
        application.SetInputProvider(std::move(bot));
    }
    return application.Run();
}
