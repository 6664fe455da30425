// The player manager's side of every throw: the dice game start (or the prefetched successor), the
// end report with its ordered answer, the world progress queries and the jackpot.
#include <algorithm>
#include <set>

#include "game/core/debug_logs.h"
#include "game/core/server_time.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/net/game_network_manager.h"
#include "game/net/requests/roll_requests.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/error_popup.h"
#include "game/worlds/worlds_manager.h"

namespace {

// Without an onboarding manager this is false, so the code that depends on normal play is left
// out.
bool NormalBehaviour() {
    auto* onboarding = OnboardingManager::Instance();
    return onboarding && onboarding->IsNormalBehaviour();
}

// Asked separately from NormalBehaviour: this one decides whether a board reset is announced after
// a throw.
bool OnboardingDone() {
    auto* onboarding = OnboardingManager::Instance();
    return onboarding && onboarding->IsOnboardingDone();
}

// The rewards of one awarded list that are worth an analytics event.
void TrackAwardedRewards(PlayerManager& player, const std::optional<std::vector<EndGameReward>>& rewards,
                         const char* eventName, const std::string& source) {
    if (!rewards) return;
    for (const auto& reward : *rewards) {
        // A missing type is treated like an empty one and skipped, as is a no-win. An amount of 0
        // is still tracked.
        const std::string type = reward.type.value_or("");
        if (type.empty() || type == "NO_WIN") continue;
        player.TrackEvent(eventName, PropertyTable{{"Source", source},
                                                   {"Type", player.GetTypeFriendlyName(type)},
                                                   {"Amount", std::to_string(reward.amount)}});
    }
}

// The server reports that the world's tokens opened the next world: the cached statuses say so at
// once, as the next game data will (the world completed, the next one unlocked), so the carousel and
// the world's rewards do not wait for another launch.
void ApplyWorldUnlock(PlayerData& data, const std::string& worldId) {
    // Gives a pointer into the cached list, so changes through it reach the player data directly.
    // The list must not grow or shrink while one is held.
    auto find = [&data](const std::string& id) -> PlayerWorldProgressData* {
        for (auto& world : data.worldDefinitionDTOs)
            if (world.worldId == id) return &world;
        return nullptr;
    };
    PlayerWorldProgressData* world = find(worldId);
    // An unknown world changes nothing, so callers may pass an id that was not checked.
    if (!world) return;
    world->worldStatus = GlobalEnums::WorldStatus::Completed;
    // Only a locked next world is opened. One that is coming soon or already completed keeps its
    // status, and a chain without a next world simply stops here.
    if (PlayerWorldProgressData* next = find(world->nextWorldId);
        next && next->worldStatus == GlobalEnums::WorldStatus::Locked)
        next->worldStatus = GlobalEnums::WorldStatus::Unlocked;
}

}  // namespace

// Common end of the handlers whose answer could not be read: a log line, the request handed to
// HoldForPlayer and the error popup. The handlers return through it before storing anything or
// raising their complete event.
void PlayerManager::FailEmptyAnswer(const RequestPtr& request) {
    // Without a request there is no address to log and nothing to hold, so no popup appears
    // either.
    if (!request) return;
    DebugLogs::LogWarning("Empty answer: " + request->GetUrl());
    if (auto* player = Instance()) player->HoldForPlayer(request);
    ErrorPopup::ShowError(ErrorType::ServerError);
}

// The pointer leads into playerData and is null for an unknown world. It must not be kept beyond a
// change of the world list.
PlayerWorldProgressData* PlayerManager::FindWorldProgressRecord(const std::string& worldId) {
    for (auto& world : playerData.worldDefinitionDTOs)
        if (world.worldId == worldId) return &world;
    return nullptr;
}

// Casting const away is harmless here because the search changes nothing and the result is const
// again.
const PlayerWorldProgressData* PlayerManager::FindWorldProgressRecord(const std::string& worldId) const {
    return const_cast<PlayerManager*>(this)->FindWorldProgressRecord(worldId);
}

// ------------------------------------------------------------------ dice game start

