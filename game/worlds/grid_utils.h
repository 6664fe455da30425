#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "game/worlds/world_records.h"

class GridUtils {
public:
    // The name of a placed object, e.g. "BREAKABLE_CRATE_3_7_0": x and z are its own cell, not one
    // it overhangs into.
    static std::string GetObjectId(std::string_view itemType, std::string_view itemSubtype, int32_t x, int32_t z,
                                   int32_t level) {
        std::string id;
        id.reserve(itemType.size() + itemSubtype.size() + 16);
        id.append(itemType).append("_").append(itemSubtype);
        id.append("_").append(std::to_string(x));
        id.append("_").append(std::to_string(z));
        id.append("_").append(std::to_string(level));
        return id;
    }
    static std::string GetObjectId(const Layout& entry, int32_t x, int32_t z) {
        return GetObjectId(entry.itemType, entry.itemSubtype, x, z, entry.level);
    }
};
