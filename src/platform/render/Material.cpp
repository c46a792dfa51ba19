#include "platform/render/Material.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Fields.h"
#include "platform/io/AssetLibrary.h"

namespace {
bool ReadColor(const nlohmann::json& value, Color& out) {
    if (!value.is_array() || value.size() < 3 || value.size() > 4) {
        return false;
    }
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) {
            return false;
        }
        channels[i] = value[i].get<float>();
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}
}  // namespace

void Material::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("color", color);
    v.Field("emissionColor", emissionColor);
    v.Field("unlit", unlit);
    v.Field("transparent", transparent);
}

bool Material::SetColor(std::string_view property, const Color& value) {
    if (property == "_Color") {
        color = value;
        return true;
    }
    if (property == "_EmissionColor") {
        emissionColor = value;
        return true;
    }
    return false;
}

Color Material::GetColor(std::string_view property) const {
    if (property == "_Color") {
        return color;
    }
    if (property == "_EmissionColor") {
        return emissionColor;
    }
    return Color::White();
}

bool Material::HasProperty(std::string_view property) const {
    return property == "_Color" || property == "_EmissionColor";
}

std::shared_ptr<Material> Material::FromJson(const std::string& text, const std::string& origin,
                                             std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = origin + ": not a JSON object";
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    for (const auto& [key, value] : doc.items()) {
        if (key == "color" || key == "emissionColor") {
            Color& target = key == "color" ? material->color : material->emissionColor;
            if (!ReadColor(value, target)) {
                error = origin + ": \"" + key + "\" must be [r, g, b] or [r, g, b, a] in 0..1";
                return nullptr;
            }
        } else if (key == "unlit" || key == "transparent") {
            if (!value.is_boolean()) {
                error = origin + ": \"" + key + "\" must be true or false";
                return nullptr;
            }
            (key == "unlit" ? material->unlit : material->transparent) = value.get<bool>();
        } else {
            error = origin + ": unknown key \"" + key +
                    "\" (a material has color, emissionColor, unlit, transparent)";
            return nullptr;
        }
    }
    return material;
}

std::shared_ptr<void> Material::LoadAsset(const std::string& name, std::string& error) {
    const std::string relative = "materials/" + name + ".json";
    const std::string path = AssetLibrary::PathOf(relative);
    std::ifstream in(path);
    if (!in) {
        error = "material \"" + name + "\": file " + path + " cannot be opened";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto material = FromJson(text.str(), path, error);
    if (material != nullptr) {
        material->name = name;
    }
    return material;
}
