#pragma once
#include <memory>
#include <string_view>

#include "game/worlds/world_records.h"

// Reads a map template's JSON text. A grid no board could hold is refused here, so its numbers
// never size an allocation or divide anything downstream.
class WorldTemplateReader {
public:
    static constexpr int32_t kMaxGridSize = 64;  // per axis

    // None (with a logged error naming `source`) when the text is not a JSON object or its
    // metadata is invalid. A template without metadata is accepted as it is.
    static std::shared_ptr<WorldTemplate> Parse(std::string_view text, std::string_view source);

    // Width, height and depth in 1..kMaxGridSize and a positive finite cell size.
    static bool IsValidGrid(const Metadata& metadata);

    // A generated layout a board can be built from: a world id, a valid grid, height rows of width
    // columns of depth level lists, and every entry's level inside the grid.
    static bool IsUsableLayout(const WorldTemplate& worldTemplate);
};
