/*
 * Keeps baked font atlases on disk, one binary file per key, and loads them back. KeyOf hashes the
 * font's bytes, their length and the bake settings; PathOf turns that number into a file name
 * inside Folder. Write lays down a header, the glyph records, the kerned pairs, the pixels and
 * last a checksum, and Read takes the same sequence apart, so a change to the layout on one side
 * must be made on the other. Values are stored as they lie in memory.
 */
#include "platform/render/FontAtlasCache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/EngineContext.h"
#include "platform/io/AtomicFile.h"

namespace {
// Eight bytes with no terminating zero, so they are copied and compared by size. A file that
// starts with other bytes is refused.
constexpr char kMagic[8] = {'S', 'B', 'A', 'T', 'L', 'A', 'S', '2'};
// Bounds no atlas comes near; past them the header is damaged.
constexpr uint32_t kMaxSide = 8192;
constexpr uint32_t kMaxGlyphs = 4096;
constexpr uint32_t kMaxKerns = kMaxGlyphs * 64;

// FNV-1a over eight bytes at a time (the tail byte by byte): a font file is hashed at every
// start, and a byte at a time cost a millisecond.
uint64_t Fnv(const uint8_t* bytes, size_t size, uint64_t hash = 1469598103934665603ull) {
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word = 0;
        // Copied rather than read through a cast pointer, because the bytes need not be aligned
        // for a 64-bit load.
        std::memcpy(&word, bytes + i, sizeof word);
        hash = (hash ^ word) * 1099511628211ull;
        // Multiplying carries differences only towards the higher bits; this shift folds them back
        // down, so the top bytes of a word also affect the low bits of the hash.
        hash ^= hash >> 29;
    }
    // For 13 bytes the loop above takes the first 8 and this one the other 5.
    for (; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

template <class T>
void Put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Reads values off the front of a byte range; every read after the end fails.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    template <class T>
    bool Get(T& value) {
        // Compares what is left instead of moving the pointer first, so it never passes the end. A
        // failed read leaves both the position and the value as they were.
        if (static_cast<size_t>(end - at) < sizeof(T)) {
            return false;
        }
        std::memcpy(&value, at, sizeof(T));
        at += sizeof(T);
        return true;
    }
};

// Goes to disk as raw memory: the magic, the key at byte 8, the four counts from byte 16 and the
// two floats from byte 32, 40 bytes in all. Reordering or adding members changes the file format.
struct Header {
    char magic[8];
    uint64_t key;
    uint32_t width, height, glyphCount, kernCount;
    float ascent, fieldRange;
};
}  // namespace

uint64_t FontAtlasCache::KeyOf(const uint8_t* bytes, size_t size, uint64_t settings) {
    // Each pass starts from the hash of the one before, so contents, length and settings all end
    // up in one number.
    uint64_t hash = Fnv(bytes, size);
    hash = Fnv(reinterpret_cast<const uint8_t*>(&size), sizeof size, hash);
    return Fnv(reinterpret_cast<const uint8_t*>(&settings), sizeof settings, hash);
}

std::string FontAtlasCache::Folder() {
    // A folder given to SetFolder wins over the environment.
    if (!folder_.empty()) {
        return folder_;
    }
    // XDG says a relative XDG_CACHE_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/stairblade/fonts";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::string(home) + "/.cache/stairblade/fonts";
    }
    return {};
}

void FontAtlasCache::SetFolder(std::string folder) {
    folder_ = std::move(folder);
}

std::string FontAtlasCache::PathOf(uint64_t key) {
    char name[32];
    // The key is padded to 16 hex digits, so 255 becomes 00000000000000ff.atlas; with the
    // terminator that is 23 of the 32 characters.
    std::snprintf(name, sizeof name, "%016llx.atlas", static_cast<unsigned long long>(key));
    const std::string folder = Folder();
    return folder.empty() ? std::string() : folder + "/" + name;
}

namespace {
// Reads the file at `path` whole into `bytes`. False when there is none, or with `problem` set
// when it cannot be read as a file.
bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes, std::string& problem) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    // The stream was opened at its end, so the position is the file's size.
    const std::streamoff size = in.tellg();
    // The limit is 8192 * 8192 * 2 = 134217728 bytes, twice the largest pixel block, which leaves
    // room for the lists. It is checked before the buffer is sized from this number.
    if (size < 0 || size > static_cast<std::streamoff>(kMaxSide) * kMaxSide * 2) {
        problem = "the font atlas kept in " + path + " cannot be read as a file";
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Keeps just the bytes that arrived; after a short read the checks in ReadEntry decide.
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return true;
}

// What is wrong with the glyph list for a font of `glyphCount` glyphs, or null.
const char* ReadGlyphs(Reader& reader, const Header& header, int glyphCount,
                       FontAtlasCache::Entry& read) {
    for (uint32_t i = 0; i < header.glyphCount; ++i) {
        Font::Glyph glyph;
        int32_t index = 0;
        if (!reader.Get(glyph) || !reader.Get(index)) {
            return "is cut short";
        }
        // The index is the font's own glyph number. Codepoints must strictly rise, which refuses
        // duplicates as well as disorder.
        if (index < 0 || index >= glyphCount ||
            (i > 0 && glyph.codepoint <= read.glyphs.back().codepoint)) {
            return "lists glyphs this font does not have";
        }
        read.glyphs.push_back(glyph);
        read.glyphIndex.push_back(index);
    }
    return nullptr;
}