void PlayerManager::DiceGameStart() {
    // Cleared before either path, so the flags and the crown hits of the last throw do not leak
    // into the new one.
    boardReset = boardResetWithBreakablesCleared = false;
    crownHits = 0;
    // In normal play the last end answer may already have brought the next game. It is used only
    // with a game id, since an empty one marks a successor that was spent or never sent.
    if (NormalBehaviour() && nextDiceGameStartData && nextDiceGameStartData->gameId &&
        !nextDiceGameStartData->gameId->empty()) {
        DiceGameStartData game;
        game.gameId = *nextDiceGameStartData->gameId;
        game.diceRolls = nextDiceGameStartData->diceRoll;
        game.breakableRewards = nextDiceGameStartData->breakableRewards;
        game.unBreakableRewards = nextDiceGameStartData->unBreakableRewards;
        diceGameStartData = std::move(game);
        // A successor is thrown once: without a new one the next start asks the server.
        nextDiceGameStartData = NextDiceGameStartData{};
        // With a successor the start event is raised inside this call, before DiceGameStart
        // returns. On the server path it comes later, from the answer.
        DiceGameProgressStart();
        return;
    }
    if (auto* network = GameNetworkManager::Instance())
        network->DiceGameStart([this](const RequestPtr& r) { OnDiceGameStartRetrieved(r); }, nullptr);
}

// Fills the same record as the successor path does, so the rest of the throw need not know where
// the game came from.
void PlayerManager::OnDiceGameStartRetrieved(const RequestPtr& request) {
    auto* call = dynamic_cast<DiceGameStartRequest*>(request.get());
    if (!call) return;
    auto reply = call->ReadResponse<DiceGameStartRequest::ResponseHelper>();
    if (!reply) return FailEmptyAnswer(request);
    DiceGameStartData game;
    // A missing id is stored as an empty text; the game still starts.
    game.gameId = reply->gameId.value_or("");
    game.diceRolls = reply->diceRoll;
    game.breakableRewards = reply->breakableRewards;
    game.unBreakableRewards = reply->unBreakableRewards;
    diceGameStartData = std::move(game);
    DiceGameProgressStart();
}

// Both start paths meet here. The progress record is replaced before the event, so listeners begin
// with an empty one.
void PlayerManager::DiceGameProgressStart() {
    diceGameProgressStartData = DiceGameProgressStartData{};
    OnDiceRollStartComplete.Raise();
}

// ------------------------------------------------------------------ dice game end

void PlayerManager::DiceGameEnd(const std::string& worldId, int32_t breakablesCount,
                                int32_t unBreakablesCount) {
    if (NormalBehaviour() && diceGameStartData) {
        // Tracks a double, such as 4 and 4, before the report goes out; the analytics event does
        // not wait for the server's answer.
        const auto& dice = diceGameStartData->diceRolls;
        // Fewer than two dice would make the comparison below read past the end of the list.
        if (dice.size() < 2)
            DebugLogs::LogWarning("Dice game without two dice: no double to track");
        else if (dice[0] == dice[1])
            TrackEvent("Rolled Double", PropertyTable{{"Source", GetWorldFriendlyName(worldId)},
                                                      {"Type", GetDieFriendlyName(dice[0])}});
    }
    if (auto* network = GameNetworkManager::Instance())
        network->DiceGameEnd(
            worldId, breakablesCount, unBreakablesCount, [this](const RequestPtr& r) { OnDiceGameEndRetrieved(r); },
            [this](const RequestPtr& r) { OnDiceGameEndRefused(r); });
}

// The throw is over without an award. The event is separate from the normal end, so whoever waits
// for the throw can go on without expecting rewards.
void PlayerManager::OnDiceGameEndRefused(const RequestPtr& request) {
    DebugLogs::LogWarning("Dice game end refused (" + std::to_string(request ? request->GetResponseCode() : 0) +
                          "): the game is over without an award");
    // No successor came with it: the next roll asks the server for a game.
    nextDiceGameStartData = NextDiceGameStartData{};
    OnDiceRollEndRefused.Raise();
}

