#pragma once
// Internal to the GL backend (include from platform .cpp files only): the GL functions, and what
// the current context offers. The desktop build loads GL through libepoxy; the browser build
// draws with WebGL2 through Emscripten's GLES 3 headers.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

class GlApi {
  public:
    // True for desktop OpenGL, false for OpenGL ES (and WebGL).
    static bool IsDesktop() {
#ifdef __EMSCRIPTEN__
        return false;
#else
        return epoxy_is_desktop_gl();
#endif
    }
    // The current context's version as major * 10 + minor (33 for OpenGL 3.3).
    static int Version() {
#ifdef __EMSCRIPTEN__
        return 30;  // WebGL2 is OpenGL ES 3.0
#else
        return epoxy_gl_version();
#endif
    }
    // WebGL2 refuses GL_TEXTURE_SWIZZLE_*: one-channel textures are widened there instead.
#ifdef __EMSCRIPTEN__
    static constexpr bool kHasTextureSwizzle = false;
#else
    static constexpr bool kHasTextureSwizzle = true;
#endif
};
