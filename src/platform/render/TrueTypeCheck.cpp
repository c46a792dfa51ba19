#include "platform/render/TrueTypeCheck.h"

#include <algorithm>
#include <array>
#include <cstring>

// Index: reading | directory | character map | glyph locations | kerning classes | glyphs
//
// Each check follows the reads stb_truetype makes (the same tables, the same first-found table
// for a tag, the same character map), so a file that passes cannot send stb outside the bytes
// and their margin. Reads past the file return 0 here, as the zero margin does for stb.

namespace {
// Real fonts nest parts two or three deep; deeper than this is a loop of parts.
constexpr int kMaxPartDepth = 8;
// Parts visited for one glyph over all levels; a real accented letter has two or three.
constexpr int kMaxParts = 4096;

std::string Quoted(const char* tag) {
    return std::string("'") + tag + "'";
}
}  // namespace

// `bytes` may be longer than `fileSize`, which marks where the font's own data ends. The smaller
// of the two is kept, so the single limit test in U16 also bounds the indexing into bytes_.
TrueTypeCheck::TrueTypeCheck(const std::vector<uint8_t>& bytes, size_t fileSize, size_t fontStart)
    : bytes_(bytes), fileSize_(std::min(fileSize, bytes.size())), fontStart_(fontStart) {}

// --- reading ---

uint16_t TrueTypeCheck::U16(uint64_t at) const {
    // `at` is compared first so that the subtraction cannot wrap below zero. In a 100-byte file,
    // 98 reads the last pair and 99 gives 0.
    if (at > fileSize_ || fileSize_ - at < 2) {
        return 0;
    }
    // Numbers are stored high byte first: bytes 1 and 2 read as 258.
    return static_cast<uint16_t>(bytes_[at] << 8 | bytes_[at + 1]);
}

uint32_t TrueTypeCheck::U32(uint64_t at) const {
    // Each half is limited separately, so a number cut by the end of the file keeps its upper half
    // and gets a zero lower one.
    return static_cast<uint32_t>(U16(at)) << 16 | U16(at + 2);
}

// `offset` counts from the start of the table. Subtracting instead of adding keeps huge values
// from wrapping: in a 20-byte table, offset 16 with length 4 fits and with length 5 does not.
bool TrueTypeCheck::Contains(const Table& table, uint64_t offset, uint64_t length) const {
    return offset <= table.length && length <= table.length - offset;
}

// --- directory ---

bool TrueTypeCheck::Tables(std::string& problem) {
    // Everything below works on the table ranges this records.
    if (!ReadDirectory(problem)) {
        return false;
    }
    // Tested ahead of the list below so that a font with CFF outlines gets a message of its own.
    if (!glyf_.present) {
        problem = cff_.present
                      ? "it has PostScript (CFF) outlines; use a font with TrueType outlines"
                      : "it has no 'glyf' table of outlines";
        return false;
    }
    struct Needed {
        const char* tag;
        const Table* table;
        uint32_t headerLength;
    };
    // The lengths cover the fixed fields read further down; the last ones in 'head' and 'hhea', at
    // offsets 50 and 34, end at bytes 52 and 36.
    const std::array<Needed, 6> needed{{{"cmap", &cmap_, 4},
                                        {"head", &head_, 54},
                                        {"hhea", &hhea_, 36},
                                        {"hmtx", &hmtx_, 4},
                                        {"maxp", &maxp_, 6},
                                        {"loca", &loca_, 2}}};
    for (const Needed& need : needed) {
        if (!need.table->present) {
            problem = "it has no " + Quoted(need.tag) + " table";
            return false;
        }
        if (need.table->length < need.headerLength) {
            problem = "its " + Quoted(need.tag) + " table is " +
                      std::to_string(need.table->length) + " bytes, too short for its header";
            return false;
        }
    }
    // Both are set before the checks below, since CheckGlyphLocations sizes 'loca' by the glyph
    // count and GlyphStart picks the entry width by the format.
    numGlyphs_ = U16(maxp_.offset + 4);
    locationFormat_ = U16(head_.offset + 50);
    // Glyphs past the long metrics take their advance from the last one: there must be one.
    const uint32_t longMetrics = U16(hhea_.offset + 34);
    // A long metric takes 4 bytes, so 300 of them need a table of at least 1200.
    if (longMetrics == 0 || uint64_t{longMetrics} * 4 > hmtx_.length) {
        problem = "its 'hmtx' table does not hold the " + std::to_string(longMetrics) +
                  " advance widths its 'hhea' table announces";
        return false;
    }
    // Evaluation stops at the first failure, so `problem` keeps that check's message.
    return CheckCharacterMap(problem) && CheckGlyphLocations(problem) &&
           CheckKerningClasses(problem);
}

