#pragma once
// Internal to Font: reads a TrueType file and bakes the glyphs the game shows into a
// signed-distance atlas. Opening checks the file (TrueTypeCheck) before stb_truetype reads it;
// baking finds and checks each wanted glyph, draws their distance fields on a few threads,
// shelf-packs them into the atlas and asks the font once for the kerning of every pair. Lives
// only while a font loads: the file's bytes go with it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <stb_truetype.h>

#include "platform/render/Font.h"
#include "platform/render/TrueTypeCheck.h"

struct Texture2D;

class GlyphBaker {
  public:
    // Glyphs are baked with a line height of this many pixels; the distance field reaches
    // kPadding pixels beyond each edge, enough for soft edges at every size the game uses.
    static constexpr float kLineHeight = 48.0f;
    static constexpr int kPadding = 5;
    static constexpr int kAtlasWidth = 1024;
    static constexpr unsigned char kOnEdge = 128;
    // Distance-field spread in line heights (Font::FieldRange).
    static constexpr float kFieldRange = kPadding / kLineHeight;

    GlyphBaker() = default;
    GlyphBaker(const GlyphBaker&) = delete;
    GlyphBaker& operator=(const GlyphBaker&) = delete;

    // Takes the file's bytes and checks them. False, with `error` naming `origin` and the
    // problem, when they are not a TrueType font, are damaged or have no usable line metrics.
    bool Open(std::vector<uint8_t> bytes, const std::string& origin, std::string& error);
    // After Open: the distance from the top of a line to its baseline, in line heights.
    float Ascent() const { return ascent_; }
    // After Open: how many glyphs the font has.
    int GlyphCount() const { return info_.numGlyphs; }
    // After Open: the key the font's bake is kept under (FontAtlasCache), which changes with the
    // file and with the bake's sizes.
    uint64_t CacheKey() const;
    // After Open: bakes the glyphs the game shows that the font has into a new `atlas` (its
    // version left for the caller), `glyphs` (by codepoint) and `kerning` (the kerned pairs).
    // False, with `error` naming the glyph, when one is damaged or far too large; the outputs are
    // then untouched.
    bool Bake(Texture2D& atlas, std::vector<Font::Glyph>& glyphs, std::vector<Font::Kern>& kerning,
              std::string& error);
    // After Bake: the font's glyph number of each glyph baked.
    const std::vector<int>& GlyphIndex() const { return glyphIndex_; }

  private:
    // One glyph on its way into the atlas: its distance field and where it goes.
    struct Bitmap {
        uint32_t cp;
        int index, w, h, xoff, yoff, x, y;
        unsigned char* data;
    };

    // Lists every wanted glyph the font has, each checked before stb draws it.
    bool FindGlyphs(std::vector<Bitmap>& bitmaps, std::string& error) const;
    // Draws the distance fields, the bulk of a bake, side by side: each glyph's is its own.
    void DrawFields(std::vector<Bitmap>& bitmaps) const;
    // Places the bitmaps on shelves across the atlas; returns the atlas's height.
    static int PackShelves(std::vector<Bitmap>& bitmaps);
    // Copies the fields into `atlas` and measures each glyph; frees the fields.
    void Compose(std::vector<Bitmap>& bitmaps, int atlasHeight, Texture2D& atlas,
                 std::vector<Font::Glyph>& glyphs);
    // Asks the font for the kerning of every pair of `glyphs`.
    void CollectKerning(const std::vector<Font::Glyph>& glyphs,
                        std::vector<Font::Kern>& kerning) const;

    std::string damaged_;         // the start of a message about a damaged file
    std::vector<uint8_t> bytes_;  // the file, then TrueTypeCheck::kReadMargin zero bytes
    size_t fileSize_ = 0;
    std::optional<TrueTypeCheck> check_;
    stbtt_fontinfo info_{};
    float scale_ = 1.0f;  // font units to bake pixels
    float ascent_ = 0.0f;
    std::vector<int> glyphIndex_;
};
