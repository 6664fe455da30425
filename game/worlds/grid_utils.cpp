/*
 * Converts between grid cells and world positions, with the grid centred on the world origin in x
 * and z, and builds object ids from type and cell. The two conversions mirror each other: what the
 * cell index does not cover goes into the offsets.
 */
#include "game/worlds/grid_utils.h"

#include <cmath>
#include <limits>

namespace {

// Truncation towards zero that stays defined for every float; symmetric so that negating the
// result cannot overflow.
int32_t Truncate(float value) {
    // A double holds this limit exactly, while a float would round it up to 2147483648 and let an
    // overflowing value through.
    constexpr double kLimit = std::numeric_limits<int32_t>::max();
    if (std::isnan(value)) return 0;
    double t = std::trunc(static_cast<double>(value));
    if (t > kLimit) return std::numeric_limits<int32_t>::max();
    if (t < -kLimit) return -std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(t);
}

}  // namespace

engine::Vector3 GridUtils::GetWorldPosFromGridPos(float cellSize, int32_t gridWidth, int32_t gridHeight,
                                                  int32_t cellPosX, int32_t cellPosZ, int32_t cellLevel,
                                                  float offsetX, float offsetY, float offsetZ) {
    const float h = cellSize / 2.0f;
    // Cell centres lie half a cell in: with cell size 2 and width 4, cell 0 is at 1 - 4 = -3 and
    // cell 3 at 3.
    const float x = h + static_cast<float>(cellPosX) * cellSize + offsetX - static_cast<float>(gridWidth) * cellSize / 2.0f;
    const float y = h + static_cast<float>(cellLevel) * cellSize + offsetY;
    // Rows run against world z, so with the same sizes row 0 is at +3.
    const float z =
        -(h + static_cast<float>(cellPosZ) * cellSize + offsetZ - static_cast<float>(gridHeight) * cellSize / 2.0f);
    return {x, y, z};
}

// World position and offsets are taken in the order x, z, y here, unlike x, y, z in
// GetWorldPosFromGridPos; swapped arguments would still compile.
void GridUtils::GetGridPosFromWorldPos(float cellSize, int32_t gridWidth, int32_t gridHeight, float worldPosX,
                                       float worldPosZ, float worldPosY, int32_t& cellPosX, int32_t& cellPosZ,
                                       int32_t& cellLevel, float& offsetX, float& offsetZ, float& offsetY) {
    const float h = cellSize / 2.0f;
    const float x = worldPosX + static_cast<float>(gridWidth) * cellSize / 2.0f;
    const float z = worldPosZ - static_cast<float>(gridHeight) * cellSize / 2.0f;
    cellPosX = Truncate(x / cellSize);
    // The offset is measured from the cell's centre. With cell size 2 and width 4, world x -0.5
    // gives x = 3.5, cell 1 and offset 0.5.
    offsetX = x - (h + static_cast<float>(cellPosX) * cellSize);
    cellPosZ = -Truncate(z / cellSize);
    offsetZ = -z - (h + static_cast<float>(cellPosZ) * cellSize);
    cellLevel = Truncate(worldPosY / cellSize);
    offsetY = worldPosY - (h + static_cast<float>(cellLevel) * cellSize);
}

std::string GridUtils::GetObjectId(std::string_view itemType, std::string_view itemSubtype, int32_t x, int32_t z,
                                   int32_t level) {
    std::string id;
    id.reserve(itemType.size() + itemSubtype.size() + 16);
    id.append(itemType).append("_").append(itemSubtype);
    id.append("_").append(std::to_string(x));
    id.append("_").append(std::to_string(z));
    id.append("_").append(std::to_string(level));
    return id;
}
