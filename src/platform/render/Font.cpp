#include "platform/render/Font.h"

#ifndef STAIRBLADE_WEB_FONT
#include <fontconfig/fontconfig.h>
#endif
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/render/FontAtlasCache.h"
#include "platform/render/TrueTypeCheck.h"

// Index: bake | measure and look up | default font | UTF-8

namespace {
// Glyphs are baked with a line height of this many pixels; the distance field reaches
// kPadding pixels beyond each edge, enough for soft edges at every size the game uses.
constexpr float kBakeLineHeight = 48.0f;
constexpr int kPadding = 5;
constexpr int kAtlasWidth = 1024;
constexpr unsigned char kOnEdge = 128;
constexpr float kPixelDistScale = 128.0f / kPadding;
// The bake's sizes as one number: an atlas kept from another bake is never taken for this one.
uint64_t BakeSettings() {
    return static_cast<uint64_t>(kBakeLineHeight) << 40 | static_cast<uint64_t>(kPadding) << 32 |
           static_cast<uint64_t>(kAtlasWidth) << 16 | static_cast<uint64_t>(kOnEdge) << 8 | 1u;
}

// No letter the game shows is taller or wider than a few lines; a box beyond this comes from a
// damaged file and would ask for an enormous distance field.
constexpr int kMaxGlyphPixels = 4 * static_cast<int>(kBakeLineHeight);

std::string& DefaultPath() {
    static std::string path;
    return path;
}
struct DefaultState {
    std::shared_ptr<Font> font;
    bool tried = false;
};
DefaultState& DefaultSlot() {
    static DefaultState state;
    return state;
}

// Latin-1 covers the game's texts; U+00D7 '×' is inside it.
bool Wanted(uint32_t cp) {
    return (cp >= 32 && cp < 127) || (cp >= 160 && cp < 256);
}
}  // namespace

namespace {
// What loading reads from the file; gone once the font is loaded.
struct Baked {
    std::vector<uint8_t> bytes;  // the file, then TrueTypeCheck::kReadMargin zero bytes
    stbtt_fontinfo info{};
    float scale = 1.0f;           // font units to bake pixels
    std::vector<int> glyphIndex;  // the font's glyph number for each glyph baked
};

std::string CodepointName(uint32_t cp) {
    char name[16];
    std::snprintf(name, sizeof(name), "U+%04X", static_cast<unsigned>(cp));
    return name;
}
}  // namespace

Font::Font() = default;
Font::~Font() = default;

// --- bake ---

bool Font::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "font file \"" + path + "\" cannot be opened";
        return false;
    }
    // Read whole in one go: a character at a time cost the start a millisecond. A folder or a
    // device reports no usable size; no font comes near the bound.
    constexpr std::streamoff kMaxFontBytes = 64 << 20;
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxFontBytes) {
        error = "font file \"" + path + "\" cannot be read as a file";
        return false;
    }
    std::vector<uint8_t> bytes;
    // Room for the zero margin LoadMemory adds, so the file is not copied to grow it.
    bytes.reserve(static_cast<size_t>(size) + TrueTypeCheck::kReadMargin);
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return LoadMemory(std::move(bytes), path, error);
}

