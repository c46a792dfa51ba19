#pragma once
// Internal to the GL backend (include from platform .cpp files only): one linked shader program
// built from sources in the GLSL ES 3.00 subset, given the right version line for desktop GL 3.3
// core or GLES 3, and its uniform locations looked up once. Building takes no memory of ours
// unless it fails: the version line, the variant's defines and the body go to the compiler as
// they are, one after another.
#include <string>

#include "platform/render/GlApi.h"

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links the bodies, each after the version line and `defines` (a variant's
    // #define lines, or empty); false with `error` holding the compiler's log and the program's
    // `name`.
    bool Build(const char* name, const char* defines, const char* vertexBody,
               const char* fragmentBody, bool gles, std::string& error);
    void Destroy();
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* uniformName) const {
        return glGetUniformLocation(program_, uniformName);
    }
    GLuint Id() const { return program_; }

  private:
    GLuint program_ = 0;
};

// The shader bodies (without version lines).
namespace gl_shaders {
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kOutlineVertex;
extern const char* const kOutlineFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
}  // namespace gl_shaders
