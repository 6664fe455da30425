#pragma once
#include <cstdint>

#include "engine/math/mathf.h"
#include "engine/math/vector4.h"

namespace engine {

struct Color32;

// A linear RGBA colour with float components, normally in [0, 1]. A default-constructed Color is
// transparent black, (0, 0, 0, 0). == is approximate, like Vector4's.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr explicit Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    // Each byte / 255; implicit, as in the phone engine (the conversion is lossless).
    constexpr Color(Color32 c);
    constexpr explicit operator Vector4() const { return {r, g, b, a}; }

    // The phone engine's named colours (yellow is its slightly warm (1, 0.92, 0.016)).
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color Grey() { return Gray(); }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    friend constexpr Color operator+(Color x, Color y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(Color x, Color y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Component-wise (tinting).
    friend constexpr Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(Color x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    friend constexpr Color operator*(float d, Color x) { return x * d; }
    friend constexpr Color operator/(Color x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
    friend constexpr bool operator==(Color x, Color y) { return Vector4(x) == Vector4(y); }

    static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    static constexpr Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }

    // Perceived brightness (the phone engine's weights 0.299, 0.587, 0.114).
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float MaxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
    // The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // Opaque colour from hue, saturation and value, each in [0, 1] (hue wraps round). With
    // hdr false the result is clamped to [0, 1]; with true a value above 1 carries through.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);
    // Hue, saturation and value of a colour (alpha ignored); hue in [0, 1), 0 for greys.
    static void RGBToHSV(Color rgb, float& h, float& s, float& v);
};

// A colour with one byte per component. Converting from Color clamps to [0, 1], scales by 255 and
// rounds halves to even, as the phone engine does. == is exact.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    // Implicit, as in the phone engine.
    constexpr Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    friend constexpr bool operator==(Color32, Color32) = default;

    static constexpr Color32 Lerp(Color32 x, Color32 y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
    static constexpr Color32 LerpUnclamped(Color32 x, Color32 y, float t) {
        return {Mix(x.r, y.r, t), Mix(x.g, y.g, t), Mix(x.b, y.b, t), Mix(x.a, y.a, t)};
    }

private:
    // round(clamp01(c) * 255), halves to even; NaN gives 0.
    static constexpr uint8_t ToByte(float c) {
        float v = Mathf::Clamp01(c) * 255.0f;
        if (!(v >= 0.0f)) return 0;
        int whole = static_cast<int>(v);
        float frac = v - static_cast<float>(whole);
        if (frac > 0.5f || (frac == 0.5f && (whole & 1) != 0)) ++whole;
        return static_cast<uint8_t>(whole);
    }
    static constexpr uint8_t Mix(uint8_t x, uint8_t y, float t) {
        float v = Mathf::Clamp(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t,
                               0.0f, 255.0f);
        return static_cast<uint8_t>(v);
    }
};

constexpr Color::Color(Color32 c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

}  // namespace engine
