#pragma once
// A CPU-side image that the 2D layer can show (textured quads, the font atlas). The GL backend
// uploads it on first use and again whenever `version` changes; whoever edits `pixels` bumps it.
#include <cstdint>
#include <vector>

struct Texture2D {
    int width = 0;
    int height = 0;
    // 4: RGBA8; 1: a single coverage channel drawn as white with that alpha (tinted by the colour).
    int channels = 4;
    // Rows from the bottom row up, matching the 2D layer's y-up pixel space.
    std::vector<uint8_t> pixels;
    uint64_t version = 1;
    // Linear filtering when true (photos, glyphs), nearest when false (pixel art, test patterns).
    bool smooth = true;

    bool IsValid() const {
        return width > 0 && height > 0 && (channels == 1 || channels == 4) &&
               pixels.size() == static_cast<size_t>(width) * height * channels;
    }
};
