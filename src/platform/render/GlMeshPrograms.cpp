/*
 * Picks, builds on demand and binds the program for a mesh draw, and saves GL calls by remembering
 * what is already bound and uploaded. BeginFrame stores the frame's values; UseLit then chooses a
 * variant, binds it if it is not the one bound, and uploads those values once per program and
 * frame. UseOutline takes its matrices directly. Failures are remembered until Destroy, so a
 * broken shader is not compiled again at each draw.
 */
#include "platform/render/GlMeshPrograms.h"

#include <array>
#include <cstdio>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"

void GlMeshPrograms::Destroy() {
    for (auto& shading : lit_) {
        for (LitProgram& p : shading) {
            p.program.Destroy();
            p.built = false;
            p.failed = false;
        }
    }
    outline_.Destroy();
    outlineBuilt_ = false;
    outlineFailed_ = false;
    boundLit_ = nullptr;
}

// `frame` must be above 0 and differ from the frame before: a fresh program is marked 0, and
// UploadFrame skips a program whose number matches.
void GlMeshPrograms::BeginFrame(const LitFrame& look, uint64_t frame) {
    litFrame_ = look;
    frame_ = frame;
    // Forces a bind at the first UseLit, as other drawing may have changed the current program
    // since.
    boundLit_ = nullptr;
}

bool GlMeshPrograms::UseLit(bool smooth, bool unlit) {
    LitProgram* chosen = ChooseLit(smooth);
    if (chosen == nullptr) {
        return false;
    }
    LitProgram& p = *chosen;
    if (boundLit_ != &p) {
        p.program.Use();
        boundLit_ = &p;
    }
    UploadFrame(p);
    // Set on each call, since it can change from draw to draw while the program stays bound.
    glUniform1i(p.unlit, unlit ? 1 : 0);
    return true;
}

bool GlMeshPrograms::UseOutline(const glm::mat4& view, const glm::mat4& projection,
                                glm::vec2 viewport) {
    if (!EnsureOutline()) {
        return false;
    }
    outline_.Use();
    // The outline program is now current, so the next UseLit must bind its own again.
    boundLit_ = nullptr;
    glUniformMatrix4fv(outlineUniforms_.view, 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(outlineUniforms_.projection, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform2f(outlineUniforms_.viewport, viewport.x, viewport.y);
    return true;
}

GlMeshPrograms::LitProgram* GlMeshPrograms::ChooseLit(bool smooth) {
    // Drawn without its fog or shading rather than not at all.
    const int shading = smooth ? 1 : 0;
    // Smooth with fog mode 2 tries lit_[1][2], then lit_[0][0]. The mode is an array index, so it
    // must be 0 to 3.
    return EnsureLit(shading, litFrame_.fogMode) ? &lit_[shading][litFrame_.fogMode]
           : EnsureLit(0, 0)                     ? &lit_[0][0]
                                                 : nullptr;
}

// `p` must be bound already, because glUniform writes to the current program.
void GlMeshPrograms::UploadFrame(LitProgram& p) {
    if (p.uniformsFrame == frame_) {
        return;
    }
    p.uniformsFrame = frame_;
    glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(litFrame_.view));
    glUniformMatrix4fv(p.projection, 1, GL_FALSE, glm::value_ptr(litFrame_.projection));
    glUniform3fv(p.lightDirection, 1, glm::value_ptr(litFrame_.lightDirection));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(litFrame_.lightColor));
    glUniform3fv(p.ambient, 1, glm::value_ptr(litFrame_.ambient));
    glUniform3fv(p.fogParams, 1, glm::value_ptr(litFrame_.fogParams));
    glUniform3fv(p.fogColor, 1, glm::value_ptr(litFrame_.fogColor));
}

bool GlMeshPrograms::EnsureLit(int smooth, int mode) {
    LitProgram& p = lit_[smooth][mode];
    if (!p.built && !p.failed) {
        std::string error;
        if (!BuildLit(smooth, mode, error)) {
            Log::Error("drawing: " + error);
            p.program.Destroy();
            p.failed = true;
        }
    }
    return p.built;
}

bool GlMeshPrograms::BuildLit(int smooth, int mode, std::string& error) {
    static const char* const kFogNames[kFogModes] = {"", " (linear fog)", " (exponential fog)",
                                                     " (exponential squared fog)"};
    // Written where they are kept, so that a variant first drawn in play takes no memory.
    std::array<char, 64> defines{};
    // Flat with linear fog gives FOG_MODE 1 and SHADING flat. For smooth shading SHADING is empty
    // and vanishes from the shader's declarations, leaving interpolated ones.
    std::snprintf(defines.data(), defines.size(), "#define FOG_MODE %d\n#define SHADING %s\n", mode,
                  smooth != 0 ? "" : "flat");
    std::array<char, 64> name{};
    std::snprintf(name.data(), name.size(), "%s%s", smooth != 0 ? "smooth mesh" : "mesh",
                  kFogNames[mode]);
    LitProgram& p = lit_[smooth][mode];
    if (!p.program.Build(name.data(), defines.data(), gl_shaders::kLitVertex,
                         gl_shaders::kLitFragment, gles_, error)) {
        return false;
    }
    p.view = p.program.Uniform("uView");
    p.projection = p.program.Uniform("uProjection");
    p.lightDirection = p.program.Uniform("uLightDirection");
    p.lightColor = p.program.Uniform("uLightColor");
    p.ambient = p.program.Uniform("uAmbient");
    p.unlit = p.program.Uniform("uUnlit");
    p.fogParams = p.program.Uniform("uFogParams");
    p.fogColor = p.program.Uniform("uFogColor");
    // A rebuilt program holds no values yet; an old number here could make UploadFrame skip it in
    // the same frame.
    p.uniformsFrame = 0;
    p.built = true;
    return true;
}

bool GlMeshPrograms::EnsureOutline() {
    if (!outlineBuilt_ && !outlineFailed_) {
        std::string error;
        if (outline_.Build("outline", "", gl_shaders::kOutlineVertex, gl_shaders::kOutlineFragment,
                           gles_, error)) {
            // In the order the struct declares them: view, projection, viewport.
            outlineUniforms_ = {outline_.Uniform("uView"), outline_.Uniform("uProjection"),
                                outline_.Uniform("uViewport")};
            outlineBuilt_ = true;
        } else {
            Log::Error("drawing: " + error);
            outlineFailed_ = true;
        }
    }
    return outlineBuilt_;
}