bool Font::LoadMemory(std::vector<uint8_t> bytes, const std::string& origin, std::string& error) {
    loaded_ = false;
    glyphs_.clear();
    kerning_.clear();
    auto baked = std::make_unique<Baked>();
    baked->bytes = std::move(bytes);
    const size_t fileSize = baked->bytes.size();
    baked->bytes.resize(fileSize + TrueTypeCheck::kReadMargin, 0);
    const int offset = fileSize == 0 ? -1 : stbtt_GetFontOffsetForIndex(baked->bytes.data(), 0);
    if (offset < 0) {
        error = "font file \"" + origin + "\" is not a TrueType font";
        return false;
    }
    const std::string damaged = "font file \"" + origin + "\" cannot be used: ";
    TrueTypeCheck check(baked->bytes, fileSize, static_cast<size_t>(offset));
    std::string problem;
    if (!check.Tables(problem)) {
        error = damaged + problem;
        return false;
    }
    if (!stbtt_InitFont(&baked->info, baked->bytes.data(), offset)) {
        error = "font file \"" + origin + "\" is not a TrueType font";
        return false;
    }
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&baked->info, &ascent, &descent, &lineGap);
    if (ascent - descent <= 0) {
        error = "font file \"" + origin + "\" has no usable line metrics";
        return false;
    }
    baked->scale = kBakeLineHeight / static_cast<float>(ascent - descent);
    ascent_ = static_cast<float>(ascent) / static_cast<float>(ascent - descent);
    fieldRange_ = kPadding / kBakeLineHeight;

    // A bake of the same file at the same sizes, kept from an earlier run.
    const uint64_t key = FontAtlasCache::KeyOf(baked->bytes.data(), fileSize, BakeSettings());
    FontAtlasCache::Entry kept;
    if (FontAtlasCache::Read(key, baked->info.numGlyphs, kept, problem)) {
        ascent_ = kept.ascent;
        fieldRange_ = kept.fieldRange;
        glyphs_ = std::move(kept.glyphs);
        kerning_ = std::move(kept.kerning);
        const uint64_t version = atlas_.version + 1;
        atlas_ = std::move(kept.atlas);
        atlas_.version = version;
        return Finish(origin, error);
    }
    if (!problem.empty()) {
        Log::Info(problem + "; baking the font again");
    }

    // Every wanted glyph the font has, each checked before stb draws it.
    struct Bitmap {
        uint32_t cp;
        int index, w, h, xoff, yoff, x, y;
        unsigned char* data;
    };
    std::vector<Bitmap> bitmaps;
    for (uint32_t cp = 32; cp < 256; ++cp) {
        if (!Wanted(cp)) {
            continue;
        }
        int index = stbtt_FindGlyphIndex(&baked->info, static_cast<int>(cp));
        if (index < 0 || index >= baked->info.numGlyphs) {
            index = 0;  // a map entry past the last glyph: the font lacks the character
        }
        if (cp != ' ' && index == 0) {
            continue;
        }
        if (!check.Glyph(index, problem)) {
            error = damaged + problem + " (the glyph for " + CodepointName(cp) + ")";
            return false;
        }
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&baked->info, index, baked->scale, baked->scale, &x0, &y0, &x1,
                                &y1);
        if (x1 - x0 > kMaxGlyphPixels || y1 - y0 > kMaxGlyphPixels) {
            error = damaged + "the glyph for " + CodepointName(cp) + " would be " +
                    std::to_string(x1 - x0) + " by " + std::to_string(y1 - y0) +
                    " pixels on a line of " + std::to_string(static_cast<int>(kBakeLineHeight)) +
                    ", far larger than any letter";
            return false;
        }
        bitmaps.push_back(Bitmap{cp, index, 0, 0, 0, 0, 0, 0, nullptr});
    }

    // Their distance fields, the bulk of a bake, drawn side by side: each glyph's is its own.
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    const auto drawFields = [&](size_t first) {
        for (size_t i = first; i < bitmaps.size(); i += workers) {
            Bitmap& b = bitmaps[i];
            b.data = stbtt_GetGlyphSDF(&baked->info, baked->scale, b.index, kPadding, kOnEdge,
                                       kPixelDistScale, &b.w, &b.h, &b.xoff, &b.yoff);
        }
    };
    std::vector<std::thread> helpers;
    for (size_t first = 1; first < workers; ++first) {
        try {
            helpers.emplace_back(drawFields, first);
        } catch (const std::system_error&) {
            drawFields(first);  // no thread to be had (the browser has none): this one does it
        }
    }
    drawFields(0);
    for (std::thread& helper : helpers) {
        helper.join();
    }

    // Shelf-pack them.
    int penX = 1;
    int penY = 1;
    int shelf = 0;
    for (Bitmap& b : bitmaps) {
        if (b.data != nullptr) {
            if (penX + b.w + 1 > kAtlasWidth) {
                penX = 1;
                penY += shelf + 1;
                shelf = 0;
            }
            b.x = penX;
            b.y = penY;
            penX += b.w + 1;
            shelf = std::max(shelf, b.h);
        }
    }
    const int atlasHeight = penY + shelf + 1;

    const uint64_t version = atlas_.version + 1;
    atlas_ = Texture2D{};
    atlas_.version = version;
    atlas_.width = kAtlasWidth;
    atlas_.height = atlasHeight;
    atlas_.channels = 1;
    atlas_.pixels.assign(static_cast<size_t>(kAtlasWidth) * atlasHeight, 0);
    for (const Bitmap& b : bitmaps) {
        Glyph glyph;
        glyph.codepoint = b.cp;
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&baked->info, b.index, &advance, &bearing);
        glyph.advance = advance * baked->scale / kBakeLineHeight;
        if (b.data != nullptr) {
            // Stored bottom row first: the atlas row of bitmap row r (top-down) is flipped.
            for (int r = 0; r < b.h; ++r) {
                const int atlasRow = atlasHeight - 1 - (b.y + r);
                std::copy_n(
                    b.data + static_cast<size_t>(r) * b.w, b.w,
                    atlas_.pixels.begin() + static_cast<size_t>(atlasRow) * kAtlasWidth + b.x);
            }
            const float top = static_cast<float>(atlasHeight - b.y);
            const float bottom = static_cast<float>(atlasHeight - b.y - b.h);
            glyph.uvMin = {static_cast<float>(b.x) / kAtlasWidth, bottom / atlasHeight};
            glyph.uvMax = {static_cast<float>(b.x + b.w) / kAtlasWidth, top / atlasHeight};
            glyph.offset = glm::vec2(b.xoff, -b.yoff - b.h) / kBakeLineHeight;
            glyph.size = glm::vec2(b.w, b.h) / kBakeLineHeight;
            stbtt_FreeSDF(b.data, nullptr);
        }
        glyphs_.push_back(glyph);
        baked->glyphIndex.push_back(b.index);
    }
    // Every pair of the glyphs the game can show, asked of the font once (about a millisecond)
    // so that its bytes need not stay for later lookups; a font kerns a few hundred of them.
    for (size_t left = 0; left < glyphs_.size(); ++left) {
        for (size_t right = 0; right < glyphs_.size(); ++right) {
            const int kern = stbtt_GetGlyphKernAdvance(&baked->info, baked->glyphIndex[left],
                                                       baked->glyphIndex[right]);
            if (kern != 0) {
                kerning_.push_back({static_cast<uint16_t>(left), static_cast<uint16_t>(right),
                                    kern * baked->scale / kBakeLineHeight});
            }
        }
    }
    if (!glyphs_.empty() && !FontAtlasCache::Folder().empty()) {
        FontAtlasCache::Entry entry{ascent_, fieldRange_,       atlas_,
                                    glyphs_, baked->glyphIndex, kerning_};
        std::string writeError;
        if (!FontAtlasCache::Write(key, entry, writeError)) {
            Log::Info("the font atlas is not kept for the next start: " + writeError);
        }
    }
    return Finish(origin, error);
}