bool TrueTypeCheck::ReadDirectory(std::string& problem) {
    const std::string fileEnd = "the end of the file (" + std::to_string(fileSize_) + " bytes)";
    if (fontStart_ > fileSize_ || fileSize_ - fontStart_ < 12) {
        problem = "its table directory lies past " + fileEnd + "; the file looks cut short";
        return false;
    }
    const uint32_t count = U16(fontStart_ + 4);
    // The directory is a 12-byte header and 16 bytes per table: 10 tables from offset 0 need 172
    // bytes.
    if (fontStart_ + 12 + uint64_t{16} * count > fileSize_) {
        problem = "its directory of " + std::to_string(count) + " tables runs past " + fileEnd +
                  "; the file looks cut short";
        return false;
    }
    struct Wanted {
        const char* tag;
        Table* table;
    };
    const std::array<Wanted, 10> wanted{{{"cmap", &cmap_},
                                         {"head", &head_},
                                         {"hhea", &hhea_},
                                         {"hmtx", &hmtx_},
                                         {"maxp", &maxp_},
                                         {"loca", &loca_},
                                         {"glyf", &glyf_},
                                         {"kern", &kern_},
                                         {"GPOS", &gpos_},
                                         {"CFF ", &cff_}}};
    for (uint32_t i = 0; i < count; ++i) {
        // The length test above puts this whole record inside the file, which the direct memcmp on
        // bytes_ depends on.
        const uint64_t record = fontStart_ + 12 + uint64_t{16} * i;
        for (const Wanted& w : wanted) {
            // stb takes the first table of a tag, and one at offset 0 as missing.
            if (w.table->present || std::memcmp(&bytes_[record], w.tag, 4) != 0) {
                continue;
            }
            // The offset counts from the start of the file, not from fontStart_.
            const Table table{U32(record + 8), U32(record + 12), U32(record + 8) != 0};
            // Added in 64 bits: offset 0xFFFFFFF0 with length 0x20 would wrap to 16 in 32 bits and
            // pass.
            if (uint64_t{table.offset} + table.length > fileSize_) {
                problem = "its " + Quoted(w.tag) + " table (bytes " + std::to_string(table.offset) +
                          " to " + std::to_string(uint64_t{table.offset} + table.length) +
                          ") runs past " + fileEnd + "; the file looks cut short";
                return false;
            }
            *w.table = table;
        }
    }
    return true;
}

// --- character map ---

