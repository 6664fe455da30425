#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace engine {

// HTML-style colour text, as the phone engine's ColorUtility reads and writes it.
class ColorUtility {
public:
    // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (hex digits in either case; alpha defaults to
    // opaque), or one of the names red, cyan, blue, darkblue, lightblue, purple, yellow, lime,
    // fuchsia, white, silver, grey, gray, black, orange, brown, maroon, green, olive, navy, teal,
    // aqua, magenta (in any case). Anything else, including surrounding spaces, gives nullopt.
    static std::optional<Color> TryParseHtmlString(std::string_view text);
    // "RRGGBB" / "RRGGBBAA" in upper-case hex, without '#', via Color32 (clamped and rounded).
    static std::string ToHtmlStringRGB(Color color);
    static std::string ToHtmlStringRGBA(Color color);
};

}  // namespace engine
