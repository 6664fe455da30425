#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ui/error_popup.h"

namespace fs = std::filesystem;

namespace {

std::string TextOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void CollectJsonTerms(const nlohmann::json& value, const std::regex& key, std::set<std::string>& out) {
    if (value.is_string() && std::regex_match(value.get_ref<const std::string&>(), key))
        out.insert(value.get<std::string>());
    if (value.is_structured())
        for (const auto& element : value) CollectJsonTerms(element, key, out);
}

// Every term the client looks up must be in the English table: a whole "TXT_..." literal in the
// code, a "TXT_..." text in the data files, and each key the code builds from a pattern. A pattern
// ("TXT_ERROR_" + kind + "_TITLE") counts once its builder is asked for its keys below; a new
// pattern fails here until it is.
TEST(EnglishTable, HoldsEveryTermTheClientLooksUp) {
    const fs::path root = VARNELS_SOURCE_DIR;
    auto table = nlohmann::json::parse(TextOf(root / "data" / "localization" / "en.json"), nullptr, false);
    ASSERT_TRUE(table.is_object()) << "data/localization/en.json is not a JSON object";

    const std::regex whole(R"re("(TXT_[A-Z0-9_]+)")re");
    const std::regex prefix(R"re("(TXT_[A-Z0-9_]*)"\s*\+)re");
    const std::regex jsonKey("TXT_[A-Z0-9_]+");
    std::map<std::string, std::string> used;      // key -> where it is used
    std::map<std::string, std::string> patterns;  // prefix -> where it is built
    for (const char* top : {"game", "app", "data"})
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file()) continue;
            const auto& path = entry.path();
            std::string where = fs::relative(path, root).string();
            std::string ext = path.extension().string();
            if (ext == ".json") {
                if (path.parent_path().filename() == "localization") continue;
                auto data = nlohmann::json::parse(TextOf(path), nullptr, false);
                std::set<std::string> terms;
                CollectJsonTerms(data, jsonKey, terms);
                for (const auto& term : terms) used.emplace(term, where);
            } else if (ext == ".cpp" || ext == ".h" || ext == ".inc") {
                std::string text = TextOf(path);
                for (std::sregex_iterator it(text.begin(), text.end(), prefix), end; it != end; ++it)
                    patterns.emplace((*it)[1], where);
                for (std::sregex_iterator it(text.begin(), text.end(), whole), end; it != end; ++it) {
                    std::string key = (*it)[1];
                    auto after = text.find_first_not_of(" \t\r\n", it->position() + it->length());
                    if (after != std::string::npos && text[after] == '+') continue;  // a pattern's prefix
                    used.emplace(key, where);
                }
            }
        }
    ASSERT_FALSE(used.empty()) << "the source scan found nothing";

    // Keys built from patterns, as their builders make them.
    std::vector<std::string> built;
    for (auto type : ErrorPopup::kTypes)
        for (const char* part : {"TITLE", "MESSAGE", "ACTION"}) {
            built.push_back(ErrorPopup::TermKey(type, part));
            used.emplace(built.back(), "ErrorPopup::TermKey");
        }
    for (const auto& [start, where] : patterns) {
        bool covered = false;
        for (const auto& key : built) covered = covered || key.rfind(start, 0) == 0;
        EXPECT_TRUE(covered) << where << " builds term keys from \"" << start
                             << "\": list the keys it builds in this test";
    }

    for (const auto& [key, where] : used) {
        auto it = table.find(key);
        if (it == table.end()) {
            ADD_FAILURE() << key << " (used in " << where << ") is missing from the English table";
            continue;
        }
        EXPECT_TRUE(it->is_string() && !it->get_ref<const std::string&>().empty() && *it != key)
            << key << " needs a text a player can read";
    }
}

}  // namespace