// What is wrong with the kerned pairs, or null.
const char* ReadKerning(Reader& reader, const Header& header, FontAtlasCache::Entry& read) {
    for (uint32_t i = 0; i < header.kernCount; ++i) {
        Font::Kern kern;
        if (!reader.Get(kern)) {
            return "is cut short";
        }
        const Font::Kern* last = i > 0 ? &read.kerning.back() : nullptr;
        // Left and right are positions in this file's glyph list, not the font's glyph numbers.
        // After the pair (3, 7), both (3, 8) and (4, 0) pass, while (3, 7) again or (2, 9) is
        // refused.
        if (kern.left >= header.glyphCount || kern.right >= header.glyphCount ||
            (last != nullptr &&
             (kern.left < last->left || (kern.left == last->left && kern.right <= last->right)))) {
            return "kerns glyphs it does not list";
        }
        read.kerning.push_back(kern);
    }
    return nullptr;
}

// Reads the atlas file's `bytes` for `key` of a font of `glyphCount` glyphs into `read`; what
// is wrong with them, or null.
const char* ReadEntry(const std::vector<uint8_t>& bytes, uint64_t key, int glyphCount,
                      FontAtlasCache::Entry& read) {
    uint64_t sum = 0;
    // From here on there is a whole header and a checksum, so the subtractions below cannot wrap
    // and reading the header cannot fail.
    if (bytes.size() < sizeof(Header) + sizeof sum) {
        return "is cut short";
    }
    std::memcpy(&sum, bytes.data() + bytes.size() - sizeof sum, sizeof sum);
    if (Fnv(bytes.data(), bytes.size() - sizeof sum) != sum) {
        return "does not match its checksum";
    }
    // The range stops before the checksum, so whatever follows the lists must be exactly the
    // pixels.
    Reader reader{bytes.data(), bytes.data() + bytes.size() - sizeof sum};
    Header header{};
    reader.Get(header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.key != key) {
        return "is not an atlas of this font";
    }
    if (header.width == 0 || header.width > kMaxSide || header.height == 0 ||
        header.height > kMaxSide || header.glyphCount > kMaxGlyphs ||
        header.kernCount > kMaxKerns) {
        return "has an impossible size";
    }
    read.ascent = header.ascent;
    read.fieldRange = header.fieldRange;
    if (const char* wrong = ReadGlyphs(reader, header, glyphCount, read)) {
        return wrong;
    }
    if (const char* wrong = ReadKerning(reader, header, read)) {
        return wrong;
    }
    const size_t pixels = static_cast<size_t>(header.width) * header.height;
    // Leftover bytes are refused as well as missing ones.
    if (static_cast<size_t>(reader.end - reader.at) != pixels) {
        return "is cut short";
    }
    read.atlas.width = static_cast<int>(header.width);
    read.atlas.height = static_cast<int>(header.height);
    read.atlas.channels = 1;
    read.atlas.pixels.assign(reader.at, reader.end);
    return nullptr;
}
}  // namespace

bool FontAtlasCache::Read(uint64_t key, int glyphCount, Entry& entry, std::string& problem) {
    problem.clear();
    const std::string path = PathOf(key);
    std::vector<uint8_t> bytes;
    if (path.empty() || !ReadWhole(path, bytes, problem)) {
        return false;
    }
    // Filled aside, because the lists may be half read when a fault turns up; the caller's entry
    // is replaced only after every check has passed.
    Entry read;
    if (const char* wrong = ReadEntry(bytes, key, glyphCount, read)) {
        problem = "the font atlas kept in " + path + " " + wrong;
        return false;
    }
    entry = std::move(read);
    return true;
}

bool FontAtlasCache::Write(uint64_t key, const Entry& entry, std::string& error) {
    const std::string folder = Folder();
    if (folder.empty()) {
        error = "no cache folder (neither XDG_CACHE_HOME nor HOME is set)";
        return false;
    }
    std::string out;
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.key = key;
    header.width = static_cast<uint32_t>(entry.atlas.width);
    header.height = static_cast<uint32_t>(entry.atlas.height);
    header.glyphCount = static_cast<uint32_t>(entry.glyphs.size());
    header.kernCount = static_cast<uint32_t>(entry.kerning.size());
    header.ascent = entry.ascent;
    header.fieldRange = entry.fieldRange;
    Put(out, header);
    // Needs a glyph index for each glyph, in the same order.
    for (size_t i = 0; i < entry.glyphs.size(); ++i) {
        Put(out, entry.glyphs[i]);
        Put(out, static_cast<int32_t>(entry.glyphIndex[i]));
    }
    for (const Font::Kern& kern : entry.kerning) {
        Put(out, kern);
    }
    // Read expects one byte per pixel, width times height of them.
    out.append(entry.atlas.pixels.begin(), entry.atlas.pixels.end());
    // The hash is worked out before Put appends it, so it covers everything but itself.
    Put(out, Fnv(reinterpret_cast<const uint8_t*>(out.data()), out.size()));
    const std::string path = PathOf(key);
    // Cuts the folder and its slash off the path, leaving the file name.
    return AtomicFile::Replace(folder, path.substr(folder.size() + 1), out, error);
}

namespace {
// The context's reset goes back to the user's cache folder.
[[maybe_unused]] const bool kResetHooked =
    EngineContext::AddResetHook([] { FontAtlasCache::SetFolder(""); });
}  // namespace
