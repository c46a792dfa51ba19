/*
 * Turns a mesh into one interleaved vertex buffer, an index buffer and a vertex array, and hands
 * the same copy back until the mesh's revision or owner changes. Get finds the entry by the mesh's
 * address, then checks the weak pointer, because an address can be used again after a mesh dies. A
 * stale entry goes through Upload, which has Interleave lay out the vertices in shared scratch.
 * ForgetUnused compares with the frame number Get stamps, so both need the same counter.
 */
#include "platform/render/GlMeshCache.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <tuple>

#include <glm/geometric.hpp>

#include "platform/geometry/Mesh.h"

namespace {
// A mesh last asked for in frame 100 is kept through frame 700 and freed by a ForgetUnused at 701
// or later.
constexpr uint64_t kMeshIdleFrames = 600;

// Leaves the names in `gpu` as they were, so the caller must drop the entry straight after.
void Free(GpuMesh& gpu) {
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    glDeleteVertexArrays(1, &gpu.vao);
}

// Whether every triangle's corners share one normal (a mesh without normals counts as flat).
bool HasFlatNormals(const Mesh& mesh) {
    const bool hasNormals = mesh.normals.size() == mesh.positions.size();
    const auto normalAt = [&](size_t i) {
        const unsigned index = mesh.indices[i];
        return index < mesh.normals.size() ? mesh.normals[index] : glm::vec3(0.0f, 1.0f, 0.0f);
    };
    bool flat = true;
    // Compares exactly, so a tiny difference makes the mesh count as smooth. Indices left over
    // after the last whole triangle are not looked at.
    for (size_t i = 0; hasNormals && i + 2 < mesh.indices.size() && flat; i += 3) {
        const glm::vec3 a = normalAt(i);
        flat = a == normalAt(i + 1) && a == normalAt(i + 2);
    }
    return flat;
}
}  // namespace

// Position, flat normal and smoothed normal of each vertex, nine floats in a row. Outlines push
// vertices along the normal averaged over every face meeting at a point, so the pushed-out hull
// of a flat-shaded mesh stays closed at its corners. The vertices are sorted by position (ties by
// index), so each point's normals are summed in index order.
void GlMeshCache::Interleave(const Mesh& mesh) {
    const size_t count = mesh.positions.size();
    const bool hasNormals = mesh.normals.size() == count;
    vertices_.resize(count * 9);
    byPosition_.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const glm::vec3& p = mesh.positions[i];
        const glm::vec3 n = hasNormals ? mesh.normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
        std::copy_n(std::array<float, 6>{p.x, p.y, p.z, n.x, n.y, n.z}.begin(), 6,
                    vertices_.begin() + static_cast<std::ptrdiff_t>(i) * 9);
        byPosition_[i] = i;
    }
    const auto at = [&](uint32_t i) {
        const glm::vec3& p = mesh.positions[i];
        return std::tie(p.x, p.y, p.z);
    };
    // Puts vertices at one point side by side. The tie on index fixes the order of the float sums
    // below, which could otherwise round differently.
    std::sort(byPosition_.begin(), byPosition_.end(),
              [&](uint32_t a, uint32_t b) { return at(a) < at(b) || (!(at(b) < at(a)) && a < b); });
    for (size_t first = 0; first < count;) {
        size_t end = first + 1;
        while (end < count && !(at(byPosition_[first]) < at(byPosition_[end]))) {
            ++end;
        }
        glm::vec3 sum(0.0f);
        for (size_t k = first; hasNormals && k < end; ++k) {
            sum += mesh.normals[byPosition_[k]];
        }
        for (size_t k = first; k < end; ++k) {
            float* vertex = &vertices_[static_cast<size_t>(byPosition_[k]) * 9];
            const glm::vec3 n(vertex[3], vertex[4], vertex[5]);
            // A cube corner with normals along x, y and z sums to (1, 1, 1) and gives about 0.577
            // on each axis. Opposite normals cancel to nothing, which cannot be normalized, so
            // such a vertex keeps its own; so does a mesh without normals, whose sum stays zero.
            const glm::vec3 s = glm::length(sum) > 1e-6f ? glm::normalize(sum) : n;
            std::copy_n(&s.x, 3, vertex + 6);
        }
        first = end;
    }
}

void GlMeshCache::Upload(GpuMesh& gpu, const Mesh& mesh) {
    Interleave(mesh);
    const std::vector<float>& vertices = vertices_;
    // Bound first, since the vertex array records the attribute pointers and the index buffer
    // binding made below.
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
    // Unbound so that a later index buffer binding does not land in this mesh's vertex array.
    glBindVertexArray(0);
}

GpuMesh* GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh, uint64_t frame) {
    // Adds a blank entry on first sight. Entries stay in place when the map grows, so pointers
    // given out earlier hold.
    GpuMesh& gpu = meshes_[mesh.get()];
    gpu.lastUsedFrame = frame;
    // Same owner, compared without locking the weak pointer (this runs for every drawn renderer).
    const bool sameMesh = !gpu.source.owner_before(mesh) && !mesh.owner_before(gpu.source);
    const bool current =
        gpu.vao != 0 && sameMesh && !gpu.source.expired() && gpu.revision == mesh->revision;
    if (current) {
        return &gpu;
    }
    if (!sameMesh) {
        gpu.keptAhead = false;  // another mesh where a gone one was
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

void GlMeshCache::UploadAhead(const std::shared_ptr<const Mesh>& mesh, uint64_t frame) {
    // Set after Get, which clears the flag when the entry belonged to another mesh.
    Get(mesh, frame)->keptAhead = true;
}

void GlMeshCache::ForgetUnused(uint64_t frame) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        GpuMesh& gpu = it->second;
        // The subtraction is unsigned, so `frame` must not be behind the entry's last use.
        const bool idle = !gpu.keptAhead && frame - gpu.lastUsedFrame > kMeshIdleFrames;
        if (gpu.source.expired() || idle) {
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
