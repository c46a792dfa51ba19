/*
 * A plain value type that carries its channels to and from glm::vec4 in the same order and never
 * clamps them, so values outside 0..1 pass through unchanged.
 */
#pragma once
// A colour as four floats red, green, blue, alpha in 0..1.
#include <glm/vec4.hpp>

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
    // Component-wise linear blend, t in 0..1.
    static Color Lerp(const Color& from, const Color& to, float t) {
        // t is not clamped: from 0.2 to 0.6, t = 0.5 gives 0.4 and t = 1.5 overshoots to 0.8.
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }
    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};