bool Font::Finish(const std::string& origin, std::string& error) {
    path_ = origin;
    loaded_ = Find('?') != nullptr || !glyphs_.empty();
    if (!loaded_) {
        error = "font file \"" + origin + "\" has none of the glyphs the game shows";
    }
    return loaded_;
}

// --- measure and look up ---

const Font::Glyph* Font::Find(uint32_t codepoint) const {
    const auto at = [this](uint32_t cp) -> const Glyph* {
        auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), cp,
                                   [](const Glyph& g, uint32_t c) { return g.codepoint < c; });
        return it != glyphs_.end() && it->codepoint == cp ? &*it : nullptr;
    };
    if (const Glyph* glyph = at(codepoint)) {
        return glyph;
    }
    return at('?');
}

float Font::Kerning(uint32_t left, uint32_t right) const {
    if (!loaded_) {
        return 0.0f;
    }
    // Kern the glyphs that are drawn ('?' for a missing character).
    const Glyph* first = Find(left);
    const Glyph* second = Find(right);
    if (first == nullptr || second == nullptr) {
        return 0.0f;
    }
    const Kern pair{static_cast<uint16_t>(first - glyphs_.data()),
                    static_cast<uint16_t>(second - glyphs_.data()), 0.0f};
    const auto before = [](const Kern& a, const Kern& b) {
        return a.left != b.left ? a.left < b.left : a.right < b.right;
    };
    const auto it = std::lower_bound(kerning_.begin(), kerning_.end(), pair, before);
    return it != kerning_.end() && it->left == pair.left && it->right == pair.right ? it->advance
                                                                                    : 0.0f;
}

