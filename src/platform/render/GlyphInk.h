#pragma once
// Internal to the 2D layer: where a glyph of a distance-field font atlas can show any ink at a
// given drawing scale, so that its quad can be cut down to that part and the soft-edge shader runs
// only on pixels it may cover. Worked out from the atlas pixels once per glyph and kept until the
// atlas changes, in a table with room for every glyph of the font once told how many it has, so
// that a glyph first shown in play takes no memory. Needs no GL context.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct Texture2D;

class GlyphInk {
  public:
    // A box in atlas texels, x0 <= x1 and y0 <= y1; empty when the glyph shows nothing.
    struct Box {
        float x0 = 0.0f;
        float y0 = 0.0f;
        float x1 = 0.0f;
        float y1 = 0.0f;
        bool empty = false;
    };

    // The part of the glyph that fills texels [x0, x1) x [y0, y1) of the one-channel `atlas`
    // outside which the glyph shader gives no coverage when one texel spans `pixelsPerTexel`
    // screen pixels (the smaller of the two axes) and the quad is `rotated` or not. Always within
    // the glyph's own box; the whole box when the box is not inside the atlas.
    Box Visible(const Texture2D& atlas, int x0, int y0, int x1, int y1, float pixelsPerTexel,
                bool rotated);
    // Room for `glyphs` glyphs; a table that already has it stays as it is.
    void KeepRoom(size_t glyphs);
    // Forgets every glyph (call when the atlas pixels change); the room stays.
    void Clear();

  private:
    // Thresholds of the field (0..255) at which a glyph's inked box is kept: 0, 16, ... 128.
    static constexpr int kLevels = 9;
    static constexpr int kLevelStep = 16;
    struct Profile {
        // The largest change of the field between neighbouring texels, 0..1 a step.
        float steepest = 0.0f;
        // Per level: the texels whose value is above it, as x0, y0, x1, y1 relative to the glyph
        // box (x1 <= x0 when there are none).
        std::array<std::array<int16_t, 4>, kLevels> above{};
    };

    struct Slot {
        uint64_t key = 0;
        bool used = false;
        Profile profile;
    };

    static Profile Measure(const Texture2D& atlas, int x0, int y0, int x1, int y1);
    // The slot of `key`: its own, or the free one where it belongs.
    Slot& SlotOf(uint64_t key);
    // Makes the table `slots` long (a power of two) and moves the measured glyphs into it.
    void Resize(size_t slots);

    // Open addressing, at most half full: a glyph's slot is found by its box.
    std::vector<Slot> slots_;
    size_t used_ = 0;
};