// The order of the steps matters. Old values are read before they are overwritten, and the end
// event comes last. The jackpot and cost events are raised on the way, when the tournament data is
// still that of the previous throw.
void PlayerManager::OnDiceGameEndRetrieved(const RequestPtr& request) {
    auto* call = dynamic_cast<DiceGameEndRequest*>(request.get());
    if (!call) return;
    auto reply = call->ReadResponse<DiceGameEndRequest::ResponseHelper>();
    // Nothing has been changed up to here, so an empty answer leaves the previous throw's data
    // whole.
    if (!reply) return FailEmptyAnswer(request);

    // The next end report names this game, however the next one starts.
    if (diceGameStartData) previousGameId = diceGameStartData->gameId;

    // 1. What the throw won, as a whole: nothing of the previous roll survives.
    DiceGameEndData end;
    end.reward = reply->reward;
    end.cost = reply->cost;
    // Without a board reward both lists stay empty, and the awarded sums then give 0.
    if (reply->awardedBoardReward) {
        end.awardedBreakableRewards = reply->awardedBoardReward->breakableRewards;
        end.awardedUnBreakableRewards = reply->awardedBoardReward->unBreakableRewards;
    }
    // The record has to be in place before the tournament step, which writes its crowns into it.
    diceGameEndData = std::move(end);

    // 2. The successor, or none.
    nextDiceGameStartData = reply->nextDiceGame;

    // 3.
    UpdatePlayerInventoryData(reply->balance);

    // 4. The world's progress and jackpot.
    int32_t breakablesLeftBeforeThrow = 0;
    // Stays empty when the answer names no world. The search below then normally finds no record,
    // and the world data is left alone.
    const std::string progressWorldId =
        reply->userProgress ? reply->userProgress->worldId.value_or("") : std::string();
    if (!reply->userProgress) {
        DebugLogs::LogWarning("Dice game end without userProgress: world progress left as it was");
    } else if (auto* world = FindWorldProgressRecord(progressWorldId); !world) {
        DebugLogs::LogWarning("Dice game end for a world without progress: " + progressWorldId);
    } else {
        const auto& progress = *reply->userProgress;
        world->collectedTokens = progress.collectedTokens;
        auto* gameplay = GameplayManager::Instance();
        // Taken before the next line but one replaces the count with the server's. With 12
        // breakables stored and 12 destroyed the result is 0, which the reset step below reads as
        // a cleared board.
        breakablesLeftBeforeThrow =
            world->breakablesCount - (gameplay ? gameplay->GetDestroyedBreakablesCount() : 0);
        world->breakablesCount = progress.breakablesCount;
        // A jackpot without an end time would overwrite a running one with nothing to count down
        // to, so the stored one is kept.
        if (!reply->jackpot || reply->jackpot->endTime <= 0) {
            DebugLogs::LogWarning("Dice game end without a jackpot end time: jackpot left as it was");
        } else {
            // Read before the jackpot is replaced. A world that had none counts as 0, so its first
            // jackpot is also announced as a reset.
            const int64_t previousEndTime = world->jackpot ? world->jackpot->endTime : 0;
            world->jackpot = reply->jackpot;
            OnUpdatePlayerJackpot.Raise();
            // A new end time means a new jackpot round; the same one means only its values or
            // status moved.
            if (world->jackpot->endTime != previousEndTime) OnJackpotReset.Raise();
        }
    }
    // Read and cleared by the roll loop: an answer without an unlock leaves an unread one set.
    if (reply->userProgress && reply->userProgress->hasUnlockedNextWorld) {
        newWorldUnlocked = true;
        // Runs after the world's tokens were stored and changes the statuses only.
        ApplyWorldUnlock(playerData, progressWorldId);
    }

    // 5.
    if (reply->awardedBoardReward) {
        // The source is the world on the board, not the one named by the progress. It is empty
        // when no world is loaded.
        auto* gameplay = GameplayManager::Instance();
        const std::string source = gameplay && gameplay->worldData()
                                       ? GetWorldFriendlyName(gameplay->worldData()->worldId)
                                       : std::string();
        TrackAwardedRewards(*this, reply->awardedBoardReward->breakableRewards, "Received Board Reward",
                            source);
        TrackAwardedRewards(*this, reply->awardedBoardReward->unBreakableRewards,
                            "Received Unbreakable Reward", source);
    }

    // 6. and 7.
    rollsUntilNextAdOportunity = reply->addPromptUserCounter;
    // The result is ignored: most answers may come without a session, and then the stored one
    // stays.
    StartAttackMinigameSession(reply->attackMinigameSession);

    // 8.
    if (reply->cost)
        OnCostPaid.Raise(*reply->cost);
    else
        DebugLogs::LogWarning("Dice game end without a cost");

    // 9. The crown tournaments.
    if (reply->tournament) {
        const auto& tournament = *reply->tournament;
        diceGameEndData->crownsWonHit = tournament.crownsHitWon;
        diceGameEndData->crownsWonDouble = tournament.crownsDoubleWin;
        diceGameEndData->hasDestroyedSuperCrown = tournament.wasCrownDestroyed;
        // Both enrolments are noted before the statuses are replaced. Comparing afterwards is what
        // limits the "Entered" events to the throw that enrolled the player.
        const bool wasEnrolled = crownTournamentStatusData && crownTournamentStatusData->enrolled;
        const bool wasRoyaleEnrolled = crownRoyaleStatusData && crownRoyaleStatusData->enrolled;
        // A part without a status says nothing of that tier: the stored one stays (wiping it would
        // leave the HUD with no tier and open empty popups).
        if (tournament.basicStatus) crownTournamentStatusData = tournament.basicStatus;
        if (tournament.royaleStatus) crownRoyaleStatusData = tournament.royaleStatus;
        // Unlike the two statuses, this is replaced even when the tournament part brings no value.
        superCrown = tournament.superCrown;
        if (crownTournamentStatusData && crownTournamentStatusData->enrolled && !wasEnrolled)
            TrackEvent("Tournament Entered");
        if (crownRoyaleStatusData && crownRoyaleStatusData->enrolled && !wasRoyaleEnrolled)
            TrackEvent("Royale Entered");
    }

    // 10. A server reset of the breakables.
    if (playerLocalData.breakablesResetTime < reply->breakablesResetTime) {
        if (auto* worlds = WorldsManager::Instance()) worlds->BreakablesResetCurrent();
        // Saved to the local data, so the same reset is not repeated after a restart.
        playerLocalData.breakablesResetTime = reply->breakablesResetTime;
        SavePlayerLocalData();
        // During onboarding the breakables are still reset, but the flags that tell of it stay
        // false.
        if (OnboardingDone()) {
            boardReset = true;
            boardResetWithBreakablesCleared = breakablesLeftBeforeThrow == 0;
        }
    }

    // 11.
    if (reply->userProgress)
        if (auto* worlds = WorldsManager::Instance()) worlds->OnDiceGameEndSuperCrownUpdate(progressWorldId);

    // 12. and 13.
    rollsRemainingToUnlockTourney = reply->remainingRollsToUnlockTourney;
    // Last on purpose: listeners find rewards, balance, progress and tournaments of this throw all
    // stored.
    OnDiceRollEndComplete.Raise();
}

