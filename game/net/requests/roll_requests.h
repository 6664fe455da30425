/*
 * Describes the calls that load a world, start and end a dice throw, claim or reset a jackpot, and
 * update or dismiss the free daily rolls. A throw spans two calls: the start reply gives a gameId
 * and the dice, and the end request sends a gameId with the hit counts and gets cost, reward and
 * balance back. The end reply also has room for the next throw's start data and for an attack
 * session. The world and dice calls name their own API versions, while the jackpot and daily-roll
 * calls keep the base's.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/competitions/tournament_records.h"
#include "game/core/end_game_reward.h"
#include "game/gameplay/dice_game_records.h"
#include "game/gameplay/jackpot.h"
#include "game/minigames/atm_attack_records.h"
#include "game/net/game_network_request.h"
#include "game/player/player_records.h"
#include "game/store/ad_records.h"
#include "game/store/free_daily_rolls_data.h"
#include "game/worlds/world_records.h"

// Roll, world, jackpot and daily-roll calls.

// The crown tournaments' state after a throw.
struct CrownTournamentDiceGameEndApiData {
    // The counts and the flag read as 0 and false when the reply leaves them out, while the three
    // optional states below show whether they were sent.
    int32_t crownsHitWon = 0;
    int32_t crownsDoubleWin = 0;
    bool wasCrownDestroyed = false;
    std::optional<CrownTournamentStatusData> basicStatus;
    std::optional<CrownRoyaleStatusData> royaleStatus;
    std::optional<SuperCrownData> superCrown;
    ENGINE_RECORD(CrownTournamentDiceGameEndApiData, crownsHitWon, crownsDoubleWin, wasCrownDestroyed, basicStatus,
                  royaleStatus, superCrown)
};

class WorldMapRequest : public GameNetworkRequest {
public:
    struct ResponseHelper : GameNetworkResponseHelper {
        // Callers must be able to go on without a layout, since a repeated failure is handed to
        // them as well.
        std::optional<WorldTemplate> layoutInfo;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, layoutInfo)
    };
    // Set it before the request is sent: "w7" gives "/worlds/w7", and an unset id leaves
    // "/worlds/". Unlike the jackpot path it comes from the caller, so it need not be the world
    // the player has entered.
    std::string worldId;

    void SetWorldId(const std::string& id) { worldId = id; }
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/worlds/" + worldId; }
    std::string GetApiVersion() const override { return "v2"; }
    // Re-sent once like every call; a template that fails again counts as answered, so the
    // start-up goes on without it.
    bool HandsRepeatedFailureToCaller() const override { return true; }
};

class DiceGameStartRequest : public GameNetworkRequest {
public:
    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        std::optional<std::string> worldId;
        bool onboarding = false;
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, worldId, onboarding)
        GAME_REQUEST_BODY()
    };
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<std::string> uid;
        std::optional<std::string> gameId;
        std::optional<std::string> worldId;
        // Empty when the reply has no dice, so check the size before indexing.
        std::vector<int32_t> diceRoll;
        // Both lists come with the start of the throw; the end reply has the same pair in
        // AwardedBoardReward, but for the objects hit.
        std::optional<std::vector<EndGameReward>> breakableRewards;
        std::optional<std::vector<EndGameReward>> unBreakableRewards;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, uid, gameId, worldId, diceRoll,
                              breakableRewards, unBreakableRewards)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/dicegame/start"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
    // Start and end are versioned apart, v8 here and v9 there, so changing one leaves the other as
    // it is.
    std::string GetApiVersion() const override { return "v8"; }
};

class DiceGameEndRequest : public GameNetworkRequest {
public:
    // The rewards of the board objects the finished throw hit.
    struct AwardedBoardReward {
        std::optional<std::vector<EndGameReward>> breakableRewards;
        std::optional<std::vector<EndGameReward>> unBreakableRewards;
        ENGINE_RECORD(AwardedBoardReward, breakableRewards, unBreakableRewards)
    };
    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        std::optional<std::string> worldId;
        std::optional<std::string> gameId;
        std::optional<std::string> previousGameId;
        // On unless the caller clears it. The reply's field of the same name is optional, so be
        // ready for a reply without it either way.
        bool nextDiceGame = true;
        // Starts at 1, the neutral factor, so a caller that leaves it alone sends a plain roll; 0
        // would not be neutral.
        int32_t rollMultiplier = 1;
        // This count, the next one and crownHits start at 0, so a caller that does not fill them
        // reports no hits.
        int32_t breakablesCount = 0;
        int32_t unBreakablesCount = 0;
        bool onboarding = false;
        int32_t crownHits = 0;
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, worldId, gameId, previousGameId,
                              nextDiceGame, rollMultiplier, breakablesCount, unBreakablesCount, onboarding, crownHits)
        GAME_REQUEST_BODY()
    };
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<std::string> uid;
        std::optional<std::string> gameId;
        std::optional<std::string> worldId;
        // A part that was not sent is an empty optional, not a zeroed record. Test each one before
        // use, because dereferencing an empty optional is undefined behaviour.
        std::optional<CostData> cost;
        std::optional<RewardResultData> reward;
        std::optional<Balance> balance;
        std::optional<AwardedBoardReward> awardedBoardReward;
        std::optional<Jackpot> jackpot;
        std::optional<UserProgressData> userProgress;
        std::optional<NextDiceGameStartData> nextDiceGame;
        // The same record as in the revenge reply, so a throw can also lead to an attack session.
        // UpdateATMAttackMinigameRequest takes the id from PlayerManager, not from here.
        std::optional<ATMAttackMinigameSessionData> attackMinigameSession;
        int32_t addPromptUserCounter = 0;
        int64_t breakablesResetTime = 0;  // server seconds
        std::optional<CrownTournamentDiceGameEndApiData> tournament;
        // 0 stands both for no rolls left and for a field the reply left out.
        int32_t remainingRollsToUnlockTourney = 0;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, uid, gameId, worldId, cost, reward, balance,
                              awardedBoardReward, jackpot, userProgress, nextDiceGame, attackMinigameSession,
                              addPromptUserCounter, breakablesResetTime, tournament, remainingRollsToUnlockTourney)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/dicegame/end"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
    std::string GetApiVersion() const override { return "v9"; }
};

// The jackpot calls carry everything in the path (player and entered world, read per transfer)
// and send no body.
class CollectJackpotRequest : public GameNetworkRequest {
public:
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<Jackpot> jackpot;
        std::optional<Balance> balance;
        std::optional<RewardResultData> reward;
        std::optional<UserProgressData> userProgress;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, jackpot, balance, reward, userProgress)
    };
    // Because the world is read again for each transfer, a re-sent claim names another world than
    // the first try if enteredWorldId has changed in between. JackpotResetRequest behaves the same
    // way.
    std::string GetUrl() const override;
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
};

class JackpotResetRequest : public GameNetworkRequest {
public:
    // No balance or reward comes back, so a reset reply can refresh the jackpot but not the
    // player's funds.
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<Jackpot> jackpot;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, jackpot)
    };
    std::string GetUrl() const override;
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
};

// Reply of the two free-daily-roll calls.
struct FreeDailyRollsReply : GameNetworkResponseHelper {
    // Both daily-roll calls use this record, so a change here reaches the update and the dismissal
    // alike.
    std::optional<std::string> uid;
    std::optional<FreeDailyRollsData> freeDailyRolls;
    std::optional<Balance> balance;
    std::optional<RewardResultData> reward;
    ENGINE_RECORD_DERIVED(FreeDailyRollsReply, GameNetworkResponseHelper, uid, freeDailyRolls, balance, reward)
};

class UpdateFreeDailyRollsRequest : public GameNetworkRequest {
public:
    using RequestHelper = PlayerIdRequestHelper;
    using ResponseHelper = FreeDailyRollsReply;
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/freedailyrolls/public/update"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
};

class DismissFreeDailyRollsRequest : public GameNetworkRequest {
public:
    using RequestHelper = PlayerIdRequestHelper;
    using ResponseHelper = FreeDailyRollsReply;
    // Body, reply and method are the same as for the update; the last part of the path alone tells
    // the server which one is meant.
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/freedailyrolls/public/dismiss"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
};
