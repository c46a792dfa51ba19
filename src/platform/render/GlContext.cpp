/*
 * Creates GL contexts by two routes, SDL for a window and EGL for offscreen drawing. Both try
 * desktop GL 3.3 core and then GLES 3.0, and keep the first that can be made current and reports a
 * high enough version. The handles sit in Native, where either the SDL or the EGL context is set;
 * MakeCurrent, Present and the destructor choose their path by that. A factory that fails drops
 * its half-built object, and the destructor releases whatever was already made.
 */
#include "platform/render/GlContext.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <epoxy/egl.h>
#endif

#include "platform/render/GlApi.h"

// Index: native handles | window contexts | offscreen contexts | shared
// The browser has no EGL: its one context is the page's canvas, so offscreen contexts are the
// desktop's only.

namespace {
#ifndef __EMSCRIPTEN__
// Reading the EGL error also resets it, so this has to run straight after the call that failed,
// before any other EGL call.
std::string EglErrorText(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}
#endif

std::string DescribeCurrent() {
    const auto text = [](GLenum name) {
        // Without a current context the query gives null, which a string cannot be built from.
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value != nullptr ? value : "?");
    };
    return text(GL_VERSION) + ", " + text(GL_RENDERER);
}

// True when the current context is at least GL 3.3 (desktop) or GLES 3.0.
bool VersionIsEnough(bool gles) {
    // Versions compare as major * 10 + minor: GL 3.2 gives 32 and is too old for desktop, while
    // GLES 3.0 gives 30 and is enough.
    const int version = GlApi::Version();
    return gles ? version >= 30 : version >= 33;
}
}  // namespace

struct GlContext::Native {
    // Borrowed from the caller: the destructor does not destroy it, and it must outlive this
    // object because MakeCurrent and Present use it.
    SDL_Window* window = nullptr;
    SDL_GLContext sdlContext = nullptr;
#ifndef __EMSCRIPTEN__
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext eglContext = EGL_NO_CONTEXT;
    // Stays empty when the context can be current without a surface.
    EGLSurface surface = EGL_NO_SURFACE;
#endif
    // The three GL names belong to offscreen contexts and stay 0 for a window.
    GLuint framebuffer = 0;
    GLuint colorBuffer = 0;
    GLuint depthBuffer = 0;
};

GlContext::GlContext() : native_(std::make_unique<Native>()) {}