// Returns false without touching the stored session when the data has no id. Otherwise the session
// is replaced as a whole, and its state then supplies the multiplier that GetAttackMultiplierValue
// reads.
bool PlayerManager::StartAttackMinigameSession(const std::optional<ATMAttackMinigameSessionData>& data) {
    if (!data || !data->attackMinigameId || data->attackMinigameId->empty()) return false;
    ATMAttackMinigameSessionUpdateData session;
    session.attackMinigameId = data->attackMinigameId;
    session.state = data->state;
    atmAttackMinigameSessionUpdateData = std::move(session);
    return true;
}

// ------------------------------------------------------------------ jackpot

void PlayerManager::JackpotReset() {
    if (auto* network = GameNetworkManager::Instance())
        network->JackpotReset([this](const RequestPtr& r) { OnJackpotResetRetrieved(r); }, nullptr);
}

void PlayerManager::OnJackpotResetRetrieved(const RequestPtr& request) {
    auto* call = dynamic_cast<JackpotResetRequest*>(request.get());
    if (!call) return;
    // An empty payload is a failure, while a payload that does not parse goes on below as an
    // answer without a jackpot.
    if (call->GetResponsePayload().empty()) return FailEmptyAnswer(request);
    // An answer that does not read is an answer without a jackpot.
    auto reply = call->ReadResponse<JackpotResetRequest::ResponseHelper>().value_or(
        JackpotResetRequest::ResponseHelper{});
    // A jackpot for an unknown world is dropped, and the update event is left out with it.
    if (reply.jackpot)
        if (auto* world = FindWorldProgressRecord(reply.jackpot->worldId.value_or(""))) {
            world->jackpot = reply.jackpot;
            OnUpdatePlayerJackpot.Raise();
        }
    // Raised even when no jackpot was stored, so whoever asked for the reset is not left waiting.
    OnJackpotReset.Raise();
}

