// The throw's entry points as the session calls them, until the throw itself is built: no dice and
// no physics. A throw takes the server's values and its replay is over in the frame it starts, as
// for dice that settle at once; the hit lists hold what the board reports.
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/board/board_object.h"
#include "game/core/debug_logs.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"

namespace {

using S = GameplayState;
using Currency = GlobalEnums::CurrencyType;

// The board amount of one hit list against its reward list: hit k claims reward k.
int32_t BoardAmount(size_t hits, const std::optional<std::vector<EndGameReward>>& rewards, Currency currency) {
    // With no reward list from the server the hits pay nothing, so the sum is 0.
    if (!rewards) return 0;
    int32_t sum = 0;
    // The shorter of the two lengths ends the loop: with 3 hits and 2 rewards, only rewards 0 and
    // 1 are added and the third hit adds nothing.
    for (size_t k = 0; k < hits && k < rewards->size(); ++k) {
        const std::string type = (*rewards)[k].type.value_or("");
        const int32_t amount = (*rewards)[k].amount;
        switch (currency) {
            case Currency::TOKENS: sum += type == "TOKENS" ? amount : 0; break;
            case Currency::ROLLS: sum += type == "ROLLS" ? amount : 0; break;
            case Currency::ATM_CASH: sum += type == "ATM_CASH_COIN" || type == "ATM_CASH_BILL" ? amount : 0; break;
            case Currency::ATM_ENERGY:
                // Energy counts matching rewards instead of adding their amounts: an
                // ATM_ENERGY_SMALL with amount 5 adds 1, where a TOKENS reward with amount 5 adds
                // 5.
                sum += type == "ATM_ENERGY_SINGLE" || type == "ATM_ENERGY_SMALL" || type == "ATM_ENERGY_MEDIUM" ||
                               type == "ATM_ENERGY_LARGE"
                           ? 1
                           : 0;
                break;
            case Currency::ATM_ALARMS:
                // Alarm rewards that became energy still count as alarms here. The win screen
                // relies on this: it subtracts the alarms really awarded from this sum to find how
                // many were turned into energy.
                sum += type == "ATM_ALARMS" || type == "ATM_ENERGY_FROM_ALARM" ? amount : 0;
                break;
            case Currency::ATM_ATTACK: sum += type == "ATM_ATTACK" ? amount : 0; break;
            case Currency::PUZZLE_PIECE: sum += type == "PUZZLE_PIECE" ? amount : 0; break;
            default: break;
        }
    }
    return sum;
}

// Adds an object once, compared by objectId, and keeps the order of the hits. BoardAmount pairs
// hit k with reward k, so a second entry for one object would shift every later hit onto the wrong
// reward.
void ListOnce(std::vector<HitBoardObjectData>& list, BoardObject* object, bool* added = nullptr) {
    if (added) *added = false;
    if (!object) return;
    for (const auto& hit : list)
        if (hit.objectId == object->objectId) return;
    list.push_back({object->objectId, object->transform()->position()});
    if (added) *added = true;
}

}  // namespace

void GameplayManager::CreateDices() {}

void GameplayManager::ResetDices() {
    ResetDicesPosition();
    ShowDices(false);
}

void GameplayManager::ResetDicesPosition() {}

void GameplayManager::ShowDices(bool) {}

// The balance must be above zero and also cover the selected multiplier's requirement. With a
// requirement of 10, a balance of 9 is refused and 10 passes. A missing list or an index outside
// it leaves the requirement at 0.
bool GameplayManager::CheckRollAllowed() const {
    auto* player = PlayerManager::Instance();
    if (!player) return false;
    const int32_t rolls = player->playerData.balance.rolls;
    int32_t requirement = 0;
    const auto& list = player->rollMultipliers;
    const int32_t index = player->currentRollMultiplierIndex;
    if (list && index >= 0 && index < static_cast<int32_t>(list->size()))
        requirement = (*list)[static_cast<size_t>(index)].rollBalanceRequirement;
    return rolls > 0 && rolls >= requirement;
}

void GameplayManager::DoDiceRollTap() {
    if (!CheckRollAllowed()) {
        StartOutOfRollsSequence();
        return;
    }
    DoDiceRoll();
}

void GameplayManager::DoDiceRollJoystick(engine::Vector2) {
    DoDiceRollTap();
}