GlContext::~GlContext() {
    Native& n = *native_;
    if (n.sdlContext != nullptr) {
        SDL_GL_DeleteContext(n.sdlContext);
    }
#ifndef __EMSCRIPTEN__
    if (n.eglContext != EGL_NO_CONTEXT) {
        // GL deletes names in whichever context is current, so this one is made current first.
        // Names that are still 0 are ignored.
        if (eglMakeCurrent(n.display, n.surface, n.surface, n.eglContext)) {
            glDeleteFramebuffers(1, &n.framebuffer);
            glDeleteRenderbuffers(1, &n.colorBuffer);
            glDeleteRenderbuffers(1, &n.depthBuffer);
        }
        // Released before it is destroyed, since EGL puts off destroying a context that is
        // current. The thread has no current context afterwards, so a caller that uses another one
        // must make it current again.
        eglMakeCurrent(n.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (n.surface != EGL_NO_SURFACE) {
            eglDestroySurface(n.display, n.surface);
        }
        eglDestroyContext(n.display, n.eglContext);
        // The display is left initialised: other contexts of this process may share it.
    }
#endif
}

// --- window contexts ---

void GlContext::PrepareWindowAttributes() {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

std::unique_ptr<GlContext> GlContext::ForWindow(SDL_Window* window, std::string& error) {
    if (window == nullptr) {
        error = "no window to draw into";
        return nullptr;
    }
    std::unique_ptr<GlContext> context(new GlContext());
    Native& n = *context->native_;
    n.window = window;
    struct Attempt {
        int profile;
        int major;
        int minor;
        bool gles;
        const char* name;
    };
    const Attempt attempts[] = {
#ifndef __EMSCRIPTEN__  // the browser offers WebGL2, which is OpenGL ES 3.0, only
        {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false, "OpenGL 3.3 core"},
#endif
        {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true, "OpenGL ES 3.0"},
    };
    std::string tried;
    for (const Attempt& attempt : attempts) {
        // These attributes are SDL's global state and outlast the call, so each attempt sets all
        // three again.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, attempt.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, attempt.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.minor);
        n.sdlContext = SDL_GL_CreateContext(window);
        // The version is asked of the current context, so making it current has to come before the
        // check.
        if (n.sdlContext != nullptr && SDL_GL_MakeCurrent(window, n.sdlContext) == 0 &&
            VersionIsEnough(attempt.gles)) {
            context->gles_ = attempt.gles;
            break;
        }
        tried += std::string(tried.empty() ? "" : "; ") + attempt.name + ": " +
                 (n.sdlContext == nullptr ? SDL_GetError() : "version too old");
        // Cleared as well as deleted: a null handle after the loop is what marks that every
        // attempt failed, and the destructor would otherwise delete it again.
        if (n.sdlContext != nullptr) {
            SDL_GL_DeleteContext(n.sdlContext);
            n.sdlContext = nullptr;
        }
    }
    if (n.sdlContext == nullptr) {
        error = "no GL context for the window (" + tried + ")";
        return nullptr;
    }
    // Size in pixels, which on a high-density display can be larger than the window's own size.
    SDL_GL_GetDrawableSize(window, &context->width_, &context->height_);
    // Relies on the chosen context still being current from the loop; it is also left current for
    // the caller.
    context->description_ =
        std::string(context->gles_ ? "OpenGL ES " : "OpenGL ") + DescribeCurrent();
    return context;
}

// --- offscreen contexts ---

std::unique_ptr<GlContext> GlContext::Offscreen(int width, int height, std::string& error,
                                                bool glesOnly) {
#ifdef __EMSCRIPTEN__
    (void)width;
    (void)height;
    (void)glesOnly;
    error = "no offscreen GL in the browser";
    return nullptr;
#else
    std::unique_ptr<GlContext> context(new GlContext());
    context->offscreen_ = true;
    Native& n = *context->native_;

    // Mesa's surfaceless platform needs no display server; the default display is the fallback.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // The query without a display gives null where EGL has no client extensions.
    const std::string extensions = clientExtensions != nullptr ? clientExtensions : "";
    // Both are needed: one provides the function called below, the other the platform value passed
    // to it.
    if (extensions.find("EGL_MESA_platform_surfaceless") != std::string::npos &&
        extensions.find("EGL_EXT_platform_base") != std::string::npos) {
        n.display =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    EGLint major = 0;
    EGLint minor = 0;
    // Falls back when the surfaceless display was not offered and also when it was found but would
    // not start.
    if (n.display == EGL_NO_DISPLAY || !eglInitialize(n.display, &major, &minor)) {
        n.display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (n.display == EGL_NO_DISPLAY || !eglInitialize(n.display, &major, &minor)) {
            error = "no offscreen GL: " + EglErrorText("initialising an EGL display") +
                    "; install libegl1 and libgl1-mesa-dri";
            return nullptr;
        }
    }
    const std::string displayExtensions = eglQueryString(n.display, EGL_EXTENSIONS);
    // Tells whether a context can be made current with no surface at all; if not, a small pbuffer
    // is made below.
    const bool surfaceless =
        displayExtensions.find("EGL_KHR_surfaceless_context") != std::string::npos;

    struct Attempt {
        EGLenum api;
        EGLint renderable;
        bool gles;
        const char* name;
    };
    const Attempt attempts[] = {
        {EGL_OPENGL_API, EGL_OPENGL_BIT, false, "OpenGL 3.3 core"},
        {EGL_OPENGL_ES_API, EGL_OPENGL_ES3_BIT, true, "OpenGL ES 3.0"},
    };
    std::string tried;
    EGLConfig config = nullptr;
    for (const Attempt& attempt : attempts) {
        if (glesOnly && !attempt.gles) {
            continue;
        }
        // Sets the thread's current API, which decides the kind of context that eglCreateContext
        // makes, so it must come first.
        if (!eglBindAPI(attempt.api)) {
            tried += std::string(tried.empty() ? "" : "; ") + attempt.name + ": API missing";
            continue;
        }
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                           EGL_PBUFFER_BIT,
                                           EGL_RENDERABLE_TYPE,
                                           attempt.renderable,
                                           EGL_RED_SIZE,
                                           8,
                                           EGL_GREEN_SIZE,
                                           8,
                                           EGL_BLUE_SIZE,
                                           8,
                                           EGL_NONE};
        EGLint count = 0;
        // Finding no config is not yet a failure: the context is then asked for without one, and
        // only if that is refused too does the attempt end.
        if (!eglChooseConfig(n.display, configAttributes, &config, 1, &count) || count == 0) {
            config = nullptr;
        }
        const EGLint coreAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                         3,
                                         EGL_CONTEXT_MINOR_VERSION,
                                         3,
                                         EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                         EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                         EGL_NONE};
        // Only the major version is asked for; VersionIsEnough checks what was really given.
        const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
        n.eglContext =
            eglCreateContext(n.display, config != nullptr ? config : EGL_NO_CONFIG_KHR,
                             EGL_NO_CONTEXT, attempt.gles ? esAttributes : coreAttributes);
        if (n.eglContext == EGL_NO_CONTEXT) {
            tried += std::string(tried.empty() ? "" : "; ") + attempt.name + ": " +
                     EglErrorText("creating the context");
            continue;
        }
        if (!surfaceless && config != nullptr) {
            // The pbuffer merely gives the context something to be current on. The picture goes
            // into the framebuffer object, so 16 x 16 does whatever size was asked for.
            const EGLint pbufferAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
            n.surface = eglCreatePbufferSurface(n.display, config, pbufferAttributes);
        }
        if (eglMakeCurrent(n.display, n.surface, n.surface, n.eglContext) &&
            VersionIsEnough(attempt.gles)) {
            context->gles_ = attempt.gles;
            break;
        }
        tried += std::string(tried.empty() ? "" : "; ") + attempt.name + ": " +
                 EglErrorText("making the context current");
        // Undone in reverse order and reset to empty, so the next attempt does not inherit this
        // one's surface and the destructor does not destroy the handles twice.
        eglMakeCurrent(n.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (n.surface != EGL_NO_SURFACE) {
            eglDestroySurface(n.display, n.surface);
            n.surface = EGL_NO_SURFACE;
        }
        eglDestroyContext(n.display, n.eglContext);
        n.eglContext = EGL_NO_CONTEXT;
    }
    if (n.eglContext == EGL_NO_CONTEXT) {
        error = "no offscreen GL context (" + tried + ")";
        return nullptr;
    }
    // Set before CreateFramebuffer, which takes its size from these members.
    context->width_ = width;
    context->height_ = height;
    if (!context->CreateFramebuffer(error)) {
        return nullptr;
    }
    context->description_ =
        std::string(context->gles_ ? "OpenGL ES " : "OpenGL ") + DescribeCurrent() + " (offscreen)";
    return context;
#endif
}

bool GlContext::CreateFramebuffer(std::string& error) {
    Native& n = *native_;
    // The names are made once. When Resize comes back here, the same buffers get new storage and
    // their old contents are lost.
    if (n.framebuffer == 0) {
        glGenFramebuffers(1, &n.framebuffer);
        glGenRenderbuffers(1, &n.colorBuffer);
        glGenRenderbuffers(1, &n.depthBuffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, n.colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, n.depthBuffer);
    // One packed buffer serves depth and stencil, hence the combined attachment point below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, n.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, n.colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              n.depthBuffer);
    // A width or height of 0 ends here, since an attachment without pixels makes the framebuffer
    // incomplete.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "offscreen framebuffer of " + std::to_string(width_) + " x " +
                std::to_string(height_) + " pixels is not usable";
        return false;
    }
    // A new context takes its viewport from its surface, which here is the small pbuffer or
    // nothing, so it has to be set to the framebuffer's size.
    glViewport(0, 0, width_, height_);
    return true;
}

// --- shared ---

bool GlContext::MakeCurrent() {
    Native& n = *native_;
    if (n.sdlContext != nullptr) {
        // Window contexts return here and keep whatever framebuffer they had bound.
        return SDL_GL_MakeCurrent(n.window, n.sdlContext) == 0;
    }
#ifndef __EMSCRIPTEN__
    if (!eglMakeCurrent(n.display, n.surface, n.surface, n.eglContext)) {
        return false;
    }
#endif
    // The binding is kept by the context, and drawing to a texture may have changed it since, so
    // it is set again each time.
    glBindFramebuffer(GL_FRAMEBUFFER, n.framebuffer);
    return true;
}

void GlContext::Present() {
    if (native_->sdlContext != nullptr) {
        SDL_GL_SwapWindow(native_->window);
    } else {
        // With no buffers to swap, this waits until the GL has carried out all the drawing.
        glFinish();
    }
}

void GlContext::Resize(int width, int height) {
    // Sizes of zero or less are ignored and the last good size stays. An unchanged size returns
    // early too, which keeps an offscreen picture from being thrown away.
    if (width <= 0 || height <= 0 || (width == width_ && height == height_)) {
        return;
    }
    width_ = width;
    height_ = height;
    // The storage belongs to this context, so it must be current before it is resized, and it
    // stays current afterwards. For a window only the numbers above change; the viewport is not
    // touched.
    if (offscreen_ && MakeCurrent()) {
        std::string ignored;
        CreateFramebuffer(ignored);
    }
}
