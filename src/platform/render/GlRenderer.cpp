#include "platform/render/GlRenderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlDrawQueue.h"
#include "platform/render/GlMeshPrograms.h"
#include "platform/render/GlUiPass.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"

// Index: the frame's look | drawing | the public face | pixels
// (What a frame draws and in what order is GlDrawQueue's; the mesh shaders are GlMeshPrograms'.)

namespace {
// --- the frame's look ---

// The light, ambient and fog every lit program reads this frame.
GlMeshPrograms::LitFrame LitFrameOf(const RenderSettings& look, const Light* light,
                                    const glm::mat4& view, const glm::mat4& projection) {
    glm::vec3 lightDirection = glm::normalize(glm::vec3(0.3f, -1.0f, 0.6f));
    glm::vec3 lightColor(1.0f);
    if (light != nullptr) {
        lightDirection = glm::normalize(light->GetTransform().Forward());
        lightColor = glm::vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
    }
    // A face turned straight at a light of intensity 1 shows its own colour: the light fills
    // what the ambient leaves.
    const glm::vec3 ambient(look.ambientLight.r, look.ambientLight.g, look.ambientLight.b);
    lightColor *= std::max(0.0f, 1.0f - std::max({ambient.r, ambient.g, ambient.b}));
    // exp(x) = exp2(x * log2(e)): the shader's fog is one exp2 of a product, never above 1 (a
    // negative density is no fog, as a clamp would have it).
    constexpr float kLog2E = 1.44269504f;
    const float fogScale = look.fogMode == FogMode::EXPONENTIAL
                               ? std::min(-look.fogDensity * kLog2E, 0.0f)
                               : -look.fogDensity * look.fogDensity * kLog2E;
    return {view,
            projection,
            lightDirection,
            lightColor,
            ambient,
            glm::vec3(look.fogStartDistance, look.fogEndDistance, fogScale),
            glm::vec3(look.fogColor.r, look.fogColor.g, look.fogColor.b),
            look.fog ? static_cast<int>(look.fogMode) + 1 : 0};
}
}  // namespace

struct GlRenderer::Impl {
    bool ready = false;
    bool gles = false;
    glm::ivec2 viewportOrigin{0};
    GlMeshPrograms programs;
    GlUiPass ui;
    GLuint instanceBuffer = 0;
    size_t instanceCapacity = 0;
    GlDrawQueue queue;
    uint64_t frame = 0;
    Stats stats;

    // Clears the view to `background`, and only the view.
    void ClearView(const Color& background, int width, int height) const;
    // The queue's Prepare, counting what it culled.
    void Collect(const Camera& camera, RenderWorld& world, const glm::mat4& clip, int height);
    // Puts the frame's instances into the instance buffer, growing it when they do not fit.
    void UploadInstances();
    // Draws what the queue holds: opaques, outline rims, then transparents.
    void DrawQueued(const glm::mat4& view, const glm::mat4& projection, int width, int height);
    void DrawOutlines(const glm::mat4& view, const glm::mat4& projection, int width, int height);
    void DrawTransparent();
    // Draws `items` with the lit programs (`lit`) or with the bound outline program.
    void DrawRuns(const std::vector<DrawItem>& items, size_t firstInstance, bool lit);
    void PointInstances(size_t firstInstance) const;
};

// --- drawing ---

