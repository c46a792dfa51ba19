/*
 * Supplies the path of the font file to load. One build returns a path fixed at compile time; the
 * other asks fontconfig for the closest match to a bold DejaVu Sans, which may be a different
 * font. Failure is an empty path plus a message in `error`.
 */
#include "platform/render/SystemFont.h"

#ifndef STAIRBLADE_WEB_FONT
#include <fontconfig/fontconfig.h>
#endif

#ifdef STAIRBLADE_WEB_FONT
// The page carries the font in its data (the browser has no fontconfig nor system fonts).
std::string SystemFont::Find(std::string& error) {
    (void)error;
    return STAIRBLADE_WEB_FONT;
}
#else
std::string SystemFont::Find(std::string& error) {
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
        // The string belongs to the match pattern, so it is copied before that pattern is
        // destroyed.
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
