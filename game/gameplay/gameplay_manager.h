#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/event.h"
#include "game/core/singleton.h"
#include "game/gameplay/dice_game_records.h"
#include "game/worlds/world_records.h"

// One visit of the player to one world, living in the world's scene. For now it holds what the
// player manager reads of the visit: the world being played and the objects the current roll hit.
// The states, the throw and the board come with the roll loop itself.
class GameplayManager : public Singleton<GameplayManager> {
public:
    // Breakables destroyed in the current roll, in order of destruction; unbreakables hit, in order
    // of their first hit. Both hold exactly one roll.
    std::vector<HitBoardObjectData> destroyedDestroyableDatas;
    std::vector<HitBoardObjectData> hitUndestroyableDatas;

    engine::Event<> OnSetWorldData;

    // The world of this visit; absent until the visit has looked it up.
    const std::optional<WorldData>& worldData() const { return worldData_; }
    void SetData(const WorldData& newWorldData);

    // The counts the end of the dice game reports.
    int32_t GetDestroyedBreakablesCount() const;
    int32_t GetHitUnbreakablesCount() const;

private:
    std::optional<WorldData> worldData_;
};
