/*
 * Describes a surface's fields, gives access to its two colours by property name, and loads it
 * from JSON. LoadAsset reads the file and hands the text to FromJson, which fills a new material
 * through Fields; LoadAsset then settles the name. A failure at any of these steps returns null
 * with a message in error.
 */
#include "platform/render/Material.h"

#include "platform/core/Fields.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/FieldJsonReader.h"
#include "platform/io/JsonText.h"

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
    // White may also be a real value, so only HasProperty tells an unknown name apart.
    return Color::White();
}

bool Material::HasProperty(std::string_view property) const {
    return property == "_Color" || property == "_EmissionColor";
}

std::shared_ptr<Material> Material::FromJson(const std::string& text, const std::string& origin,
                                             std::string& error) {
    Json doc;
    if (!JsonText::Parse(text, origin, doc, error)) {
        return nullptr;
    }
    if (!doc.is_object()) {
        error = origin + ": a material is an object {\"color\": [r, g, b, a], ...}, found " +
                JsonText::Describe(doc);
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    // The reader's message is caught separately so that the origin can be put in front of it.
    std::string problem;
    if (!FieldJsonReader::Apply([&](FieldVisitor& v) { material->Fields(v); }, doc, {}, nullptr,
                                problem)) {
        error = origin + ": " + problem;
        return nullptr;
    }
    return material;
}

std::shared_ptr<void> Material::LoadAsset(const std::string& name, std::string& error) {
    const std::string path = AssetLibrary::PathOf("materials/" + name + ".json");
    std::string text;
    if (!JsonText::ReadFile(path, text, error)) {
        error = "material \"" + name + "\": " + error;
        return nullptr;
    }
    // FromJson has already put the path into its message, so a failure passes on unchanged.
    auto material = FromJson(text, path, error);
    if (material == nullptr) {
        return nullptr;
    }
    // An empty name means the file need not repeat it; a different one is refused.
    if (!material->name.empty() && material->name != name) {
        error = path + ": field \"name\": " + JsonText::Quote(material->name) +
                " differs from the file's name; write \"" + name + "\" or rename the file";
        return nullptr;
    }
    // Set after the check, so a loaded material carries its asset name even when the file has
    // none.
    material->name = name;
    return material;
}
