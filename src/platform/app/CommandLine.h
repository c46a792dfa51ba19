#pragma once
// The stairblade command line: every option, its help text, and the checks that options fit
// together (a headless run needs a frame count, a window size is W x H ...).
#include <string>
#include <string_view>

#include "platform/app/AppOptions.h"

class CommandLine {
  public:
    enum class Outcome {
        RUN,         // options are valid; start the game
        EXIT_OK,     // --help or --version was answered; `output` holds the text
        EXIT_ERROR,  // a mistake; `output` holds the message and a pointer to --help
    };

    // Reads argv into `options` (argv[0] is the program). `version` is printed by --version.
    static Outcome Parse(int argc, const char* const* argv, std::string_view version,
                         AppOptions& options, std::string& output);
    // "720x1280" into 720 and 1280. False with `error` saying what is wrong.
    static bool ParseWindowSize(std::string_view text, int& width, int& height, std::string& error);
};
