#include "platform/render/GlyphBaker.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <thread>

#include "platform/render/FontAtlasCache.h"
#include "platform/render/Texture2D.h"

// Index: opening | finding the glyphs | drawing and packing | metrics and kerning

namespace {
constexpr float kPixelDistScale = 128.0f / GlyphBaker::kPadding;
// No letter the game shows is taller or wider than a few lines; a box beyond this comes from a
// damaged file and would ask for an enormous distance field.
constexpr int kMaxGlyphPixels = 4 * static_cast<int>(GlyphBaker::kLineHeight);

// The bake's sizes as one number: an atlas kept from another bake is never taken for this one.
uint64_t BakeSettings() {
    return static_cast<uint64_t>(GlyphBaker::kLineHeight) << 40 |
           static_cast<uint64_t>(GlyphBaker::kPadding) << 32 |
           static_cast<uint64_t>(GlyphBaker::kAtlasWidth) << 16 |
           static_cast<uint64_t>(GlyphBaker::kOnEdge) << 8 | 1u;
}

// Latin-1 covers the game's texts; U+00D7 '×' is inside it.
bool Wanted(uint32_t cp) {
    return (cp >= 32 && cp < 127) || (cp >= 160 && cp < 256);
}

std::string CodepointName(uint32_t cp) {
    char name[16];
    std::snprintf(name, sizeof(name), "U+%04X", static_cast<unsigned>(cp));
    return name;
}
}  // namespace

// --- opening ---

bool GlyphBaker::Open(std::vector<uint8_t> bytes, const std::string& origin, std::string& error) {
    bytes_ = std::move(bytes);
    fileSize_ = bytes_.size();
    bytes_.resize(fileSize_ + TrueTypeCheck::kReadMargin, 0);
    const int offset = fileSize_ == 0 ? -1 : stbtt_GetFontOffsetForIndex(bytes_.data(), 0);
    if (offset < 0) {
        error = "font file \"" + origin + "\" is not a TrueType font";
        return false;
    }
    damaged_ = "font file \"" + origin + "\" cannot be used: ";
    check_.emplace(bytes_, fileSize_, static_cast<size_t>(offset));
    std::string problem;
    if (!check_->Tables(problem)) {
        error = damaged_ + problem;
        return false;
    }
    if (!stbtt_InitFont(&info_, bytes_.data(), offset)) {
        error = "font file \"" + origin + "\" is not a TrueType font";
        return false;
    }
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&info_, &ascent, &descent, &lineGap);
    if (ascent - descent <= 0) {
        error = "font file \"" + origin + "\" has no usable line metrics";
        return false;
    }
    scale_ = kLineHeight / static_cast<float>(ascent - descent);
    ascent_ = static_cast<float>(ascent) / static_cast<float>(ascent - descent);
    return true;
}

uint64_t GlyphBaker::CacheKey() const {
    return FontAtlasCache::KeyOf(bytes_.data(), fileSize_, BakeSettings());
}

bool GlyphBaker::Bake(Texture2D& atlas, std::vector<Font::Glyph>& glyphs,
                      std::vector<Font::Kern>& kerning, std::string& error) {
    std::vector<Bitmap> bitmaps;
    if (!FindGlyphs(bitmaps, error)) {
        return false;
    }
    DrawFields(bitmaps);
    const int atlasHeight = PackShelves(bitmaps);
    Compose(bitmaps, atlasHeight, atlas, glyphs);
    CollectKerning(glyphs, kerning);
    return true;
}

// --- finding the glyphs ---

