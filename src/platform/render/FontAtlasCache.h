#pragma once
// Baked glyph atlases kept on disk between runs, so the game bakes its font's distance fields
// once per machine rather than at every start. Each font file and bake size has its own file
// ($XDG_CACHE_HOME/stairblade/fonts/<key>.atlas, else ~/.cache/...), named by a hash of the
// font's bytes and the bake settings; a file that is cut short, altered or from another bake is
// refused by its checksum and header, and the caller bakes again and replaces it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/Texture2D.h"

class FontAtlasCache {
  public:
    // What a bake leaves: the glyphs (sorted by codepoint), the font's glyph number for each,
    // the atlas, the line metrics and the kerned pairs (sorted by left, then right glyph).
    struct Entry {
        float ascent = 0.0f;
        float fieldRange = 0.0f;
        Texture2D atlas;
        std::vector<Font::Glyph> glyphs;
        std::vector<int> glyphIndex;
        std::vector<Font::Kern> kerning;
    };

    // The key of a font file's bytes baked with `settings` (a number for the bake's sizes).
    static uint64_t KeyOf(const uint8_t* bytes, size_t size, uint64_t settings);
    // The folder the atlases go in; empty when the environment names none (nothing is kept).
    static std::string Folder();
    // Keeps the atlases in `folder` instead (tests); empty goes back to the default.
    static void SetFolder(std::string folder);
    static std::string PathOf(uint64_t key);

    // Reads the atlas for `key` of a font with `glyphCount` glyphs. False when there is none
    // (`problem` empty) or it is damaged (`problem` says how); `entry` is then unchanged.
    static bool Read(uint64_t key, int glyphCount, Entry& entry, std::string& problem);
    // Writes it, replacing any old file whole. False with `error` saying what failed.
    static bool Write(uint64_t key, const Entry& entry, std::string& error);

  private:
    static inline std::string folder_;
};
