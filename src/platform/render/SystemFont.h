#pragma once
// Finds the game's font among the system's (DejaVu Sans Bold, through fontconfig); in the
// browser, which has neither, the one the page carries in its data. Font::Default asks it when
// no font file was named.
#include <string>

class SystemFont {
  public:
    // The path of the font file, or empty with `error` saying why there is none.
    static std::string Find(std::string& error);
};