void PlayerManager::CollectJackpot() {
    if (auto* network = GameNetworkManager::Instance())
        network->CollectJackpot([this](const RequestPtr& r) { OnCollectJackpotRetrieved(r); }, nullptr);
}

void PlayerManager::OnCollectJackpotRetrieved(const RequestPtr& request) {
    auto* call = dynamic_cast<CollectJackpotRequest*>(request.get());
    if (!call) return;
    auto reply = call->ReadResponse<CollectJackpotRequest::ResponseHelper>();
    if (!reply) return FailEmptyAnswer(request);
    // Kept beyond the jackpot step because the tokens further down belong to the same world. It
    // stays null when the answer has no jackpot or names an unknown world.
    PlayerWorldProgressData* world = nullptr;
    if (reply->jackpot) {
        world = FindWorldProgressRecord(reply->jackpot->worldId.value_or(""));
        if (world) world->jackpot = reply->jackpot;
    }
    UpdatePlayerInventoryData(reply->balance);
    collectJackpotRewardData = reply->reward;
    // A completed world keeps its token count, since it has no next world left to open.
    if (world && world->worldStatus != GlobalEnums::WorldStatus::Completed) {
        if (reply->userProgress) {
            world->collectedTokens = reply->userProgress->collectedTokens;
            // The prize's tokens can open the next world as a throw's can.
            if (reply->userProgress->hasUnlockedNextWorld) ApplyWorldUnlock(playerData, world->worldId);
        } else
            DebugLogs::LogWarning(
                "Jackpot collection without userProgress: collected tokens left as they were");
    }
    OnCollectJackpotComplete.Raise();
}

// Needs more than five values, an end time still ahead and a status other than claimed. A jackpot
// without a status counts as not claimed.
bool PlayerManager::GetJackpotWon(const std::string& worldId) const {
    const auto* world = FindWorldProgressRecord(worldId);
    if (!world || !world->jackpot) return false;
    const auto& jackpot = *world->jackpot;
    return jackpot.values.size() > 5 && ServerTime::Current() < jackpot.endTime &&
           jackpot.status != "CLAIMED";
}

// Answers false once for each of the two worlds, on the first call while its flag is set, and
// clears that flag. Asking therefore changes the saved data. Other worlds always count as tracked.
bool PlayerManager::IsJackpotTrackedForWorld(std::string_view worldId) {
    bool* isNew = worldId == "world_0"   ? &playerLocalData.isNewJackpotFirstWorld
                  : worldId == "world_1" ? &playerLocalData.isNewJackpotSecondWorld
                                         : nullptr;
    if (!isNew || !*isNew) return true;
    *isNew = false;
    // Saved at once, so the jackpot does not count as new again after a restart.
    SavePlayerLocalData();
    return false;
}

// Nullopt means there is no jackpot at all; an empty list means a jackpot without progress values.
std::optional<std::vector<int32_t>> PlayerManager::GetWorldJackpotProgress(const std::string& worldId) const {
    const auto* world = FindWorldProgressRecord(worldId);
    if (!world || !world->jackpot) return std::nullopt;
    return world->jackpot->values;
}