void GlRenderer::Impl::ClearView(const Color& background, int width, int height) const {
    const glm::ivec2 origin = viewportOrigin;
    glViewport(origin.x, origin.y, width, height);
    glClearColor(background.r, background.g, background.b, background.a);
    glDepthMask(GL_TRUE);
    // A clear ignores the viewport: the scissor keeps it off whatever lies beside the view.
    const bool offset = origin != glm::ivec2(0);
    if (offset) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(origin.x, origin.y, width, height);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (offset) {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GlRenderer::Impl::Collect(const Camera& camera, RenderWorld& world, const glm::mat4& clip,
                               int height) {
    queue.Prepare(camera, world, clip, height, frame);
    stats.culled += queue.Culled();
}

void GlRenderer::Impl::UploadInstances() {
    const std::vector<InstanceData>& instances = queue.Instances();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t bytes = instances.size() * sizeof(InstanceData);
    if (instances.size() > instanceCapacity) {
        instanceCapacity = std::max(instances.size(), instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(instanceCapacity * sizeof(InstanceData)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void GlRenderer::Impl::DrawQueued(const glm::mat4& view, const glm::mat4& projection, int width,
                                  int height) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // Meshes wind counter-clockwise seen from outside in the world's left-handed view, which
    // the z flip of the view matrix turns into clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);
    DrawRuns(queue.OpaqueBatches(), 0, true);
    DrawOutlines(view, projection, width, height);
    DrawTransparent();
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
}

// A rim is its mesh drawn a little larger with only its back faces, behind the mesh itself.
void GlRenderer::Impl::DrawOutlines(const glm::mat4& view, const glm::mat4& projection, int width,
                                    int height) {
    const glm::vec2 viewport(static_cast<float>(width), static_cast<float>(height));
    if (queue.Outlines().empty() || !programs.UseOutline(view, projection, viewport)) {
        return;
    }
    glCullFace(GL_FRONT);
    DrawRuns(queue.Outlines(), queue.OpaqueInstances(), false);
    glCullFace(GL_BACK);
}

void GlRenderer::Impl::DrawTransparent() {
    if (queue.Transparent().empty()) {
        return;
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawRuns(queue.Transparent(), queue.OpaqueInstances() + queue.OutlineInstances(), true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws `items` (already in the instance buffer from `firstInstance` on) as one instanced call
// per run of neighbours sharing a mesh and flags.
void GlRenderer::Impl::DrawRuns(const std::vector<DrawItem>& items, size_t firstInstance,
                                bool lit) {
    size_t start = 0;
    size_t instance = firstInstance;
    while (start < items.size()) {
        size_t end = start + 1;
        size_t instances = items[start].count;
        while (end < items.size() && items[end].mesh == items[start].mesh &&
               items[end].flags == items[start].flags) {
            instances += items[end].count;
            ++end;
        }
        const GpuMesh& mesh = *items[start].mesh;
        const bool unlit = (items[start].flags & kUnlitItem) != 0;
        const size_t first = instance;
        instance += instances;
        start = end;
        if (lit && !programs.UseLit(!mesh.flatNormals, unlit)) {
            continue;  // said once by the programs
        }
        glBindVertexArray(mesh.vao);
        PointInstances(first);
        const auto count = static_cast<GLsizei>(instances);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
        stats.drawCalls += 1;
        stats.instances += count;
        stats.triangles += mesh.indexCount / 3 * count;
    }
}

void GlRenderer::Impl::PointInstances(size_t firstInstance) const {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t base = firstInstance * sizeof(InstanceData);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(base + offsetof(InstanceData, model) +
                                                            column * 4 * sizeof(float)));
    }
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(base + offsetof(InstanceData, extra)));
}

// --- the public face ---

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(std::string& error) {
    Impl& r = *impl_;
    if (r.ready) {
        return true;
    }
    r.gles = !GlApi::IsDesktop();
    const int version = GlApi::Version();
    if (version < (r.gles ? 30 : 33)) {
        error = "the GL context is version " + std::to_string(version / 10) + "." +
                std::to_string(version % 10) + "; drawing needs OpenGL 3.3 or OpenGL ES 3.0";
        return false;
    }
    r.ui.Init(r.gles);
    r.programs.Init(r.gles);
    glGenBuffers(1, &r.instanceBuffer);
    r.queue.Init();
    r.ready = true;
    return true;
}

bool GlRenderer::IsReady() const {
    return impl_->ready;
}

void GlRenderer::Shutdown() {
    Impl& r = *impl_;
    if (!r.ready) {
        return;
    }
    r.queue.ClearMeshes();
    glDeleteBuffers(1, &r.instanceBuffer);
    r.instanceBuffer = 0;
    r.instanceCapacity = 0;
    r.programs.Destroy();
    r.ui.Destroy();
    r.ready = false;
}

void GlRenderer::Render(Scene& scene, int width, int height) {
    Impl& r = *impl_;
    r.stats = {};
    if (!r.ready || width <= 0 || height <= 0) {
        return;
    }
    ++r.frame;
    const Camera* camera = Camera::MainOf(scene);
    RenderWorld* world = RenderWorld::Of(scene);
    r.ClearView(camera != nullptr ? camera->backgroundColor : Color::Black(), width, height);
    if (camera == nullptr || world == nullptr) {
        return;
    }
    const glm::mat4 view = camera->GlViewMatrix();
    const glm::mat4 projection =
        camera->GlProjectionMatrix(static_cast<float>(width) / static_cast<float>(height));
    r.Collect(*camera, *world, projection * view, height);
    if (r.queue.Instances().empty()) {
        return;
    }
    r.UploadInstances();
    r.programs.BeginFrame(
        LitFrameOf(RenderSettings::Of(scene), world->MainLight(), view, projection), r.frame);
    r.DrawQueued(view, projection, width, height);
    if (r.frame % 300 == 0) {
        r.queue.ForgetUnusedMeshes(r.frame);
    }
}

void GlRenderer::Prepare(Scene& scene, int width, int height) {
    Impl& r = *impl_;
    r.stats = {};
    const Camera* camera = Camera::MainOf(scene);
    RenderWorld* world = RenderWorld::Of(scene);
    if (!r.ready || width <= 0 || height <= 0 || camera == nullptr || world == nullptr) {
        return;
    }
    ++r.frame;
    const glm::mat4 clip =
        camera->GlProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) *
        camera->GlViewMatrix();
    r.Collect(*camera, *world, clip, height);
}

void GlRenderer::DrawUi(const DrawList2D& list, int width, int height) {
    if (impl_->ready) {
        impl_->stats.drawCalls += impl_->ui.Draw(list, impl_->viewportOrigin, width, height);
    }
}

void GlRenderer::SetViewportOrigin(glm::ivec2 origin) {
    impl_->viewportOrigin = origin;
}

void GlRenderer::Clear(const Color& color) {
    if (!impl_->ready) {
        return;
    }
    glClearColor(color.r, color.g, color.b, color.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

const GlRenderer::Stats& GlRenderer::LastStats() const {
    return impl_->stats;
}

// --- pixels ---

std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    std::vector<uint8_t> pixels;
    if (width <= 0 || height <= 0) {
        return pixels;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    pixels.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * y), row,
                    pixels.begin() + static_cast<std::ptrdiff_t>(row * (height - 1 - y)));
    }
    // A shown frame is opaque whatever alpha the sky and the materials carry (a level's gradient
    // fades alpha towards its end colour), so a screenshot shows what the window shows.
    for (size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;
    }
    return pixels;
}

bool GlRenderer::WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                          int height, std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        error = "no image to write to " + path + " (" + std::to_string(width) + " x " +
                std::to_string(height) + " pixels, " + std::to_string(rgba.size()) + " bytes)";
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        error = "cannot write the image " + path + " (is the folder there and writable?)";
        return false;
    }
    return true;
}

bool GlRenderer::WritePng(const std::string& path, int width, int height,
                          std::string& error) const {
    return WritePng(path, ReadPixels(width, height), width, height, error);
}
