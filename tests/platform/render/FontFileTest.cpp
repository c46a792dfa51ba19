// Damaged copies of the game's font are refused with what is wrong, and never read outside the
// file: in the sanitizer build any stray read stops the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/Font.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads the font once and shares it between the tests, which copy it before patching. If no font
// is found or it cannot be opened the result is empty, so the tests check for that first.
const Bytes& GameFont() {
    static const Bytes bytes = [] {
        std::string error;
        const std::string path = Font::FindSystemFont(error);
        std::ifstream in(path, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// Big-endian numbers of `width` bytes, as TrueType stores them.
uint32_t Get(const Bytes& b, size_t at, int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        // The shift binds tighter than the or, so the bytes 0x01 0x02 give 0x0102 = 258. at()
        // throws on a position past the end instead of reading there.
        value = value << 8 | b.at(at + i);
    }
    return value;
}
void Put(Bytes& b, size_t at, int width, uint32_t value) {
    // Fills from the last byte back to the first and drops bits that do not fit: 0x12345 in two
    // bytes is stored as 0x23 0x45.
    for (int i = width - 1; i >= 0; --i, value >>= 8) {
        b.at(at + i) = static_cast<uint8_t>(value);
    }
}

// Finds a table's entry in the directory, which follows the 12-byte file header with 16 bytes per
// table: the tag first, the table's offset at +8 and its length at +12. A missing table fails the
// test and gives 0, so the caller still goes on.
size_t Record(const Bytes& b, const char* tag) {
    for (size_t i = 0, count = Get(b, 4, 2); i < count; ++i) {
        if (std::memcmp(&b.at(12 + 16 * i), tag, 4) == 0) {
            return 12 + 16 * i;
        }
    }
    ADD_FAILURE() << "the font has no '" << tag << "' table";
    return 0;
}
size_t TableAt(const Bytes& b, const char* tag) {
    return Get(b, Record(b, tag) + 8, 4);
}

// Calls `patch` with where each glyph made of parts lists its first part, and the glyph's number.
void ForEachFirstPart(Bytes& b, const std::function<void(size_t, uint32_t)>& patch) {
    const size_t loca = TableAt(b, "loca");
    const size_t glyf = TableAt(b, "glyf");
    // The 'head' table tells how 'loca' stores glyph positions: 1 means four-byte offsets,
    // otherwise two-byte values holding half the offset.
    const bool longOffsets = Get(b, TableAt(b, "head") + 50, 2) == 1;
    const auto start = [&](uint32_t g) {
        return longOffsets ? Get(b, loca + 4 * g, 4) : 2 * Get(b, loca + 2 * g, 2);
    };
    for (uint32_t g = 0, count = Get(b, TableAt(b, "maxp") + 4, 2); g < count; ++g) {
        // Equal neighbouring offsets mean a glyph without an outline, such as a space, which has
        // no header to read. A negative contour count marks a glyph made of parts. Reading g + 1
        // is fine for the last glyph, as 'loca' has one entry more than there are glyphs.
        if (start(g) != start(g + 1) && static_cast<int16_t>(Get(b, glyf + start(g), 2)) < 0) {
            // The glyph header takes 10 bytes: the contour count and four bounds. The first part
            // follows with two bytes of flags and then two bytes with the number of the glyph it
            // uses.
            patch(glyf + start(g) + 10, g);
        }
    }
}

// Where the character map that the renderer reads begins: the last Unicode one.
size_t UnicodeMap(const Bytes& b) {
    const size_t cmap = TableAt(b, "cmap");
    size_t map = 0;
    for (size_t i = 0, count = Get(b, cmap + 2, 2); i < count; ++i) {
        const size_t record = cmap + 4 + 8 * i;
        const uint32_t platform = Get(b, record, 2);
        const uint32_t encoding = Get(b, record + 2, 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
            // Later matches overwrite earlier ones, so the last one wins; 0 comes back when there
            // is none.
            map = cmap + Get(b, record + 4, 4);
        }
    }
    return map;
}

// Calls `patch` with each pair-kerning table that kerns by glyph classes.
void ForEachClassKerning(Bytes& b, const std::function<void(size_t)>& patch) {
    const size_t gpos = TableAt(b, "GPOS");
    const size_t lookups = gpos + Get(b, gpos + 8, 2);
    for (size_t i = 0, count = Get(b, lookups, 2); i < count; ++i) {
        const size_t lookup = lookups + Get(b, lookups + 2 + 2 * i, 2);
        // Lookup type 2 adjusts pairs of glyphs. Other types are passed over.
        if (Get(b, lookup, 2) != 2) {
            continue;
        }
        for (size_t k = 0, tables = Get(b, lookup + 4, 2); k < tables; ++k) {
            const size_t table = lookup + Get(b, lookup + 6 + 2 * k, 2);
            // Format 2 kerns by classes, while format 1 lists single pairs.
            if (Get(b, table, 2) == 2) {
                patch(table);
            }
        }
    }
}

// One way to break the font. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores and must be unique; `says` is a piece of text the error must
// contain.
struct Damage {
    const char* name;
    std::function<void(Bytes&)> patch;
    const char* says;
};

class FontFileTest : public testing::TestWithParam<Damage> {};

TEST_P(FontFileTest, ADamagedFileIsRefusedWithWhatIsWrong) {
    ASSERT_FALSE(GameFont().empty()) << "the game's font (fonts-dejavu-core) is missing";
    Bytes bytes = GameFont();
    GetParam().patch(bytes);
    Font font;
    std::string error;
    // The error must name the file as well as the fault, and the font must stay unloaded.
    EXPECT_FALSE(font.LoadMemory(bytes, "damaged.ttf", error));
    EXPECT_FALSE(font.IsLoaded());
    EXPECT_NE(error.find("damaged.ttf"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

const auto cutAt = [](size_t size) { return [size](Bytes& b) { b.resize(size); }; };

INSTANTIATE_TEST_SUITE_P(
    Damage, FontFileTest,
    testing::Values(
        Damage{"CutInsideTheDirectory", cutAt(100), "cut short"},
        Damage{"CutInsideTheKerning", cutAt(2000), "cut short"},
        Damage{"CutInsideTheOutlines", cutAt(300000), "cut short"},
        Damage{"OutlinesPlacedPastTheEnd",
               [](Bytes& b) { Put(b, Record(b, "glyf") + 8, 4, static_cast<uint32_t>(b.size())); },
               "runs past the end of the file"},
        Damage{"AGlyphPlacedPastItsTable",
               [](Bytes& b) {
                   ASSERT_EQ(Get(b, TableAt(b, "head") + 50, 2), 1u);  // long glyph offsets
                   // Here 'A' serves as glyph number 65, not as a character. Its offset is set 4
                   // bytes beyond the length of 'glyf', so it starts outside the table though the
                   // file itself may go on.
                   Put(b, TableAt(b, "loca") + 4 * 'A', 4, Get(b, Record(b, "glyf") + 12, 4) + 4);
               },
               "starts past the end of its 'glyf' table"},
        Damage{"PartsThatReferToThemselves",
               [](Bytes& b) {
                   // Each such glyph names itself as its first part, so following the parts would
                   // never end without a limit on depth.
                   ForEachFirstPart(b, [&](size_t p, uint32_t g) { Put(b, p + 2, 2, g); });
               },
               "deep"},
        Damage{"PartsPlacedByMatchingPoints",
               [](Bytes& b) {
                   // Clearing flag 2 turns a part's two arguments from x and y offsets into point
                   // numbers to be matched: flags 0x26 become 0x24.
                   ForEachFirstPart(b,
                                    [&](size_t p, uint32_t) { Put(b, p, 2, Get(b, p, 2) & ~2u); });
               },
               "matching points"},
        Damage{"LettersManyLinesTall",
               [](Bytes& b) {
                   const size_t hhea = TableAt(b, "hhea");
                   // A line from 0 to 1 font unit makes ordinary letters many lines tall once they
                   // are scaled to it.
                   Put(b, hhea + 4, 2, 1);  // ascender
                   Put(b, hhea + 6, 2, 0);  // descender
               },
               "far larger than any letter"},
        Damage{"MoreCharacterRangesThanBytes",
               [](Bytes& b) {
                   // The count patched next sits at +12 only in a format 12 map.
                   ASSERT_EQ(Get(b, UnicodeMap(b), 2), 12u);
                   // At 12 bytes a range, 0x10000000 ranges would need 0xC0000000 bytes, about 3.2
                   // billion, far beyond the file.
                   Put(b, UnicodeMap(b) + 12, 4, 0x10000000);
               },
               "ranges that run past"},
        Damage{"ACharacterMapFormatTheGameCannotRead",
               [](Bytes& b) { Put(b, UnicodeMap(b), 2, 2); }, "format 2"},
        Damage{"NoAdvanceWidths", [](Bytes& b) { Put(b, TableAt(b, "hhea") + 34, 2, 0); },
               "advance widths"},
        Damage{"MoreGlyphsThanLocations",
               [](Bytes& b) { Put(b, TableAt(b, "maxp") + 4, 2, 0xFFFF); },
               "fewer than the 65536 glyph locations"},
        Damage{"KerningClassesPastTheirTable",
               [](Bytes& b) {
                   int found = 0;
                   ForEachClassKerning(b, [&](size_t table) {
                       // These are the two class counts. 65535 by 65535 gives over four billion
                       // pairs, so at two bytes a pair the size no longer fits in 32 bits.
                       Put(b, table + 12, 2, 0xFFFF);
                       Put(b, table + 14, 2, 0xFFFF);
                       ++found;
                   });
                   // Without a class table nothing would have been damaged and the case would
                   // prove nothing.
                   ASSERT_GT(found, 0);
               },
               "kerning classes"},
        Damage{"PostScriptOutlines",
               [](Bytes& b) { std::memcpy(&b[Record(b, "glyf")], "CFF ", 4); },
               "PostScript (CFF) outlines"}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(FontFileTest, TheIntactFileLoadsAndKernsTheGlyphsItDraws) {
    ASSERT_FALSE(GameFont().empty());
    Font font;
    std::string error;
    ASSERT_TRUE(font.LoadMemory(GameFont(), "game.ttf", error)) << error;
    // Negative kerning pulls the two letters closer together.
    EXPECT_LT(font.Kerning('A', 'V'), 0.0f);
    // A character the font lacks is drawn as '?' and kerned as '?'.
    EXPECT_EQ(font.Find(0x4E00), font.Find('?'));
    EXPECT_FLOAT_EQ(font.Kerning(0x4E00, 'V'), font.Kerning('?', 'V'));
}

}  // namespace
