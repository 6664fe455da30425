#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Localised terms by key. A missing term (none) is told apart from an empty one ("").
class Localization {
public:
    static void Clear();
    static void SetTerm(std::string_view key, std::string_view text);
    // Adds every string member of a JSON object; false when the text is not such an object.
    static bool LoadJson(std::string_view jsonText);
    static std::optional<std::string> GetTerm(std::string_view key);
};

}  // namespace engine
