#pragma once
// `stairblade --check`: loads every scene of the scene list and every object template under
// assets/templates/ without running them, and reports each content error (file, object path,
// field). Content authors run it before shipping; the test suite runs it on the game's assets.
#include <iosfwd>

class ContentCheck {
  public:
    // Checks the assets folder that AssetLibrary uses (components and loaders registered first).
    // Writes the folder's path, then one line per scene or template, to `out`; returns how many
    // failed to load.
    static int Run(std::ostream& out);
};