bool GlyphBaker::FindGlyphs(std::vector<Bitmap>& bitmaps, std::string& error) const {
    std::string problem;
    for (uint32_t cp = 32; cp < 256; ++cp) {
        if (!Wanted(cp)) {
            continue;
        }
        int index = stbtt_FindGlyphIndex(&info_, static_cast<int>(cp));
        if (index < 0 || index >= info_.numGlyphs) {
            index = 0;  // a map entry past the last glyph: the font lacks the character
        }
        if (cp != ' ' && index == 0) {
            continue;
        }
        if (!check_->Glyph(index, problem)) {
            error = damaged_ + problem + " (the glyph for " + CodepointName(cp) + ")";
            return false;
        }
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info_, index, scale_, scale_, &x0, &y0, &x1, &y1);
        if (x1 - x0 > kMaxGlyphPixels || y1 - y0 > kMaxGlyphPixels) {
            error = damaged_ + "the glyph for " + CodepointName(cp) + " would be " +
                    std::to_string(x1 - x0) + " by " + std::to_string(y1 - y0) +
                    " pixels on a line of " + std::to_string(static_cast<int>(kLineHeight)) +
                    ", far larger than any letter";
            return false;
        }
        bitmaps.push_back(Bitmap{cp, index, 0, 0, 0, 0, 0, 0, nullptr});
    }
    return true;
}

// --- drawing and packing ---

void GlyphBaker::DrawFields(std::vector<Bitmap>& bitmaps) const {
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    const auto drawFields = [&](size_t first) {
        for (size_t i = first; i < bitmaps.size(); i += workers) {
            Bitmap& b = bitmaps[i];
            b.data = stbtt_GetGlyphSDF(&info_, scale_, b.index, kPadding, kOnEdge, kPixelDistScale,
                                       &b.w, &b.h, &b.xoff, &b.yoff);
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
}

int GlyphBaker::PackShelves(std::vector<Bitmap>& bitmaps) {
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
    return penY + shelf + 1;
}

// --- metrics and kerning ---

void GlyphBaker::Compose(std::vector<Bitmap>& bitmaps, int atlasHeight, Texture2D& atlas,
                         std::vector<Font::Glyph>& glyphs) {
    atlas = Texture2D{};
    atlas.width = kAtlasWidth;
    atlas.height = atlasHeight;
    atlas.channels = 1;
    atlas.pixels.assign(static_cast<size_t>(kAtlasWidth) * atlasHeight, 0);
    for (const Bitmap& b : bitmaps) {
        Font::Glyph glyph;
        glyph.codepoint = b.cp;
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&info_, b.index, &advance, &bearing);
        glyph.advance = advance * scale_ / kLineHeight;
        if (b.data != nullptr) {
            // Stored bottom row first: the atlas row of bitmap row r (top-down) is flipped.
            for (int r = 0; r < b.h; ++r) {
                const int atlasRow = atlasHeight - 1 - (b.y + r);
                std::copy_n(
                    b.data + static_cast<size_t>(r) * b.w, b.w,
                    atlas.pixels.begin() + static_cast<size_t>(atlasRow) * kAtlasWidth + b.x);
            }
            const float top = static_cast<float>(atlasHeight - b.y);
            const float bottom = static_cast<float>(atlasHeight - b.y - b.h);
            glyph.uvMin = {static_cast<float>(b.x) / kAtlasWidth, bottom / atlasHeight};
            glyph.uvMax = {static_cast<float>(b.x + b.w) / kAtlasWidth, top / atlasHeight};
            glyph.offset = glm::vec2(b.xoff, -b.yoff - b.h) / kLineHeight;
            glyph.size = glm::vec2(b.w, b.h) / kLineHeight;
            stbtt_FreeSDF(b.data, nullptr);
        }
        glyphs.push_back(glyph);
        glyphIndex_.push_back(b.index);
    }
}

// Every pair of the glyphs the game can show, asked of the font once (about a millisecond) so
// that its bytes need not stay for later lookups; a font kerns a few hundred of them.
void GlyphBaker::CollectKerning(const std::vector<Font::Glyph>& glyphs,
                                std::vector<Font::Kern>& kerning) const {
    for (size_t left = 0; left < glyphs.size(); ++left) {
        for (size_t right = 0; right < glyphs.size(); ++right) {
            const int kern =
                stbtt_GetGlyphKernAdvance(&info_, glyphIndex_[left], glyphIndex_[right]);
            if (kern != 0) {
                kerning.push_back({static_cast<uint16_t>(left), static_cast<uint16_t>(right),
                                   kern * scale_ / kLineHeight});
            }
        }
    }
}
