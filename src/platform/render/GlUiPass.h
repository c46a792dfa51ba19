#pragma once
// Internal to the GL backend (include from platform .cpp files only): draws a DrawList2D as
// batches of quads, one batch per run of commands sharing a texture, and keeps the GL copies of
// the textures it has shown (font atlases and images), re-uploading one whose version changed.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/GlProgram.h"

class DrawList2D;
struct Texture2D;

class GlUiPass {
  public:
    bool Init(bool gles, std::string& error);
    void Destroy();
    // Draws `list` over the bound framebuffer; returns the number of draw calls made.
    int Draw(const DrawList2D& list, int width, int height);

  private:
    struct Vertex {
        float position[2];
        float local[2];
        float uv[2];
        float color[4];
        float shape[4];
        float fill[4];
    };
    struct GpuTexture {
        GLuint id = 0;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
        int channels = 0;
        uint64_t lastUsedFrame = 0;
    };

    GLuint TextureFor(const Texture2D* texture);
    void Flush(GLuint texture, int& drawCalls);

    GlProgram program_;
    GLint viewportUniform_ = -1;
    GLint textureUniform_ = -1;
    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    size_t vertexCapacity_ = 0;
    size_t indexCapacity_ = 0;  // quads the index buffer covers
    GLuint whiteTexture_ = 0;
    uint64_t frame_ = 0;
    std::vector<Vertex> vertices_;
    std::unordered_map<const Texture2D*, GpuTexture> textures_;
};
