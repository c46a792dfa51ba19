#pragma once
// The part of the window the game is played in. The game is portrait: whatever the window's shape,
// it is played in the largest 9:16 rectangle centred in the window, and the bars beside it (or
// above and below) are filled by the drawer. The input mapper moves pointer and touch positions
// into it, so the game, its camera and its UI only ever see a 9:16 screen.
#include <glm/vec2.hpp>

struct PlayArea {
    // Width over height of the area.
    static constexpr int kAspectWidth = 9;
    static constexpr int kAspectHeight = 16;

    glm::ivec2 origin{0};  // bottom-left corner in drawable pixels, y up
    glm::ivec2 size{720, 1280};

    // The largest 9:16 rectangle centred in a drawable of `drawable` pixels (each side at least 1).
    static PlayArea Fit(glm::ivec2 drawable);
    // A drawable point (pixels, y up) in the area's own pixels (y up, from its bottom-left corner);
    // points in the bars come out below 0 or beyond the size.
    glm::vec2 FromDrawable(glm::vec2 point) const { return point - glm::vec2(origin); }
    // The opposite of FromDrawable.
    glm::vec2 ToDrawable(glm::vec2 point) const { return point + glm::vec2(origin); }

    // The window size to open with: `asked` when it fits in `usable` (the screen less panels, in
    // window units; 0 x 0 when unknown), else `asked` shrunk to fit, keeping its shape. With no
    // size asked for (`askedGiven` false), a 9:16 window of 90% of the usable height, so the game
    // opens whole and at the same share of any screen (`asked` when the screen is unknown).
    static glm::ivec2 WindowSize(glm::ivec2 asked, bool askedGiven, glm::ivec2 usable);
};
