/*
 * Builds the set of world maps from the JSON files of a data folder, or makes three small maps
 * when that gives no world for the progress chain. Load passes both kinds through Add, which
 * counts the breakable and unbreakable entries, stores the map under its id and keeps the chain
 * ordered by number. Find then looks up the stored maps.
 */
#include "world_templates.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>

namespace backend {

namespace {

// Gives the number after "world_", or nothing unless the whole rest is an int: "world_12" gives
// 12, while "world_", "world_2b" and a number too large for int give nothing.
std::optional<int> ChainIndex(const std::string& worldId)
{
    constexpr std::string_view prefix = "world_";
    if (worldId.size() <= prefix.size() || worldId.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    int index = 0;
    const char* begin = worldId.data() + prefix.size();
    const char* end = worldId.data() + worldId.size();
    auto [ptr, ec] = std::from_chars(begin, end, index);
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return index;
}

// Walks down through nested arrays of any depth and counts the objects it meets, without looking
// inside them. It adds to the counters, so the caller must start them at zero.
void CountEntries(const nlohmann::json& node, int& breakables, int& unbreakables)
{
    if (node.is_array()) {
        for (const auto& child : node) {
            CountEntries(child, breakables, unbreakables);
        }
        return;
    }
    if (!node.is_object()) {
        return;
    }
    const auto type = node.value("itemType", std::string());
    if (type == "BREAKABLE") {
        ++breakables;
    } else if (type == "UNBREAKABLE") {
        ++unbreakables;
    }
}

nlohmann::json Entry(int level, const char* type, const char* subtype)
{
    return {{"level", level},     {"itemType", type}, {"itemSubtype", subtype}, {"offsetX", 0},
            {"offsetY", 0},       {"offsetZ", 0},     {"rotationX", 0},         {"rotationY", 0},
            {"rotationZ", 0}};
}

} // namespace

// The layout is indexed by row z, column x and level k, each holding a list of entries. For 6, 9,
// 2 the back row gets 3 unbreakables, ground rows 2 to 7 get 18 breakables and level 1 in rows 3
// to 6 gets 12.
nlohmann::json WorldTemplates::GenerateTemplate(const std::string& worldId, int width, int height, int depth)
{
    nlohmann::json layout = nlohmann::json::array();
    for (int z = 0; z < height; ++z) {
        nlohmann::json row = nlohmann::json::array();
        for (int x = 0; x < width; ++x) {
            nlohmann::json cell = nlohmann::json::array();
            for (int k = 0; k < depth; ++k) {
                nlohmann::json entries = nlohmann::json::array();
                // A checkerboard of breakables on the ground, unbreakables on the back row,
                // and a second level of breakables in the middle rows.
                if (k == 0 && z == height - 1 && x % 2 == 0) {
                    entries.push_back(Entry(k, "UNBREAKABLE", "ANY"));
                } else if (k == 0 && z >= 2 && (x + z) % 2 == 0) {
                    entries.push_back(Entry(k, "BREAKABLE", "ANY"));
                } else if (k == 1 && z >= 3 && z <= height - 3 && (x + z) % 2 == 0) {
                    entries.push_back(Entry(k, "BREAKABLE", "ANY"));
                }
                // Empty lists are added too, so that the position in the cell stays the level.
                cell.push_back(std::move(entries));
            }
            row.push_back(std::move(cell));
        }
        layout.push_back(std::move(row));
    }
    return {{"version", 2.0},
            {"metadata",
             {{"worldId", worldId},
              {"cellSize", 1},
              {"width", width},
              {"height", height},
              {"depth", depth},
              {"itemTypes", {"EMPTY", "STATIC", "BREAKABLE", "UNBREAKABLE", "CROWN"}}}},
            {"layout", std::move(layout)}};
}

// Counts the entries before the layout is moved away. Adding a known id replaces its map but does
// not list it twice in the chain; an id without a number is stored and left out of the chain.
void WorldTemplates::Add(const std::string& worldId, nlohmann::json layoutInfo)
{
    WorldTemplateInfo info;
    if (layoutInfo.contains("layout")) {
        CountEntries(layoutInfo["layout"], info.breakables, info.unbreakables);
    }
    info.layoutInfo = std::move(layoutInfo);
    templates_[worldId] = std::move(info);
    if (ChainIndex(worldId) && std::find(chain_.begin(), chain_.end(), worldId) == chain_.end()) {
        chain_.push_back(worldId);
        // Sorting by number puts world_10 after world_2, which text order would not. Only ids that
        // have a number get into the chain, so the dereference holds.
        std::sort(chain_.begin(), chain_.end(),
                  [](const std::string& a, const std::string& b) { return *ChainIndex(a) < *ChainIndex(b); });
    }
}

WorldTemplates WorldTemplates::Load(const std::string& dataDir)
{
    namespace fs = std::filesystem;
    WorldTemplates result;
    std::error_code ec;
    fs::path root(dataDir);
    // The folder may be given as the parent of "worlds" or as the one that holds the world folders
    // itself.
    if (fs::is_directory(root / "worlds", ec)) {
        root /= "worlds";
    }
    if (!dataDir.empty() && fs::is_directory(root, ec)) {
        for (const auto& entry : fs::directory_iterator(root, ec)) {
            const fs::path file = entry.path() / "world_template.json";
            if (!entry.is_directory(ec) || !fs::is_regular_file(file, ec)) {
                continue;
            }
            std::ifstream in(file);
            // With exceptions turned off, broken JSON comes back as a discarded value and only
            // that world is skipped.
            auto parsed = nlohmann::json::parse(in, nullptr, false);
            if (parsed.is_discarded() || !parsed.is_object()) {
                continue;
            }
            std::string worldId = entry.path().filename().string();
            if (parsed.contains("metadata") && parsed["metadata"].is_object()) {
                worldId = parsed["metadata"].value("worldId", worldId);
            }
            result.Add(worldId, std::move(parsed));
        }
    }
    // Looks at the chain, not at the stored maps: a folder with only other names still gets the
    // generated worlds beside them.
    if (result.chain_.empty()) {
        result.generated_ = true;
        for (const char* id : {"world_0", "world_1", "world_2"}) {
            result.Add(id, GenerateTemplate(id, 6, 9, 2));
        }
    }
    return result;
}

// The pointer leads into the map, so it is valid only while this object lives; an unknown id gives
// nullptr.
const WorldTemplateInfo* WorldTemplates::Find(const std::string& worldId) const
{
    auto it = templates_.find(worldId);
    return it == templates_.end() ? nullptr : &it->second;
}

} // namespace backend
