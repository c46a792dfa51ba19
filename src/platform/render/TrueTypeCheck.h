#pragma once
// Checks a TrueType file before stb_truetype reads it. stb trusts every offset and count in the
// file, so a truncated or damaged font would make it read outside the bytes, recurse without end
// or stop on an assert. Font runs this check and keeps kReadMargin zero bytes after the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TrueTypeCheck {
  public:
    // Zero bytes kept after the file. Every read stb makes at a 16-bit offset or count (nested at
    // most four deep) from a start this check has placed inside the file lands within this margin;
    // the starts and all 32-bit offsets and counts are checked here against the file itself.
    static constexpr size_t kReadMargin = size_t{1} << 20;

    // `bytes` is the whole file (a margin after it is allowed and ignored: give `fileSize`);
    // `fontStart` is where the first font's table directory begins. Keeps a reference to bytes.
    TrueTypeCheck(const std::vector<uint8_t>& bytes, size_t fileSize, size_t fontStart);

    // True when the table directory, the tables stb reads, the 32-bit offsets and counts inside
    // them and the kerning class tables lie within the file; otherwise false with `problem` set.
    bool Tables(std::string& problem);
    // True when glyph `index` can be drawn: it lies in the glyph table and, for a glyph made of
    // parts, every part is placed by offsets and they nest no deeper than a real font's do.
    // Call after Tables has passed.
    bool Glyph(int index, std::string& problem) const;

  private:
    struct Table {
        uint32_t offset = 0;
        uint32_t length = 0;
        bool present = false;
    };

    uint16_t U16(uint64_t at) const;
    uint32_t U32(uint64_t at) const;
    bool Contains(const Table& table, uint64_t offset, uint64_t length) const;
    bool ReadDirectory(std::string& problem);
    bool CheckCharacterMap(std::string& problem) const;
    bool CheckGlyphLocations(std::string& problem) const;
    bool CheckKerningClasses(std::string& problem) const;
    uint32_t GlyphStart(int index) const;
    bool CheckGlyph(int index, int depth, int& partsLeft, std::string& problem) const;
    bool CheckParts(const std::string& name, uint64_t at, int depth, int& partsLeft,
                    std::string& problem) const;

    const std::vector<uint8_t>& bytes_;
    size_t fileSize_;
    size_t fontStart_;
    Table cmap_, head_, hhea_, hmtx_, maxp_, loca_, glyf_, kern_, gpos_, cff_;
    int numGlyphs_ = 0;
    int locationFormat_ = 0;
};