bool TrueTypeCheck::CheckCharacterMap(std::string& problem) const {
    const uint32_t count = U16(cmap_.offset + 2);
    // The encoding records follow a 4-byte header at 8 bytes each, so three of them need 28 bytes.
    if (!Contains(cmap_, 4, uint64_t{8} * count)) {
        problem = "its 'cmap' table lists " + std::to_string(count) + " encodings but is only " +
                  std::to_string(cmap_.length) + " bytes";
        return false;
    }
    // The map stb uses: the last Windows Unicode or Unicode-platform one.
    uint64_t chosen = 0;
    // A flag of its own, because a `chosen` of 0 could also have been read from a record.
    bool found = false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t record = cmap_.offset + 4 + uint64_t{8} * i;
        const uint16_t platform = U16(record);
        const uint16_t encoding = U16(record + 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
            // Counts from the start of 'cmap'. The loop goes on after a match, so a later one
            // replaces it.
            chosen = U32(record + 4);
            found = true;
        }
    }
    if (!found) {
        problem = "it has no Unicode character map";
        return false;
    }
    if (!Contains(cmap_, chosen, 4)) {
        problem = "its Unicode character map starts past the end of its 'cmap' table";
        return false;
    }
    const uint64_t map = cmap_.offset + chosen;
    const uint16_t format = U16(map);
    switch (format) {
        case 0:
        case 4:
        case 6:
            return true;  // 16-bit counts and offsets: within the margin
        case 12:
        case 13: {
            const uint32_t groups = U32(map + 12);
            // The 16-byte header is tested before the 12-byte groups behind it; 100 groups need
            // 1216 bytes from `chosen` on. The count is 32-bit, so unlike the formats above it can
            // reach far past any margin.
            if (!Contains(cmap_, chosen, 16) ||
                !Contains(cmap_, chosen + 16, uint64_t{12} * groups)) {
                problem = "its character map announces " + std::to_string(groups) +
                          " ranges that run past the end of its 'cmap' table";
                return false;
            }
            return true;
        }
        default:
            problem = "its Unicode character map is in format " + std::to_string(format) +
                      ", which the game cannot read";
            return false;
    }
}

// --- glyph locations ---

uint32_t TrueTypeCheck::GlyphStart(int index) const {
    // The short format stores half the offset, so an entry of 150 means byte 300 of 'glyf'; the
    // long format stores it whole. `index` may equal numGlyphs_, which reads the closing entry.
    const uint64_t at = loca_.offset;
    return locationFormat_ == 0 ? uint32_t{U16(at + uint64_t{2} * index)} * 2
                                : U32(at + uint64_t{4} * index);
}

bool TrueTypeCheck::CheckGlyphLocations(std::string& problem) const {
    if (locationFormat_ > 1) {
        problem = "its 'head' table names glyph location format " +
                  std::to_string(locationFormat_) + ", which does not exist";
        return false;
    }
    // One more than there are glyphs, because CheckGlyph compares a glyph's start with the next
    // one's. 500 glyphs in the short format need 501 * 2 = 1002 bytes.
    const uint64_t entries = uint64_t(numGlyphs_) + 1;
    if (!Contains(loca_, 0, entries * (locationFormat_ == 0 ? 2 : 4))) {
        problem = "its 'loca' table holds fewer than the " + std::to_string(entries) +
                  " glyph locations its 'maxp' table announces";
        return false;
    }
    for (int i = 0; i <= numGlyphs_; ++i) {
        // A start equal to the table's length is allowed, as an empty last glyph has it;
        // CheckGlyph tests the bytes of those with an outline.
        if (GlyphStart(i) > glyf_.length) {
            problem = "glyph " + std::to_string(i) + " starts past the end of its 'glyf' table";
            return false;
        }
    }
    return true;
}

// --- kerning classes ---

bool TrueTypeCheck::CheckKerningClasses(std::string& problem) const {
    // stb reads pair kerning from version 1.0 tables only; every offset inside is 16-bit, but a
    // class table's size is the product of two 16-bit counts and must be checked.
    if (!gpos_.present || U16(gpos_.offset) != 1 || U16(gpos_.offset + 2) != 0) {
        return true;
    }
    // Reads relative to the start of 'GPOS', so the positions below can go straight to Contains.
    const auto at = [this](uint64_t offset) { return U16(gpos_.offset + offset); };
    const uint64_t lookupList = at(8);
    const uint32_t lookupCount = at(lookupList);
    for (uint32_t i = 0; i < lookupCount; ++i) {
        // Each offset counts from the structure that holds it: a list at 30 with entry 20 puts the
        // lookup at 50, and that lookup's entry 12 puts its subtable at 62.
        const uint64_t lookup = lookupList + at(lookupList + 2 + 2 * uint64_t{i});
        if (at(lookup) != 2) {
            continue;  // not pair positioning
        }
        const uint32_t subtableCount = at(lookup + 4);
        for (uint32_t k = 0; k < subtableCount; ++k) {
            const uint64_t subtable = lookup + at(lookup + 6 + 2 * uint64_t{k});
            if (at(subtable) != 2 || at(subtable + 4) != 4 || at(subtable + 6) != 0) {
                continue;  // stb reads class pairs only with x-advance values
            }
            // Multiplied in 64 bits. 200 by 200 classes make 40000 values of 2 bytes, so with the
            // 16-byte header the subtable needs 80016 bytes, more than a 16-bit offset can span.
            const uint64_t classPairs = uint64_t{at(subtable + 12)} * at(subtable + 14);
            if (!Contains(gpos_, subtable, 16 + 2 * classPairs)) {
                problem = "its 'GPOS' kerning classes run past the end of the table";
                return false;
            }
        }
    }
    return true;
}

