#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/Font.h"
#include "platform/render/GlyphInk.h"
#include "platform/render/Texture2D.h"
#include "support/AllocationCount.h"

namespace {
// A glyph's box in atlas texels.
struct TexelBox {
    int x0, y0, x1, y1;
};

TexelBox BoxOf(const Font& font, const Font::Glyph& glyph) {
    const Texture2D& atlas = font.Atlas();
    return {static_cast<int>(std::lround(glyph.uvMin.x * atlas.width)),
            static_cast<int>(std::lround(glyph.uvMin.y * atlas.height)),
            static_cast<int>(std::lround(glyph.uvMax.x * atlas.width)),
            static_cast<int>(std::lround(glyph.uvMax.y * atlas.height))};
}

// The field as a linear filter reads it at texel coordinates (u, v), clamped at the edges.
float Sample(const Texture2D& atlas, float u, float v) {
    const auto at = [&](int x, int y) {
        x = std::clamp(x, 0, atlas.width - 1);
        y = std::clamp(y, 0, atlas.height - 1);
        return atlas.pixels[static_cast<size_t>(y) * atlas.width + x] / 255.0f;
    };
    const float fx = u - 0.5f;
    const float fy = v - 0.5f;
    const int x = static_cast<int>(std::floor(fx));
    const int y = static_cast<int>(std::floor(fy));
    const float tx = fx - x;
    const float ty = fy - y;
    const float bottom = at(x, y) * (1 - tx) + at(x + 1, y) * tx;
    const float top = at(x, y + 1) * (1 - tx) + at(x + 1, y + 1) * tx;
    return bottom * (1 - ty) + top * ty;
}

// Draws the glyph's whole quad at `pixelsPerTexel` as the glyph shader does (coverage where the
// field passes 0.5 - 0.75 * fwidth, derivatives over 2 x 2 pixel blocks, either row or column of
// the block) and counts the covered pixels whose centres fall outside `visible`.
int CoveredOutside(const Texture2D& atlas, const TexelBox& glyph, float pixelsPerTexel,
                   const GlyphInk::Box& visible, int* covered) {
    const int width = static_cast<int>(std::ceil((glyph.x1 - glyph.x0) * pixelsPerTexel)) + 2;
    const int height = static_cast<int>(std::ceil((glyph.y1 - glyph.y0) * pixelsPerTexel)) + 2;
    const auto centre = [&](int i, int j) {
        return std::pair{glyph.x0 + (i + 0.5f) / pixelsPerTexel,
                         glyph.y0 + (j + 0.5f) / pixelsPerTexel};
    };
    const auto field = [&](int i, int j) {
        const auto [u, v] = centre(i, j);
        return Sample(atlas, u, v);
    };
    int outside = 0;
    for (int j = 0; j < height; j += 2) {
        for (int i = 0; i < width; i += 2) {
            const float dx = std::max(std::abs(field(i + 1, j) - field(i, j)),
                                      std::abs(field(i + 1, j + 1) - field(i, j + 1)));
            const float dy = std::max(std::abs(field(i, j + 1) - field(i, j)),
                                      std::abs(field(i + 1, j + 1) - field(i + 1, j)));
            const float edge = 0.5f - 0.75f * (dx + dy);
            for (int k = 0; k < 4; ++k) {
                const int pi = i + k % 2;
                const int pj = j + k / 2;
                const auto [u, v] = centre(pi, pj);
                if (u > glyph.x1 || v > glyph.y1 || field(pi, pj) <= edge) {
                    continue;
                }
                *covered += 1;
                const bool inside = !visible.empty && u >= visible.x0 && u <= visible.x1 &&
                                    v >= visible.y0 && v <= visible.y1;
                outside += inside ? 0 : 1;
            }
        }
    }
    return outside;
}
}  // namespace

