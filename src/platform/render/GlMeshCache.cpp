#include "platform/render/GlMeshCache.h"

#include <map>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/geometry/Mesh.h"

namespace {
constexpr uint64_t kMeshIdleFrames = 600;

void Free(GpuMesh& gpu) {
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    glDeleteVertexArrays(1, &gpu.vao);
}
}  // namespace

namespace {
// Position, flat normal and smoothed normal of each vertex, nine floats in a row. Outlines push
// vertices along the normal averaged over every face meeting at a point, so the pushed-out hull
// of a flat-shaded mesh stays closed at its corners.
std::vector<float> InterleavedVertices(const Mesh& mesh) {
    using Point = std::tuple<float, float, float>;
    std::map<Point, glm::vec3> smooth;
    const bool hasNormals = mesh.normals.size() == mesh.positions.size();
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        smooth[{p.x, p.y, p.z}] += hasNormals ? mesh.normals[i] : glm::vec3(0.0f);
    }
    std::vector<float> vertices;
    vertices.reserve(mesh.positions.size() * 9);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        const glm::vec3 n = hasNormals ? mesh.normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
        glm::vec3 s = smooth[{p.x, p.y, p.z}];
        s = glm::length(s) > 1e-6f ? glm::normalize(s) : n;
        for (float value : {p.x, p.y, p.z, n.x, n.y, n.z, s.x, s.y, s.z}) {
            vertices.push_back(value);
        }
    }
    return vertices;
}

// Whether every triangle's corners share one normal (a mesh without normals counts as flat).
bool HasFlatNormals(const Mesh& mesh) {
    const bool hasNormals = mesh.normals.size() == mesh.positions.size();
    const auto normalAt = [&](size_t i) {
        const unsigned index = mesh.indices[i];
        return index < mesh.normals.size() ? mesh.normals[index] : glm::vec3(0.0f, 1.0f, 0.0f);
    };
    bool flat = true;
    for (size_t i = 0; hasNormals && i + 2 < mesh.indices.size() && flat; i += 3) {
        const glm::vec3 a = normalAt(i);
        flat = a == normalAt(i + 1) && a == normalAt(i + 2);
    }
    return flat;
}

// Fills the GL buffers of `gpu` with `mesh` and points its vertex array at them.
void Upload(GpuMesh& gpu, const Mesh& mesh) {
    const std::vector<float> vertices = InterleavedVertices(mesh);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 9 * sizeof(float);
    for (GLuint location = 0; location < 3; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(location * 3 * sizeof(float)));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(unsigned)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    gpu.flatNormals = HasFlatNormals(mesh);
    for (GLuint location = 3; location <= 8; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
}
}  // namespace

GpuMesh* GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh, uint64_t frame) {
    GpuMesh& gpu = meshes_[mesh.get()];
    gpu.lastUsedFrame = frame;
    // Same owner, compared without locking the weak pointer (this runs for every drawn renderer).
    const bool sameMesh = !gpu.source.owner_before(mesh) && !mesh.owner_before(gpu.source);
    const bool current =
        gpu.vao != 0 && sameMesh && !gpu.source.expired() && gpu.revision == mesh->revision;
    if (current) {
        return &gpu;
    }
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    gpu.source = mesh;
    gpu.revision = mesh->revision;
    const glm::vec3 low = mesh->BoundsMin();
    const glm::vec3 high = mesh->BoundsMax();
    gpu.boundsCenter = (low + high) * 0.5f;
    gpu.boundsRadius = glm::length(high - low) * 0.5f;
    Upload(gpu, *mesh);
    return &gpu;
}

void GlMeshCache::ForgetUnused(uint64_t frame) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        GpuMesh& gpu = it->second;
        if (gpu.source.expired() || frame - gpu.lastUsedFrame > kMeshIdleFrames) {
            Free(gpu);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::Clear() {
    for (auto& [key, gpu] : meshes_) {
        Free(gpu);
    }
    meshes_.clear();
}