// --- glyphs ---

bool TrueTypeCheck::Glyph(int index, std::string& problem) const {
    // One budget per requested glyph, passed by reference so that all levels draw on it. The depth
    // limit alone would not bound the work: ten parts per glyph over eight levels is already 100
    // million visits.
    int partsLeft = kMaxParts;
    return CheckGlyph(index, 0, partsLeft, problem);
}

bool TrueTypeCheck::CheckGlyph(int index, int depth, int& partsLeft, std::string& problem) const {
    if (index < 0 || index >= numGlyphs_) {
        return true;  // stb draws nothing for a glyph the font does not have
    }
    const uint32_t start = GlyphStart(index);
    if (start == GlyphStart(index + 1)) {
        return true;  // no outline, as for the space
    }
    const std::string name = "glyph " + std::to_string(index);
    if (!Contains(glyf_, start, 10)) {
        problem = name + " lies past the end of its 'glyf' table";
        return false;
    }
    if (static_cast<int16_t>(U16(glyf_.offset + start)) >= 0) {
        return true;  // a plain outline: its counts are 16-bit, within the margin
    }
    if (depth >= kMaxPartDepth) {
        problem = name + " nests its parts more than " + std::to_string(kMaxPartDepth) +
                  " deep (its parts may refer to each other in a loop)";
        return false;
    }
    return CheckParts(name, uint64_t{start} + 10, depth, partsLeft, problem);
}

// The parts of a glyph made of others, listed from `at` in the 'glyf' table: each placed by
// offsets, and each part checked in turn.
bool TrueTypeCheck::CheckParts(const std::string& name, uint64_t at, int depth, int& partsLeft,
                               std::string& problem) const {
    enum : uint16_t {
        WORD_ARGUMENTS = 0x0001,
        XY_OFFSETS = 0x0002,
        ONE_SCALE = 0x0008,
        MORE_PARTS = 0x0020,
        TWO_SCALES = 0x0040,
        TWO_BY_TWO = 0x0080,
    };
    for (bool more = true; more;) {
        if (--partsLeft < 0) {
            problem = name + " is made of more than " + std::to_string(kMaxParts) + " parts";
            return false;
        }
        if (!Contains(glyf_, at, 4)) {
            problem = name + ": its parts run past the end of its 'glyf' table";
            return false;
        }
        const uint16_t flags = U16(glyf_.offset + at);
        const uint16_t part = U16(glyf_.offset + at + 2);
        if ((flags & XY_OFFSETS) == 0) {
            problem = name + " places a part by matching points, which the game cannot draw";
            return false;
        }
        at += 4 + ((flags & WORD_ARGUMENTS) != 0 ? 4 : 2);
        if ((flags & ONE_SCALE) != 0) {
            at += 2;
        } else if ((flags & TWO_SCALES) != 0) {
            at += 4;
        } else if ((flags & TWO_BY_TWO) != 0) {
            at += 8;
        }
        if (!CheckGlyph(part, depth + 1, partsLeft, problem)) {
            return false;
        }
        more = (flags & MORE_PARTS) != 0;
    }
    return true;
}