TEST(GlyphInkTest, EveryPixelTheShaderCoversLiesInTheVisibleBox) {
    std::shared_ptr<Font> font = Font::Default();
    ASSERT_NE(font, nullptr) << "DejaVu Sans Bold (fonts-dejavu-core) must be installed";
    const Texture2D& atlas = font->Atlas();
    GlyphInk ink;
    for (uint32_t cp : {'A', 'W', 'i', '.', '-', '@'}) {
        const Font::Glyph* glyph = font->Find(cp);
        ASSERT_NE(glyph, nullptr);
        const TexelBox box = BoxOf(*font, *glyph);
        const float area = static_cast<float>((box.x1 - box.x0) * (box.y1 - box.y0));
        for (float pixelsPerTexel : {0.3f, 0.6f, 1.0f, 1.7f, 3.0f}) {
            const GlyphInk::Box visible =
                ink.Visible(atlas, box.x0, box.y0, box.x1, box.y1, pixelsPerTexel, false);
            EXPECT_GE(visible.x0, box.x0);
            EXPECT_GE(visible.y0, box.y0);
            EXPECT_LE(visible.x1, box.x1);
            EXPECT_LE(visible.y1, box.y1);
            int covered = 0;
            EXPECT_EQ(CoveredOutside(atlas, box, pixelsPerTexel, visible, &covered), 0)
                << "'" << static_cast<char>(cp) << "' at " << pixelsPerTexel;
            EXPECT_GT(covered, 0);
            // At text sizes and up, the distance field's spread is mostly cut away.
            if (pixelsPerTexel >= 1.0f) {
                EXPECT_LT((visible.x1 - visible.x0) * (visible.y1 - visible.y0), 0.85f * area)
                    << "'" << static_cast<char>(cp) << "' at " << pixelsPerTexel;
            }
        }
    }
}

// Text first shown in play (a clear screen's figures) measures glyphs no earlier frame showed: in
// room kept for the whole font, and with the answers of a table that grew as they came.
TEST(GlyphInkTest, EveryGlyphOfTheFontIsMeasuredInRoomKeptForIt) {
    std::shared_ptr<Font> font = Font::Default();
    ASSERT_NE(font, nullptr) << "DejaVu Sans Bold (fonts-dejavu-core) must be installed";
    std::vector<TexelBox> boxes;
    for (uint32_t cp = 32; cp < 127; ++cp) {
        if (const Font::Glyph* glyph = font->Find(cp)) {
            boxes.push_back(BoxOf(*font, *glyph));
        }
    }
    ASSERT_GT(boxes.size(), 90u);
    GlyphInk kept;
    GlyphInk grown;
    kept.KeepRoom(font->GlyphCount());
    std::vector<GlyphInk::Box> seen(boxes.size());
    const long before = AllocationCounter::Count();
    for (size_t i = 0; i < boxes.size(); ++i) {
        const TexelBox& b = boxes[i];
        seen[i] = kept.Visible(font->Atlas(), b.x0, b.y0, b.x1, b.y1, 1.0f, false);
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    for (int pass = 0; pass < 2; ++pass) {  // the second pass finds them measured
        for (size_t i = 0; i < boxes.size(); ++i) {
            const TexelBox& b = boxes[i];
            const GlyphInk::Box box =
                grown.Visible(font->Atlas(), b.x0, b.y0, b.x1, b.y1, 1.0f, false);
            EXPECT_EQ(std::tie(box.x0, box.y0, box.x1, box.y1, box.empty),
                      std::tie(seen[i].x0, seen[i].y0, seen[i].x1, seen[i].y1, seen[i].empty))
                << "glyph " << i << ", pass " << pass;
        }
    }
}

TEST(GlyphInkTest, BlankTinyAndStrayBoxes) {
    Texture2D atlas;
    atlas.width = 16;
    atlas.height = 8;
    atlas.channels = 1;
    atlas.pixels.assign(16 * 8, 0);
    GlyphInk ink;
    // No field above the edge anywhere: nothing can show.
    EXPECT_TRUE(ink.Visible(atlas, 2, 2, 6, 6, 1.0f, false).empty);

    // So small that any texel may end up under the soft edge: the whole box.
    atlas.pixels[4 * 16 + 4] = 200;
    ink.Clear();  // the pixels changed
    const GlyphInk::Box tiny = ink.Visible(atlas, 2, 2, 6, 6, 0.05f, false);
    EXPECT_FALSE(tiny.empty);
    EXPECT_EQ(tiny.x0, 2.0f);
    EXPECT_EQ(tiny.x1, 6.0f);
    const GlyphInk::Box large = ink.Visible(atlas, 2, 2, 6, 6, 4.0f, false);
    EXPECT_FALSE(large.empty);
    EXPECT_LE(large.x0, 4.0f);
    EXPECT_GE(large.x1, 5.0f);
    EXPECT_GT(large.x0, 2.0f);

    // A box outside the atlas is left whole rather than read out of bounds.
    const GlyphInk::Box stray = ink.Visible(atlas, 10, 4, 20, 12, 1.0f, false);
    EXPECT_FALSE(stray.empty);
    EXPECT_EQ(stray.x1, 20.0f);
    EXPECT_EQ(stray.y1, 12.0f);
}
