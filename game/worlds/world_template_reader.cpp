/*
 * Turns a map template's JSON text into a record and decides which grids and layouts may be used.
 * IsValidGrid is the shared gate: Parse applies it to whatever metadata came along, and
 * IsUsableLayout applies it first, then measures the nested lists against the sizes it approved.
 */
#include "game/worlds/world_template_reader.h"

#include <cmath>
#include <string>

#include "game/core/debug_logs.h"

namespace {
bool InRange(int32_t n) { return n >= 1 && n <= WorldTemplateReader::kMaxGridSize; }
}  // namespace

bool WorldTemplateReader::IsValidGrid(const Metadata& metadata) {
    // An infinite cell size would pass the test for being positive, so finiteness is tested as
    // well.
    return InRange(metadata.width) && InRange(metadata.height) && InRange(metadata.depth) &&
           std::isfinite(metadata.cellSize) && metadata.cellSize > 0.0f;
}

bool WorldTemplateReader::IsUsableLayout(const WorldTemplate& worldTemplate) {
    const Metadata* metadata = worldTemplate.metadata.get();
    if (!metadata || metadata->worldId.empty() || !IsValidGrid(*metadata)) return false;
    const auto& rows = worldTemplate.layout;
    // The grid check above has shown the sizes to be positive, so these casts cannot wrap. Width
    // 3, height 2 and depth 1 need two rows of three columns with one list each; that list may be
    // empty.
    if (rows.size() != static_cast<size_t>(metadata->height)) return false;
    for (const auto& row : rows) {
        if (row.size() != static_cast<size_t>(metadata->width)) return false;
        for (const auto& column : row) {
            if (column.size() != static_cast<size_t>(metadata->depth)) return false;
            for (const auto& entries : column)
                for (const Layout& entry : entries)
                    if (entry.level < 0 || entry.level >= metadata->depth) return false;
        }
    }
    return true;
}

std::shared_ptr<WorldTemplate> WorldTemplateReader::Parse(std::string_view text, std::string_view source) {
    auto parsed = engine::ReadRecord<WorldTemplate>(text);
    if (!parsed) {
        DebugLogs::LogError("World template " + std::string(source) + " is not a JSON object; skipped");
        return nullptr;
    }
    if (parsed->metadata && !IsValidGrid(*parsed->metadata)) {
        DebugLogs::LogError("World template " + std::string(source) + " has an invalid grid; skipped");
        return nullptr;
    }
    return std::make_shared<WorldTemplate>(std::move(*parsed));
}