void GameplayManager::DoDiceRoll() {
    auto* player = PlayerManager::Instance();
    // This guard looks only at the balance; the multiplier's requirement is checked in
    // DoDiceRollTap, so a direct call does not enforce it.
    if (!player || player->playerData.balance.rolls <= 0) return;
    // The values are filled in before the state changes, so Rolling begins with its result ready.
    SetWantedRoll();
    SetState(S::Rolling);
}

// Takes the server's dice values and pads them with ones until there is a value for each die. With
// three dice and a reply of [4] the result is [4, 1, 1]; a longer reply is kept whole.
void GameplayManager::SetWantedRoll() {
    wantedRoll.clear();
    if (auto* player = PlayerManager::Instance(); player && player->diceGameStartData)
        wantedRoll = player->diceGameStartData->diceRolls;
    while (static_cast<int32_t>(wantedRoll.size()) < dicesCount) wantedRoll.push_back(1);
}

void GameplayManager::UpdateRolling() {
    // A requested roll is marked as done here and picked up by the check below, so the whole
    // Rolling state can pass in one update.
    if (rollDice) {
        rollDice = false;
        simulationDone = true;
        correctDiceRotation = false;
    }
    if (!simulationDone) return;
    // Cleared before the state changes, so a later update does not leave Rolling a second time on
    // the same result.
    simulationDone = false;
    correctDiceRotation = false;
    SetState(S::WatchIAAd);
}

void GameplayManager::FixedUpdateRolling() {}

int32_t GameplayManager::GetDiceGameRewardsAmount(GlobalEnums::CurrencyType currencyType) const {
    auto* player = PlayerManager::Instance();
    if (!player || !player->diceGameStartData) return 0;
    const auto& game = *player->diceGameStartData;
    // The board's part is worked out before the roll multiplier; a caller that wants the
    // multiplied amount has to multiply it itself, as the win screen does for alarms.
    int32_t sum = BoardAmount(destroyedDestroyableDatas.size(), game.breakableRewards, currencyType) +
                  BoardAmount(hitUndestroyableDatas.size(), game.unBreakableRewards, currencyType);
    // The dice faces pay tokens on top of the board: rolls of 3 and 4 add 7.
    if (currencyType == Currency::TOKENS)
        for (int32_t value : game.diceRolls) sum += value;
    if (currencyType == Currency::CROWNS && player->diceGameEndData) {
        const int32_t multiplier = player->GetCurrentRollMultiplierValue();
        // The crowns are divided by the multiplier to give the amount before multiplying, like the
        // other currencies: 30 crowns at a multiplier of 3 give 10. The division drops any
        // remainder, and a multiplier of 0 is skipped.
        if (multiplier != 0) sum += player->diceGameEndData->crownsWonDouble / multiplier;
    }
    return sum;
}

// The reward animations come with the board's models.
void GameplayManager::StopBreakablesAnimations() {
    breakableRewardAnimations.clear();
}

void GameplayManager::StopUnbreakablesAnimations() {}

void GameplayManager::OnDestroyDestroyableObject(BoardObject* object) {
    bool added = false;
    ListOnce(destroyedDestroyableDatas, object, &added);
    // The event goes out for a newly listed object only; a null object or a repeated hit stays
    // silent.
    if (added) OnBreakableDestroyed.Raise();
}

void GameplayManager::OnBreakableRewardAnimationCreated(BoardObject*, BreakableRewardAnimation*) {}

void GameplayManager::OnHitUndestroyableObject(BoardObject* object) {
    ListOnce(hitUndestroyableDatas, object);
}

void GameplayManager::OnHitUndestroyableObjectRewardAnim(BoardObject*) {}

void GameplayManager::OnSuperCrownObjectHit(BoardObject* object) {
    if (OnSuperCrownHit.HasSubscribers()) OnSuperCrownHit.Raise(object);
}

void GameplayManager::OnSuperCrownObjectDestroyed(BoardObject* object) {
    if (OnSuperCrownDestroyed.HasSubscribers()) OnSuperCrownDestroyed.Raise(object);
}

// Writes one log entry for each listed object on every call, so it is a poor fit for per-frame
// use.
int32_t GameplayManager::GetDestroyedBreakablesCount() const {
    for (const auto& hit : destroyedDestroyableDatas) DebugLogs::Log("GetHitBreakable " + hit.objectId);
    return static_cast<int32_t>(destroyedDestroyableDatas.size());
}

int32_t GameplayManager::GetHitUnbreakablesCount() const {
    for (const auto& hit : hitUndestroyableDatas) DebugLogs::Log("GetHitUnbreakable " + hit.objectId);
    return static_cast<int32_t>(hitUndestroyableDatas.size());
}