// 0 stands for no jackpot or an unknown world, the same value the end handler treats as no end
// time.
int64_t PlayerManager::GetWorldJackpotEndTime(const std::string& worldId) const {
    const auto* world = FindWorldProgressRecord(worldId);
    return world && world->jackpot ? world->jackpot->endTime : 0;
}

bool PlayerManager::IsWorldJackpotInProgress(const std::string& worldId) const {
    const auto* world = FindWorldProgressRecord(worldId);
    // Missing data counts as in progress, so a jackpot is taken as finished only when its status
    // says so.
    if (!world || !world->jackpot || !world->jackpot->status) return true;
    return world->jackpot->IsInProgress();
}

// ------------------------------------------------------------------ world progress

std::string PlayerManager::GetWorldNextWorldId(const std::string& worldId) const {
    const auto* world = FindWorldProgressRecord(worldId);
    return world ? world->nextWorldId : std::string();
}

// An unknown world counts as locked, which is also what ends the walk in GetLastUnlockedWorldId.
GlobalEnums::WorldStatus PlayerManager::GetWorldProgressStatus(const std::string& worldId) const {
    const auto* world = FindWorldProgressRecord(worldId);
    return world ? world->worldStatus : GlobalEnums::WorldStatus::Locked;
}

// Follows the next-world links from the first world while they are open. With the first completed,
// the second unlocked and the third locked, the answer is the second. If even the first is not
// open, the answer is still the first.
std::string PlayerManager::GetLastUnlockedWorldId() const {
    std::string current = firstWorldId, answer = firstWorldId;
    std::set<std::string> seen;
    // A world already walked through ends the walk: the chain may loop back on itself.
    while (seen.insert(current).second) {
        auto status = GetWorldProgressStatus(current);
        if (status != GlobalEnums::WorldStatus::Unlocked && status != GlobalEnums::WorldStatus::Completed)
            break;
        answer = current;
        // The last world's empty next id normally has no record, so it reads as locked and ends
        // the walk.
        current = GetWorldNextWorldId(answer);
    }
    return answer;
}

// True when nothing playable can follow: there is no next world, or it is coming soon. An unknown
// world also gives true, because its next id is empty.
bool PlayerManager::IsLastWorldAvailable(const std::string& worldId) const {
    const std::string next = GetWorldNextWorldId(worldId);
    return next.empty() || GetWorldProgressStatus(next) == GlobalEnums::WorldStatus::ComingSoon;
}

// 0 for an unknown world; GetWorldProgressPercent treats a requirement of 0 as no progress.
int32_t PlayerManager::GetWorldTokensToUnlockNext(const std::string& worldId) const {
    const auto* world = FindWorldProgressRecord(worldId);
    return world ? world->tokensToUnlockNext : 0;
}

int32_t PlayerManager::GetWorldCollectedTokens(const std::string& worldId) const {
    const auto* world = FindWorldProgressRecord(worldId);
    return world ? world->collectedTokens : 0;
}

int32_t PlayerManager::GetWorldJackpotBonusToken(const std::string& worldId) const {
    const auto* world = FindWorldProgressRecord(worldId);
    return world ? world->jackpotBonusToken : 0;
}

// A fraction from 0 up to 1: 30 of 120 tokens gives 0.25, and 150 of 120 is held at 1.
float PlayerManager::GetWorldProgressPercent(const std::string& worldId) const {
    const auto* world = FindWorldProgressRecord(worldId);
    // Without a positive requirement there is nothing to divide by.
    if (!world || world->tokensToUnlockNext <= 0) return 0.0f;
    return std::min(
        1.0f, static_cast<float>(world->collectedTokens) / static_cast<float>(world->tokensToUnlockNext));
}

// A value outside the map gives an empty name; the lookup does not add an entry.
std::string PlayerManager::GetDieFriendlyName(int32_t value) const {
    auto it = dieMap.find(value);
    return it == dieMap.end() ? std::string() : it->second;
}
