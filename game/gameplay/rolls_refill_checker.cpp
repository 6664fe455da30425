/*
 * Runs a loop that requests the balance when a free refill is due and sleeps in between. OnEnable
 * subscribes to both outcomes of a balance request and starts the loop; either outcome clears
 * waitingForGetBalance, which lets the loop ask again. The loop ends once there is no
 * PlayerManager.
 */
#include "game/gameplay/rolls_refill_checker.h"

#include <algorithm>

#include "game/core/server_time.h"
#include "game/player/player_manager.h"

void RollsRefillChecker::OnEnable() {
    if (auto* player = PlayerManager::Instance()) {
        player->OnGetBalanceComplete.Add(this, &RollsRefillChecker::ResetWaitingForGetBalance);
        player->OnGetBalanceCompleteError.Add(this, &RollsRefillChecker::ResetWaitingForGetBalance);
        // Remembered so that OnDisable unsubscribes from this same player, even if Instance()
        // returns another by then.
        subscribedPlayer_ = player;
    }
    StartCoroutine(CheckFreeRollsReadySequence());
}

void RollsRefillChecker::OnDisable() {
    if (auto* player = subscribedPlayer_.Get()) {
        player->OnGetBalanceComplete.Remove(this, &RollsRefillChecker::ResetWaitingForGetBalance);
        player->OnGetBalanceCompleteError.Remove(this, &RollsRefillChecker::ResetWaitingForGetBalance);
    }
    subscribedPlayer_ = nullptr;
}

int64_t RollsRefillChecker::GetWaitTimeForCheckFreeRollsReady() const {
    auto* player = PlayerManager::Instance();
    if (!player) return kMaxWaitSeconds;
    // Negative once the refill is overdue. A refill 30 seconds away gives 30, one 200 seconds away
    // gives 60, one 10 seconds past gives -10.
    return std::min<int64_t>(player->playerData.balance.refillTime - ServerTime::Current(), kMaxWaitSeconds);
}

engine::Coroutine RollsRefillChecker::CheckFreeRollsReadySequence() {
    while (PlayerManager::Instance()) {
        auto* player = PlayerManager::Instance();
        // The flag is tested first, so no poll is started while a request is outstanding.
        if (!waitingForGetBalance && player->TryStartFreeRollsPoll()) {
            // Raised before the request, so a reply that arrives within the call still clears it.
            waitingForGetBalance = true;
            player->GetBalance();
        }
        const int64_t wait = GetWaitTimeForCheckFreeRollsReady();
        // The capped sleep makes the loop look at refillTime again at least once a minute, in case
        // it changed. When overdue it checks every frame instead.
        if (wait > 0)
            co_await engine::WaitForSecondsRealtime(static_cast<double>(wait));
        else
            co_await engine::NextFrame();
    }
}
