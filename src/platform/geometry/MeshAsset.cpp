// Mesh::FromJson and the "mesh" asset loader.
#include "platform/core/FieldVisitor.h"
#include "platform/core/Fields.h"
#include "platform/geometry/Mesh.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/FieldJsonReader.h"
#include "platform/io/JsonText.h"

namespace {

// A mesh file as written, read by the content field reader; FromJson checks it fits together.
struct MeshFile {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    // Signed, unlike Mesh::indices, so that a negative number is still negative when FromJson
    // checks the range, instead of wrapping to a large unsigned one.
    std::vector<int> indices;
    void Fields(FieldVisitor& v) {
        v.Field("positions", positions);
        v.Field("normals", normals);
        v.Field("indices", indices);
    }
};

}  // namespace

// Checks run in order and the first failure returns null; the mesh is only built once all of them
// have passed, so a half-filled one never gets out.
std::shared_ptr<Mesh> Mesh::FromJson(const std::string& text, const std::string& origin,
                                     std::string& error) {
    Json doc;
    if (!JsonText::Parse(text, origin, doc, error)) {
        return nullptr;
    }
    if (!doc.is_object()) {
        error = origin +
                ": a mesh is an object {\"positions\": [...], \"indices\": [...]}, found " +
                JsonText::Describe(doc);
        return nullptr;
    }
    MeshFile file;
    std::string problem;
    if (!FieldJsonReader::Apply([&](FieldVisitor& v) { file.Fields(v); }, doc, {}, nullptr,
                                problem)) {
        error = origin + ": " + problem;
        return nullptr;
    }
    // Asked of the document, because an absent key and an empty list both leave the vector empty.
    if (!doc.contains("positions")) {
        error = origin + ": field \"positions\": missing (a list of [x, y, z])";
        return nullptr;
    }
    if (doc.contains("normals") && file.normals.size() != file.positions.size()) {
        error = origin + ": field \"normals\": expected one per position (" +
                std::to_string(file.positions.size()) + "), found " +
                std::to_string(file.normals.size());
        return nullptr;
    }
    // Seven indices leave 7 % 3 = 1 and are refused; an empty list passes here and is caught by
    // the next check.
    if (!doc.contains("indices") || file.indices.size() % 3 != 0) {
        error =
            origin + ": field \"indices\": expected a list of whole triangles (three per triangle)";
        return nullptr;
    }
    // Nothing draws, collides or breaks apart without a triangle.
    if (file.indices.empty()) {
        error =
            origin + ": field \"indices\": the mesh has no triangle (a mesh needs at least one)";
        return nullptr;
    }
    std::vector<unsigned> indices;
    indices.reserve(file.indices.size());
    for (size_t i = 0; i < file.indices.size(); ++i) {
        const int index = file.indices[i];
        // With 4 positions the indices 0 to 3 pass and 4 is refused. The sign is tested first,
        // since the cast would turn -1 into a huge number.
        if (index < 0 || static_cast<size_t>(index) >= file.positions.size()) {
            error = origin + ": field \"indices[" + std::to_string(i) +
                    "]\": " + std::to_string(index) + " is not a position (0 to " +
                    std::to_string(static_cast<long>(file.positions.size()) - 1) + ")";
            return nullptr;
        }
        indices.push_back(static_cast<unsigned>(index));
    }
    auto mesh = std::make_shared<Mesh>();
    // Empty means the key was absent: an empty list would have to match zero positions, and then
    // no index could have passed.
    if (file.normals.empty()) {
        // Each triangle gets its own three vertices, so a square of 4 positions and 6 indices ends
        // up with 6 positions, numbered differently from the file.
        for (size_t i = 0; i < indices.size(); i += 3) {
            mesh->AddTriangle(file.positions[indices[i]], file.positions[indices[i + 1]],
                              file.positions[indices[i + 2]]);
        }
    } else {
        // Given normals are kept as written, neither recomputed nor scaled to unit length, and
        // vertices stay shared between triangles.
        mesh->positions = std::move(file.positions);
        mesh->normals = std::move(file.normals);
        mesh->indices = std::move(indices);
    }
    return mesh;
}

// Built-in names win, so a file called Box.json is never read. The void pointer must hold a Mesh,
// because AssetLibrary::Load casts it back without a check.
std::shared_ptr<void> Mesh::LoadAsset(const std::string& name, std::string& error) {
    if (auto primitive = Primitive(name)) {
        return primitive;
    }
    const std::string path = AssetLibrary::PathOf("meshes/" + name + ".json");
    std::string text;
    if (!JsonText::ReadFile(path, text, error)) {
        // The right side is put together before the assignment, so the reason ReadFile left in
        // `error` survives inside the brackets.
        error = "mesh \"" + name + "\" is neither a built-in mesh (Box, Sphere, Cylinder, " +
                "Capsule, Plane, Quad, Blade) nor a file " + path + " (" + error + ")";
        return nullptr;
    }
    return FromJson(text, path, error);
}
