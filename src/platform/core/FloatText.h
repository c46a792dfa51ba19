#pragma once
// The shortest decimal text that reads back as the same float ("0.4", "1.5", "-3e-07"), whatever
// the locale: saved settings, scene numbers and on-screen labels are written with it.
#include <string>

class FloatText {
  public:
    static std::string Shortest(float value);
    // The same by trying printf's precisions in turn: the way where the standard library has no
    // floating-point to_chars (the browser build's). Kept callable everywhere so it is tested.
    static std::string ShortestByPrinting(float value);
};
