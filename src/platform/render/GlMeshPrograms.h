#pragma once
// Internal to the GL backend (include from platform .cpp files only): the shader programs that
// draw meshes. Eight lit ones (flat and smooth shading, each in four fog modes) and the outline
// rims' one, each built when first drawn with, since a level uses one fog mode and few shadings:
// each program built costs the GL driver about a megabyte and the start a few milliseconds of
// shader compiling. A program that does not compile is reported once, at its first draw.
#include <cstdint>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/GlApi.h"
#include "platform/render/GlProgram.h"

class GlMeshPrograms {
  public:
    // What every lit program reads in a frame, uploaded to each on its first use in the frame.
    struct LitFrame {
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
        glm::vec3 lightDirection{0.0f};
        glm::vec3 lightColor{0.0f};
        glm::vec3 ambient{0.0f};
        glm::vec3 fogParams{0.0f};  // start, end, and the scale of the exponential fogs
        glm::vec3 fogColor{0.0f};
        int fogMode = 0;  // 0 for none, else FogMode + 1
    };

    // Sets which GL the programs are built for (GLES 3 or desktop GL 3.3 core).
    void Init(bool gles) { gles_ = gles; }
    // Frees every program built; they are built again when next drawn with.
    void Destroy();

    // Starts frame `frame` with `look`; call before the frame's first UseLit.
    void BeginFrame(const LitFrame& look, uint64_t frame);
    // Binds the lit program for the frame's fog mode and the shading asked for, or the plain
    // one where that cannot be built, and sets whether it draws `unlit`. False where neither
    // can be built (said once); nothing is then bound for the draw.
    bool UseLit(bool smooth, bool unlit);
    // Binds the outline program with the camera's `view`, `projection` and the `viewport` size
    // in pixels. False where it cannot be built (said once).
    bool UseOutline(const glm::mat4& view, const glm::mat4& projection, glm::vec2 viewport);

  private:
    // Lit programs come in one per fog mode (none, linear, exponential, exponential squared)
    // for each of flat and smooth shading.
    static constexpr int kFogModes = 4;
    struct LitProgram {
        GlProgram program;
        GLint view = -1, projection = -1, lightDirection = -1, lightColor = -1, ambient = -1,
              unlit = -1, fogParams = -1, fogColor = -1;
        uint64_t uniformsFrame = 0;  // the frame whose values it holds
        bool built = false;
        bool failed = false;  // its build failed; the plain program stands in
    };

    bool BuildLit(int smooth, int mode, std::string& error);
    // Builds the program on its first use; false (said once) where it cannot be built.
    bool EnsureLit(int smooth, int mode);
    bool EnsureOutline();
    // The lit program to draw with, or null where neither the one asked for nor the plain one
    // can be built.
    LitProgram* ChooseLit(bool smooth);
    // Uploads the frame's values to `p` unless it holds them already.
    void UploadFrame(LitProgram& p);

    bool gles_ = false;
    LitProgram lit_[2][kFogModes];  // [smooth][fog mode]
    LitFrame litFrame_;
    uint64_t frame_ = 0;
    LitProgram* boundLit_ = nullptr;
    GlProgram outline_;
    bool outlineBuilt_ = false;
    bool outlineFailed_ = false;
    struct {
        GLint view, projection, viewport;
    } outlineUniforms_{};
};
