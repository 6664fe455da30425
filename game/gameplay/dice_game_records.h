#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/record.h"
#include "engine/math/vector3.h"
#include "game/core/end_game_reward.h"
#include "game/core/global_enums.h"
#include "game/store/ad_records.h"

// The server's dice games as the roll loop carries them. The server picks the dice and the
// ordered rewards before the throw; the client throws, reports the hits and shows the answer.

// The game being thrown.
struct DiceGameStartData {
    std::vector<int32_t> diceRolls;  // one value (1 to 6) per die, in die order
    std::string gameId;
    std::optional<std::vector<EndGameReward>> breakableRewards;  // in the order hits claim them
    std::optional<std::vector<EndGameReward>> unBreakableRewards;
    ENGINE_RECORD(DiceGameStartData, diceRolls, gameId, breakableRewards, unBreakableRewards)
};

// The next game, prefetched with the end reply; without a gameId the next roll asks the server.
struct NextDiceGameStartData {
    std::optional<std::string> uid;
    std::optional<std::string> gameId;
    std::optional<std::string> worldId;
    std::vector<int32_t> diceRoll;
    std::optional<std::vector<EndGameReward>> breakableRewards;
    std::optional<std::vector<EndGameReward>> unBreakableRewards;
    int32_t code = 0;
    ENGINE_RECORD(NextDiceGameStartData, uid, gameId, worldId, diceRoll, breakableRewards, unBreakableRewards, code)
};

// What the last end reply awarded, for the screens. Filled field by field from the reply; the
// crown fields change only when the reply has its tournament part.
struct DiceGameEndData {
    std::optional<RewardResultData> reward;
    std::optional<CostData> cost;
    bool hasUnlockedNextWorld = false;
    std::optional<std::vector<EndGameReward>> awardedBreakableRewards;
    std::optional<std::vector<EndGameReward>> awardedUnBreakableRewards;
    int32_t crownsWonHit = 0;
    int32_t crownsWonDouble = 0;
    bool hasDestroyedSuperCrown = false;
    ENGINE_RECORD(DiceGameEndData, reward, cost, hasUnlockedNextWorld, awardedBreakableRewards,
                  awardedUnBreakableRewards, crownsWonHit, crownsWonDouble, hasDestroyedSuperCrown)
};

// States before the roll that led to a minigame, compared by the first visit after it.
// Memory only: never written or sent.
struct DiceGameSessionData {
    GlobalEnums::WorldStatus nextWorldPrevStatus = GlobalEnums::WorldStatus::Locked;
    GlobalEnums::MembershipCardHolderStatus mchPrevStatus = GlobalEnums::MembershipCardHolderStatus::LOCKED;
    bool mchPrevCardComplete = false;
    int64_t prevJackpotEndTime = 0;  // server seconds
};

// One board object listed by the current roll.
struct HitBoardObjectData {
    std::string objectId;
    engine::Vector3 pos;  // world position when listed
};
