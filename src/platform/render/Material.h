#pragma once
// How a surface looks: its colour (the property "_Color"), an optional emission added after
// lighting, whether it ignores light, and whether it is see-through. Shared by every renderer
// that names it; a renderer that changes its colour gets its own copy (MeshRenderer::GetMaterial).
// Loaded from assets/materials/<name>.json:
//   {"color": [r, g, b, a], "emissionColor": [r, g, b, a], "unlit": false, "transparent": false}
// read by the content field reader over Fields(), with the checks and messages of scene files.
// Every key is optional; a "name" must match the file's name; unknown keys are errors.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Color.h"

class FieldVisitor;

struct Material {
    static constexpr const char* kAssetKind = "material";

    std::string name;
    Color color = Color::White();
    // Added to the lit colour; black adds nothing.
    Color emissionColor = Color::Black();
    bool unlit = false;
    // Drawn after every opaque surface, blended by the colour's alpha, without writing depth.
    bool transparent = false;

    void Fields(FieldVisitor& v);

    // Sets a colour property by its shader name: "_Color" or "_EmissionColor". False (and
    // nothing changes) for any other name.
    bool SetColor(std::string_view property, const Color& value);
    // The colour property by name; white for an unknown name.
    Color GetColor(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    // Reads a material file's text. Null, with `error` naming `origin` and the key, when it is
    // not valid.
    static std::shared_ptr<Material> FromJson(const std::string& text, const std::string& origin,
                                              std::string& error);
    // The "material" asset loader: assets/materials/<name>.json.
    static std::shared_ptr<void> LoadAsset(const std::string& name, std::string& error);
};
