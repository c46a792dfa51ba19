#pragma once
// A TrueType font baked once into a signed-distance glyph atlas, so one atlas draws crisp text at
// every size. The bake is kept in the cache folder (FontAtlasCache) and read back at the next
// start. The UI measures and lays out text with it without a GL context; the GL backend
// uploads the atlas when text is first drawn. The game's font is DejaVu Sans Bold, found through
// fontconfig, or the file named by SetDefaultPath (the app's --font option).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/Texture2D.h"

class Font {
  public:
    // Where a glyph lies in the atlas and how it sits on the baseline, in units of one line
    // height (multiply by the text size in pixels).
    struct Glyph {
        uint32_t codepoint = 0;
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
        glm::vec2 offset{0.0f};  // bottom-left of the quad relative to the pen on the baseline
        glm::vec2 size{0.0f};    // quad size
        float advance = 0.0f;    // pen movement after the glyph
    };
    // The extra advance between two glyphs (indices into the font's glyph list, sorted by
    // codepoint), in line heights; only pairs the font kerns are listed.
    struct Kern {
        uint16_t left = 0;
        uint16_t right = 0;
        float advance = 0.0f;
    };

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads and bakes the font file at `path`. False, with `error` naming the file and the
    // problem, when it cannot be read, is not a TrueType font or is damaged (cut short, tables
    // or glyphs pointing outside it); the font stays unloaded. The file's bytes are not kept:
    // the glyphs, their kerning and the atlas are all a loaded font needs.
    bool LoadFile(const std::string& path, std::string& error);
    // The same from bytes already in memory (`origin` names them in messages).
    bool LoadMemory(std::vector<uint8_t> bytes, const std::string& origin, std::string& error);
    bool IsLoaded() const { return loaded_; }
    const std::string& Path() const { return path_; }

    // Width and height in pixels that `text` takes at `size` (TextStyle::size).
    glm::vec2 Measure(std::string_view text, float size, float lineSpacing = 0.0f) const;
    // Distance from the top of a line to its baseline, in line heights.
    float Ascent() const { return ascent_; }
    // The glyph for `codepoint`, or the one for '?' when the font lacks it; null when unloaded.
    const Glyph* Find(uint32_t codepoint) const;
    // Extra advance between two glyphs (kerning), in line heights.
    float Kerning(uint32_t left, uint32_t right) const;
    // The distance-field atlas (one channel; 0.5 is the glyph edge).
    const Texture2D& Atlas() const { return atlas_; }
    // How many glyphs the atlas holds.
    size_t GlyphCount() const { return glyphs_.size(); }
    // Distance-field spread: how many line heights one step of 0.5 in the field covers.
    float FieldRange() const { return fieldRange_; }

    // The file the app names with --font; empty means ask fontconfig.
    static void SetDefaultPath(std::string path);
    // The file set by SetDefaultPath (empty: none chosen).
    static const std::string& DefaultFontPath();
    // The game's font, loaded on first use. Null, after one clear error line in the log, when
    // no font file can be found or read; later calls return null without repeating it.
    static std::shared_ptr<Font> Default();
    // Forgets the loaded default font (tests; after SetDefaultPath).
    static void ResetDefault();
    // Decodes the UTF-8 sequence at `index` and moves past it; malformed bytes read as '?'.
    static uint32_t DecodeUtf8(std::string_view text, size_t& index);
    // Asks fontconfig for DejaVu Sans Bold; empty with `error` set when there is none.
    static std::string FindSystemFont(std::string& error);

  private:
    // Takes the bake kept under `key` for a font of `glyphCount` glyphs as the font's; false
    // when none is kept or it is damaged (then `problem` says how).
    bool TakeKept(uint64_t key, int glyphCount, std::string& problem);
    // Keeps the bake just made under `key` for the next start (`glyphIndex`: the font's number
    // of each glyph), where a cache folder is named; a failure is only logged.
    void Keep(uint64_t key, const std::vector<int>& glyphIndex) const;
    // Takes the bake (made now or read back) as the font's; false when it holds no glyph.
    bool Finish(const std::string& origin, std::string& error);
    bool loaded_ = false;
    std::string path_;
    float ascent_ = 0.8f;
    float fieldRange_ = 0.1f;
    Texture2D atlas_;
    std::vector<Glyph> glyphs_;  // sorted by codepoint
    std::vector<Kern> kerning_;  // sorted by left, then right
};
