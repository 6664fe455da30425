/*
 * Converts colours between RGB and hue, saturation and value. Both directions split the hue circle
 * into six sectors, multiplying or dividing by six. Alpha is ignored going to HSV and comes back
 * as 1.
 */
#include "engine/math/color.h"

#include <cmath>

namespace engine {

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color c{v, v, v, 1.0f};
    if (s == 0.0f) return hdr ? c : Color{Mathf::Clamp01(v), Mathf::Clamp01(v), Mathf::Clamp01(v), 1.0f};
    if (v == 0.0f) return Black();
    float h6 = Mathf::Repeat(h, 1.0f) * 6.0f;
    // Repeat can return exactly 1 when a tiny negative hue rounds up; the clamp then keeps sector
    // 5 with f = 1, which is red.
    int sector = Mathf::Clamp(static_cast<int>(std::floor(h6)), 0, 5);
    float f = h6 - static_cast<float>(sector);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    // Hue 0.25 with s = v = 1 gives h6 = 1.5, f = 0.5, q = 0.5, so (0.5, 1, 0).
    switch (sector) {
        case 0:
            c = {v, t, p, 1.0f};
            break;
        case 1:
            c = {q, v, p, 1.0f};
            break;
        case 2:
            c = {p, v, t, 1.0f};
            break;
        case 3:
            c = {p, q, v, 1.0f};
            break;
        case 4:
            c = {t, p, v, 1.0f};
            break;
        default:
            c = {v, p, q, 1.0f};
            break;
    }
    if (!hdr) c = {Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), 1.0f};
    return c;
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    // The dominant channel picks the hue sector: red 0, green 1/3, blue 2/3.
    float offset, dominant, one, two;
    // The strict comparisons leave ties to a later branch: yellow (1, 1, 0) takes the red one, hue
    // 1/6.
    if (rgb.b > rgb.g && rgb.b > rgb.r) {
        offset = 4.0f, dominant = rgb.b, one = rgb.r, two = rgb.g;
    } else if (rgb.g > rgb.r) {
        offset = 2.0f, dominant = rgb.g, one = rgb.b, two = rgb.r;
    } else {
        offset = 0.0f, dominant = rgb.r, one = rgb.g, two = rgb.b;
    }
    v = dominant;
    if (v == 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    float diff = v - Mathf::Min(one, two);
    if (diff == 0.0f) {
        s = 0.0f;
        h = 0.0f;
        return;
    }
    s = diff / v;
    h = (offset + (one - two) / diff) / 6.0f;
    // Magenta (1, 0, 1) arrives as -1/6 and becomes 5/6.
    if (h < 0.0f) h += 1.0f;
    if (h >= 1.0f) h -= 1.0f;
}

}  // namespace engine
