#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/vector3.h"
#include "game/worlds/world_records.h"

// Grid cells and positions in the board's space: x grows with the column and the grid is centred on
// x = 0; y grows with the level from 0; z runs against the row number (row 0 at the largest z) and
// the grid is centred on z = 0. Offsets move an object from its cell's centre, offsetZ towards
// higher rows. Single precision throughout, so every board places objects bit for bit alike.
class GridUtils {
public:
    // The object's origin in the board's space.
    static engine::Vector3 GetWorldPosFromGridPos(float cellSize, int32_t gridWidth, int32_t gridHeight,
                                                  int32_t cellPosX, int32_t cellPosZ, int32_t cellLevel,
                                                  float offsetX, float offsetY, float offsetZ);

    // The inverse of GetWorldPosFromGridPos. Cells are truncated towards zero, so a position just
    // below a low edge maps to cell 0 with an offset beyond half a cell. Values past the int range
    // (or not a number) are clamped (or 0) rather than left undefined.
    static void GetGridPosFromWorldPos(float cellSize, int32_t gridWidth, int32_t gridHeight, float worldPosX,
                                       float worldPosZ, float worldPosY, int32_t& cellPosX, int32_t& cellPosZ,
                                       int32_t& cellLevel, float& offsetX, float& offsetZ, float& offsetY);

    // The name of a placed object, e.g. "BREAKABLE_CRATE_3_7_0": x and z are its own cell, not one
    // it overhangs into.
    static std::string GetObjectId(std::string_view itemType, std::string_view itemSubtype, int32_t x, int32_t z,
                                   int32_t level);
    static std::string GetObjectId(const Layout& entry, int32_t x, int32_t z) {
        return GetObjectId(entry.itemType, entry.itemSubtype, x, z, entry.level);
    }
};
