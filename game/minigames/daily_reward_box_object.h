#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "game/minigames/daily_reward_records.h"

// A box of the daily-reward board, worn down by the dice that hit it. For now it counts its hits
// and damage levels; its pictures, break effect and the game's reaction to a hit come with the
// daily-reward game.
class DailyRewardBoxObject : public engine::Component {
public:
    std::shared_ptr<const DailyRewardBoxObjectData> objectData;
    int32_t currentDamage = 0;
    int32_t currentHitCount = 0;
    bool destroyed = false;

    // A die hit the box at that point.
    void OnCollide(engine::Vector3 point);
};