glm::vec2 Font::Measure(std::string_view text, float size, float lineSpacing) const {
    if (!loaded_ || text.empty()) {
        return glm::vec2(0.0f);
    }
    float widest = 0.0f;
    float width = 0.0f;
    int lines = 1;
    uint32_t previous = 0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = DecodeUtf8(text, i);
        if (cp == '\n') {
            widest = std::max(widest, width);
            width = 0.0f;
            previous = 0;
            ++lines;
            continue;
        }
        const Glyph* glyph = Find(cp);
        if (glyph == nullptr) {
            continue;
        }
        if (previous != 0) {
            width += Kerning(previous, cp);
        }
        width += glyph->advance;
        previous = cp;
    }
    widest = std::max(widest, width);
    return {widest * size, (lines + (lines - 1) * lineSpacing) * size};
}

// --- default font ---

void Font::SetDefaultPath(std::string path) {
    DefaultPath() = std::move(path);
    ResetDefault();
}

const std::string& Font::DefaultFontPath() {
    return DefaultPath();
}

void Font::ResetDefault() {
    DefaultSlot() = DefaultState{};
}

std::shared_ptr<Font> Font::Default() {
    DefaultState& state = DefaultSlot();
    if (state.tried) {
        return state.font;
    }
    state.tried = true;
    std::string error;
    std::string path = DefaultPath();
    if (path.empty()) {
        path = FindSystemFont(error);
        if (path.empty()) {
            Log::Error("no font for text: " + error +
                       "; install fonts-dejavu-core or pass --font <file.ttf>; text is not drawn");
            return nullptr;
        }
    }
    auto font = std::make_shared<Font>();
    if (!font->LoadFile(path, error)) {
        Log::Error("no font for text: " + error + "; text is not drawn");
        return nullptr;
    }
    state.font = std::move(font);
    return state.font;
}

#ifdef STAIRBLADE_WEB_FONT
// The page carries the font in its data (the browser has no fontconfig nor system fonts).
std::string Font::FindSystemFont(std::string& error) {
    (void)error;
    return STAIRBLADE_WEB_FONT;
}
#else
std::string Font::FindSystemFont(std::string& error) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        error = "fontconfig could not be initialised";
        return {};
    }
    std::string found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Bold"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match != nullptr) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
            found = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    if (found.empty()) {
        error = "fontconfig found no font for \"DejaVu Sans:style=Bold\"";
    }
    return found;
}
#endif

// --- UTF-8 ---

uint32_t Font::DecodeUtf8(std::string_view text, size_t& index) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(index++);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    uint32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07u;
    } else {
        return '?';
    }
    for (int k = 0; k < extra; ++k) {
        if (index >= text.size() || (byte(index) & 0xC0) != 0x80) {
            return '?';
        }
        cp = (cp << 6) | (byte(index++) & 0x3Fu);
    }
    return cp;
}

namespace {
// The context's reset forgets the chosen font file and the loaded default font.
[[maybe_unused]] const bool kResetHooked =
    EngineContext::AddResetHook([] { Font::SetDefaultPath(""); });
}  // namespace
