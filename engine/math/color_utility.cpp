/*
 * Reads and writes colours as HTML-style text. Parsing branches on a leading '#': hex digits go to
 * ParseHex, other text is looked up in the name table, and both routes build a Color32 before
 * returning a Color. Writing goes the other way, through Color32 to two hex digits per channel.
 */
#include "engine/math/color_utility.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

// The table gives three bytes per colour, so Color32's default alpha of 255 makes the names
// opaque.
struct NamedColor {
    std::string_view name;
    Color32 value;
};

// The phone engine's HTML colour names (note green is #008000 and lime #00FF00, as in HTML).
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"red", {0xFF, 0x00, 0x00}},      {"cyan", {0x00, 0xFF, 0xFF}},      {"blue", {0x00, 0x00, 0xFF}},
    {"darkblue", {0x00, 0x00, 0xA0}}, {"lightblue", {0xAD, 0xD8, 0xE6}}, {"purple", {0x80, 0x00, 0x80}},
    {"yellow", {0xFF, 0xFF, 0x00}},   {"lime", {0x00, 0xFF, 0x00}},      {"fuchsia", {0xFF, 0x00, 0xFF}},
    {"white", {0xFF, 0xFF, 0xFF}},    {"silver", {0xC0, 0xC0, 0xC0}},    {"grey", {0x80, 0x80, 0x80}},
    {"gray", {0x80, 0x80, 0x80}},     {"black", {0x00, 0x00, 0x00}},     {"orange", {0xFF, 0xA5, 0x00}},
    {"brown", {0xA5, 0x2A, 0x2A}},    {"maroon", {0x80, 0x00, 0x00}},    {"green", {0x00, 0x80, 0x00}},
    {"olive", {0x80, 0x80, 0x00}},    {"navy", {0x00, 0x00, 0x80}},      {"teal", {0x00, 0x80, 0x80}},
    {"aqua", {0x00, 0xFF, 0xFF}},     {"magenta", {0xFF, 0x00, 0xFF}},
}};

// Returns -1 for a non-hex character, which ParseHex relies on to reject the text.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char ToLowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length test comes first so that the loop can index both views, and a mere prefix of a name
// does not match.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
    }
    return true;
}

std::optional<Color> ParseHex(std::string_view digits) {
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    std::array<int, 8> d{};
    for (size_t i = 0; i < n; ++i) {
        d[i] = HexValue(digits[i]);
        if (d[i] < 0) return std::nullopt;
    }
    // Alpha starts at 255 and is overwritten only when the text has 4 or 8 digits.
    std::array<uint8_t, 4> channels{0, 0, 0, 255};
    const bool shortForm = n <= 4;
    const size_t count = shortForm ? n : n / 2;
    for (size_t c = 0; c < count; ++c) {
        // Multiplying by 17 doubles a short digit: A is 10, giving 170, or AA. Long form joins
        // pairs: A5 is 10 * 16 + 5 = 165.
        int value = shortForm ? d[c] * 17 : d[2 * c] * 16 + d[2 * c + 1];
        channels[c] = static_cast<uint8_t>(value);
    }
    return Color(Color32{channels[0], channels[1], channels[2], channels[3]});
}

void AppendHexByte(std::string& out, uint8_t value) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out.push_back(kDigits[value >> 4]);
    out.push_back(kDigits[value & 0x0F]);
}

}  // namespace

std::optional<Color> ColorUtility::TryParseHtmlString(std::string_view text) {
    // front() needs a non-empty view, so this check must stay ahead of it.
    if (text.empty()) return std::nullopt;
    if (text.front() == '#') return ParseHex(text.substr(1));
    for (const NamedColor& named : kNamedColors) {
        if (EqualsIgnoreCase(text, named.name)) return Color(named.value);
    }
    return std::nullopt;
}

std::string ColorUtility::ToHtmlStringRGB(Color color) {
    // The conversion clamps and rounds: (1, 0.5, 0) becomes bytes 255, 128, 0 and prints as
    // FF8000.
    Color32 c = color;
    std::string out;
    out.reserve(6);
    AppendHexByte(out, c.r);
    AppendHexByte(out, c.g);
    AppendHexByte(out, c.b);
    return out;
}

std::string ColorUtility::ToHtmlStringRGBA(Color color) {
    Color32 c = color;
    std::string out = ToHtmlStringRGB(color);
    AppendHexByte(out, c.a);
    return out;
}

}  // namespace engine
