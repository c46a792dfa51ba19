#include "platform/render/GlyphInk.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/render/Texture2D.h"

void GlyphInk::KeepRoom(size_t glyphs) {
    if (glyphs * 2 <= slots_.size()) {
        return;
    }
    size_t slots = 16;
    while (slots < glyphs * 2) {
        slots *= 2;
    }
    Resize(slots);
}

void GlyphInk::Clear() {
    for (Slot& slot : slots_) {
        slot.used = false;
    }
    used_ = 0;
}

GlyphInk::Slot& GlyphInk::SlotOf(uint64_t key) {
    const size_t mask = slots_.size() - 1;
    // Fibonacci hashing spreads the packed box over the table.
    size_t at = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (slots_[at].used && slots_[at].key != key) {
        at = (at + 1) & mask;
    }
    return slots_[at];
}

void GlyphInk::Resize(size_t slots) {
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots));
    for (const Slot& slot : old) {
        if (slot.used) {
            SlotOf(slot.key) = slot;
        }
    }
}

GlyphInk::Profile GlyphInk::Measure(const Texture2D& atlas, int x0, int y0, int x1, int y1) {
    // The sampler clamps at the atlas edges, and a sample near the glyph's box also reads the
    // ring of texels around it, so the ring counts too.
    const auto at = [&](int x, int y) {
        x = std::clamp(x, 0, atlas.width - 1);
        y = std::clamp(y, 0, atlas.height - 1);
        return static_cast<int>(atlas.pixels[static_cast<size_t>(y) * atlas.width + x]);
    };
    Profile profile;
    for (auto& box : profile.above) {
        box = {INT16_MAX, INT16_MAX, INT16_MIN, INT16_MIN};
    }
    int steepest = 0;
    for (int y = y0 - 1; y <= y1; ++y) {
        for (int x = x0 - 1; x <= x1; ++x) {
            const int value = at(x, y);
            steepest = std::max(
                {steepest, std::abs(value - at(x + 1, y)), std::abs(value - at(x, y + 1))});
            for (int level = 0; level < kLevels && value > level * kLevelStep; ++level) {
                auto& box = profile.above[level];
                box[0] = std::min<int16_t>(box[0], static_cast<int16_t>(x - x0));
                box[1] = std::min<int16_t>(box[1], static_cast<int16_t>(y - y0));
                box[2] = std::max<int16_t>(box[2], static_cast<int16_t>(x - x0 + 1));
                box[3] = std::max<int16_t>(box[3], static_cast<int16_t>(y - y0 + 1));
            }
        }
    }
    profile.steepest = static_cast<float>(steepest) / 255.0f;
    return profile;
}

GlyphInk::Box GlyphInk::Visible(const Texture2D& atlas, int x0, int y0, int x1, int y1,
                                float pixelsPerTexel, bool rotated) {
    const Box whole{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                    static_cast<float>(y1), false};
    if (!atlas.IsValid() || atlas.channels != 1 || x0 < 0 || y0 < 0 || x1 > atlas.width ||
        y1 > atlas.height || x1 <= x0 || y1 <= y0 || atlas.width > INT16_MAX ||
        atlas.height > INT16_MAX) {
        return whole;
    }
    const uint64_t key = static_cast<uint64_t>(x0) << 48 | static_cast<uint64_t>(y0) << 32 |
                         static_cast<uint64_t>(x1) << 16 | static_cast<uint64_t>(y1);
    if ((used_ + 1) * 2 > slots_.size()) {
        Resize(std::max<size_t>(16, slots_.size() * 2));
    }
    Slot& slot = SlotOf(key);
    if (!slot.used) {
        slot = {key, true, Measure(atlas, x0, y0, x1, y1)};
        used_ += 1;
    }
    const Profile& profile = slot.profile;

    // The glyph shader's edge is smoothstep(0.5 - w, 0.5 + w, field) with w = 0.75 * fwidth:
    // the field's change over one pixel across plus one pixel up, which is at most `steepest`
    // per texel along each atlas axis (times sqrt 2 on a turned quad), plus the rounding of two
    // filtered 8-bit samples per difference. A field at or below 0.5 - w gives no coverage.
    const float turn = rotated ? 1.4142136f : 1.0f;
    const float widest = 0.75f * (2.0f * profile.steepest * turn / pixelsPerTexel + 4.0f / 255.0f);
    const float threshold = (0.5f - widest) * 255.0f;
    if (!(threshold >= 0.0f)) {
        return whole;
    }
    const int level = std::min(kLevels - 1, static_cast<int>(threshold) / kLevelStep);
    const auto& above = profile.above[level];
    if (above[2] <= above[0] || above[3] <= above[1]) {
        return Box{whole.x0, whole.y0, whole.x0, whole.y0, true};
    }
    // A filtered sample reads the texels whose centres lie within one texel of it.
    Box box;
    box.x0 = std::max(whole.x0, static_cast<float>(x0 + above[0]) - 0.5f);
    box.y0 = std::max(whole.y0, static_cast<float>(y0 + above[1]) - 0.5f);
    box.x1 = std::min(whole.x1, static_cast<float>(x0 + above[2]) + 0.5f);
    box.y1 = std::min(whole.y1, static_cast<float>(y0 + above[3]) + 0.5f);
    box.empty = box.x1 <= box.x0 || box.y1 <= box.y0;
    return box;
}
