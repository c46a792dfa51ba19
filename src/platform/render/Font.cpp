/*
 * Loads a font into an atlas with glyph and kerning tables, then measures text and looks up glyphs
 * from those tables alone. LoadFile passes its bytes to LoadMemory, which takes a kept bake or has
 * GlyphBaker make one; both routes end in Finish. Kerning pairs hold indices into the glyph list,
 * so the two tables must be replaced together and stay sorted for the binary searches.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <fstream>

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/render/FontAtlasCache.h"
#include "platform/render/GlyphBaker.h"
#include "platform/render/SystemFont.h"
#include "platform/render/TrueTypeCheck.h"

// Index: loading | measure and look up | default font | UTF-8
// (The bake itself is GlyphBaker's; finding the system's font is SystemFont's.)

namespace {
// Built at the first call, so it can be used even while other static objects are still being set
// up.
std::string& DefaultPath() {
    static std::string path;
    return path;
}
// `tried` tells a font not yet asked for from one that failed to load, since `font` is null in
// both cases.
struct DefaultState {
    std::shared_ptr<Font> font;
    bool tried = false;
};
DefaultState& DefaultSlot() {
    static DefaultState state;
    return state;
}
}  // namespace

Font::Font() = default;
Font::~Font() = default;

// --- loading ---

bool Font::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "font file \"" + path + "\" cannot be opened";
        return false;
    }
    // Read whole in one go: a character at a time cost the start a millisecond. A folder or a
    // device reports no usable size; no font comes near the bound.
    constexpr std::streamoff kMaxFontBytes = 64 << 20;
    // The stream was opened at its end, so the position is the file's size.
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
    // A read may stop short; only the bytes that arrived are passed on, without the zero filling
    // left by the resize.
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return LoadMemory(std::move(bytes), path, error);
}

bool Font::LoadMemory(std::vector<uint8_t> bytes, const std::string& origin, std::string& error) {
    // The old tables go first, so a file that fails to open leaves the font unloaded rather than
    // showing the previous one's glyphs.
    loaded_ = false;
    glyphs_.clear();
    kerning_.clear();
    GlyphBaker baker;
    if (!baker.Open(std::move(bytes), origin, error)) {
        return false;
    }
    ascent_ = baker.Ascent();
    fieldRange_ = GlyphBaker::kFieldRange;
    const uint64_t key = baker.CacheKey();
    std::string problem;
    if (TakeKept(key, baker.GlyphCount(), problem)) {
        return Finish(origin, error);
    }
    // An empty `problem` means that nothing was kept under this key, which is normal and not
    // logged.
    if (!problem.empty()) {
        Log::Info(problem + "; baking the font again");
    }
    // Taken before the bake, which is handed the atlas to fill. Each successful load thus raises
    // the number by one, say from 3 to 4, whatever the bake does to it.
    const uint64_t version = atlas_.version + 1;
    if (!baker.Bake(atlas_, glyphs_, kerning_, error)) {
        return false;
    }
    atlas_.version = version;
    Keep(key, baker.GlyphIndex());
    return Finish(origin, error);
}

// A bake of the same file at the same sizes, kept from an earlier run.
bool Font::TakeKept(uint64_t key, int glyphCount, std::string& problem) {
    FontAtlasCache::Entry kept;
    if (!FontAtlasCache::Read(key, glyphCount, kept, problem)) {
        return false;
    }
    ascent_ = kept.ascent;
    fieldRange_ = kept.fieldRange;
    glyphs_ = std::move(kept.glyphs);
    kerning_ = std::move(kept.kerning);
    // The kept atlas arrives with a version of its own, so the count is carried over from the
    // atlas it replaces.
    const uint64_t version = atlas_.version + 1;
    atlas_ = std::move(kept.atlas);
    atlas_.version = version;
    return true;
}

void Font::Keep(uint64_t key, const std::vector<int>& glyphIndex) const {
    // Without a cache folder there is nowhere to write. The font already holds its bake by now, so
    // a failed write costs only a new bake at the next start.
    if (glyphs_.empty() || FontAtlasCache::Folder().empty()) {
        return;
    }
    FontAtlasCache::Entry entry{ascent_, fieldRange_, atlas_, glyphs_, glyphIndex, kerning_};
    std::string writeError;
    if (!FontAtlasCache::Write(key, entry, writeError)) {
        Log::Info("the font atlas is not kept for the next start: " + writeError);
    }
}

bool Font::Finish(const std::string& origin, std::string& error) {
    path_ = origin;
    // One glyph of any kind is enough. A font without '?' still loads, but Find then returns null
    // for characters it lacks.
    loaded_ = Find('?') != nullptr || !glyphs_.empty();
    if (!loaded_) {
        error = "font file \"" + origin + "\" has none of the glyphs the game shows";
    }
    return loaded_;
}

// --- measure and look up ---

const Font::Glyph* Font::Find(uint32_t codepoint) const {
    const auto at = [this](uint32_t cp) -> const Glyph* {
        // lower_bound stops at the first codepoint not below the one sought, which may be a larger
        // one, so equality is tested as well.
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
    // Both glyphs lie in the same vector, so subtracting its start gives the indices by which
    // pairs are stored.
    const Kern pair{static_cast<uint16_t>(first - glyphs_.data()),
                    static_cast<uint16_t>(second - glyphs_.data()), 0.0f};
    // Must match the order of kerning_: pair (3, 9) comes before (4, 1), because the left index
    // decides first.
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
            // Zero stands for no left neighbour, so a line's first glyph is not kerned against the
            // end of the line above.
            previous = 0;
            ++lines;
            continue;
        }
        const Glyph* glyph = Find(cp);
        if (glyph == nullptr) {
            // `previous` is left as it was, so the glyphs on either side of a skipped character
            // are kerned with each other.
            continue;
        }
        if (previous != 0) {
            width += Kerning(previous, cp);
        }
        width += glyph->advance;
        previous = cp;
    }
    // The last line has no line break to close it, so its width is compared here.
    widest = std::max(widest, width);
    // Spacing counts only between lines: two lines at size 32 with spacing 0.25 are (2 + 0.25) *
    // 32 = 72 pixels high.
    return {widest * size, (lines + (lines - 1) * lineSpacing) * size};
}

// --- default font ---

void Font::SetDefaultPath(std::string path) {
    DefaultPath() = std::move(path);
    // Makes the next Default() load from the new path; callers holding the old font keep it alive
    // through their shared pointer.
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
    // Set before the attempt, so that a failure is remembered too and later calls neither search
    // nor log again.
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

std::string Font::FindSystemFont(std::string& error) {
    return SystemFont::Find(error);
}

// --- UTF-8 ---

uint32_t Font::DecodeUtf8(std::string_view text, size_t& index) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    // `index` must be inside the text. It moves by at least one byte per call, even on malformed
    // input, so loops over a string end.
    const uint8_t lead = byte(index++);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    uint32_t cp = 0;
    // The lead byte's high bits give the number of bytes to follow. For 0xC3 0xA9, the lead leaves
    // 3, and (3 << 6) | 0x29 is 0xE9.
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
        // The byte that breaks a sequence is not consumed: 0xC3 followed by 'A' reads as '?', and
        // the next call still returns 'A'.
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
