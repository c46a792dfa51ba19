#pragma once
// One offscreen GL context and renderer for a whole test suite, shared by the rendering tests of
// the render and UI modules. Without a usable GL (no EGL, no Mesa drivers) every case fails with
// the reason: the CI machine has them, so a missing GL is a broken machine, never a skipped test.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/GlContext.h"
#include "platform/render/GlRenderer.h"

class OffscreenGl {
  public:
    // Call from SetUpTestSuite: makes the context and starts the renderer.
    static void Open(int width, int height) {
        context = GlContext::Offscreen(width, height, error);
        if (context != nullptr) {
            renderer = std::make_unique<GlRenderer>();
            if (!renderer->Init(error)) {
                renderer.reset();
            }
        }
    }
    // Call from TearDownTestSuite.
    static void Close() {
        if (renderer != nullptr && context != nullptr && context->MakeCurrent()) {
            renderer->Shutdown();
        }
        renderer.reset();
        context.reset();
    }
    // Call from SetUp through ASSERT_TRUE: the context is ready and current, or why not.
    static ::testing::AssertionResult MakeCurrent() {
        if (context == nullptr) {
            return ::testing::AssertionFailure() << "no GL for rendering tests: " << error;
        }
        if (renderer == nullptr) {
            return ::testing::AssertionFailure() << "the GL renderer did not start: " << error;
        }
        if (!context->MakeCurrent()) {
            return ::testing::AssertionFailure()
                   << "the offscreen GL context cannot be made current";
        }
        return ::testing::AssertionSuccess();
    }

    static inline std::unique_ptr<GlContext> context;
    static inline std::unique_ptr<GlRenderer> renderer;
    static inline std::string error;
};
