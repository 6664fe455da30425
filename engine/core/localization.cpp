/*
 * Fills and reads one process-wide table of terms; the setters overwrite existing keys and GetTerm
 * hands back a copy.
 */
#include "engine/core/localization.h"

#include <map>

#include <nlohmann/json.hpp>

namespace engine {
namespace {
// The transparent std::less<> lets GetTerm search with a string_view without building a
// std::string.
std::map<std::string, std::string, std::less<>>& Terms() {
    static std::map<std::string, std::string, std::less<>> terms;
    return terms;
}
}  // namespace

void Localization::Clear() { Terms().clear(); }
void Localization::SetTerm(std::string_view key, std::string_view text) {
    Terms()[std::string(key)] = std::string(text);
}
bool Localization::LoadJson(std::string_view jsonText) {
    // With exceptions off, malformed text gives a discarded value instead of a throw.
    auto parsed = nlohmann::json::parse(jsonText, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return false;
    for (auto& [key, value] : parsed.items()) {
        // Members that are not strings are skipped without failing the load.
        if (value.is_string()) Terms()[key] = value.get<std::string>();
    }
    return true;
}
std::optional<std::string> Localization::GetTerm(std::string_view key) {
    auto it = Terms().find(key);
    if (it == Terms().end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
