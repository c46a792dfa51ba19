// Mesh::FromJson and the "mesh" asset loader.
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/io/AssetLibrary.h"
#include "platform/render/Mesh.h"

namespace {
// Appends to out as it goes, so after a false return out may still hold the entries before the bad
// one. Both uses below give up on the whole mesh in that case.
bool ReadVectors(const nlohmann::json& list, std::vector<glm::vec3>& out) {
    if (!list.is_array()) {
        return false;
    }
    for (const auto& entry : list) {
        if (!entry.is_array() || entry.size() != 3 || !entry[0].is_number() ||
            !entry[1].is_number() || !entry[2].is_number()) {
            return false;
        }
        out.emplace_back(entry[0].get<float>(), entry[1].get<float>(), entry[2].get<float>());
    }
    return true;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::FromJson(const std::string& text, const std::string& origin,
                                     std::string& error) {
    // With exceptions off, a syntax error yields a discarded value, which the next check turns
    // into an error message.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = origin + ": not a JSON object";
        return nullptr;
    }
    // Unknown keys are refused so that a misspelt optional key such as "normal" is reported
    // instead of silently ignored.
    for (const auto& [key, value] : doc.items()) {
        if (key != "positions" && key != "normals" && key != "indices") {
            error =
                origin + ": unknown key \"" + key + "\" (a mesh has positions, normals, indices)";
            return nullptr;
        }
    }
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    if (!doc.contains("positions") || !ReadVectors(doc["positions"], positions)) {
        error = origin + ": \"positions\" must be a list of [x, y, z]";
        return nullptr;
    }
    // Normals may be left out, but when present they must pair one to one with the positions.
    if (doc.contains("normals") &&
        (!ReadVectors(doc["normals"], normals) || normals.size() != positions.size())) {
        error = origin + ": \"normals\" must be a list of [x, y, z], one per position";
        return nullptr;
    }
    // A missing list becomes a JSON null and fails the array check, so the key is required. An
    // empty list passes and gives a mesh without triangles.
    const nlohmann::json& indexList = doc.contains("indices") ? doc["indices"] : nlohmann::json();
    if (!indexList.is_array() || indexList.size() % 3 != 0) {
        error = origin + ": \"indices\" must be a list of whole triangles (three per triangle)";
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    std::vector<unsigned> indices;
    for (const auto& entry : indexList) {
        // Checked before the value is used as a subscript below. With 4 positions, 3 passes, while
        // 4, -1 and 1.5 are refused.
        if (!entry.is_number_unsigned() || entry.get<size_t>() >= positions.size()) {
            error = origin + ": \"indices\" holds " + entry.dump() + ", which is not a position";
            return nullptr;
        }
        indices.push_back(entry.get<unsigned>());
    }
    // Without normals each triangle is added from its three corner positions through AddTriangle;
    // with them the lists are taken over as they stand, keeping shared vertices shared.
    if (normals.empty()) {
        for (size_t i = 0; i < indices.size(); i += 3) {
            mesh->AddTriangle(positions[indices[i]], positions[indices[i + 1]],
                              positions[indices[i + 2]]);
        }
    } else {
        mesh->positions = std::move(positions);
        mesh->normals = std::move(normals);
        mesh->indices = std::move(indices);
    }
    return mesh;
}

std::shared_ptr<void> Mesh::LoadAsset(const std::string& name, std::string& error) {
    // Built-in names come first, so a file of the same name is not reached.
    if (auto primitive = Primitive(name)) {
        return primitive;
    }
    const std::string path = AssetLibrary::PathOf("meshes/" + name + ".json");
    std::ifstream in(path);
    if (!in) {
        error = "mesh \"" + name + "\" is neither a built-in mesh (Box, Sphere, Cylinder, " +
                "Capsule, Plane, Quad, Blade) nor a file " + path;
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), path, error);
}
