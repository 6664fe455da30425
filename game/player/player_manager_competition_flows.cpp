// The competition operations the UI manager's session-start and prize flows call: the refundable
// tourneys, the revenge rule, the unclaimed prize sums, and the tourney claim and refund.
#include <algorithm>
#include <iterator>

#include "game/core/server_time.h"
#include "game/net/game_network_manager.h"
#include "game/net/requests/competition_requests.h"
#include "game/player/player_manager.h"

// A next revenge time of 0 or less means there is no revenge to take, rather than one that is due.
// From that time on, by server time, the revenge is open.
bool PlayerManager::IsRevengeAvailable() const {
    return atmAttackReportData && atmAttackReportData->nextRevengeTime > 0 &&
           ServerTime::Current() >= atmAttackReportData->nextRevengeTime;
}

int32_t PlayerManager::GetAmountFromTournamentEventRewards(std::string_view currencyCode,
                                                           GlobalEnums::TournamentType type) const {
    // Any other tournament type picks an empty list and so sums to 0. That last branch makes the
    // whole expression a temporary copy, which the reference keeps alive until the method returns.
    const auto& rewards = type == GlobalEnums::TournamentType::CROWN ? crownTournamentRewards
                          : type == GlobalEnums::TournamentType::ROYALE
                              ? crownRoyaleRewards
                              : std::optional<std::vector<RewardResultData>>{};
    int32_t amount = 0;
    if (rewards)
        for (const auto& reward : *rewards)
            if (reward.currencyCode == currencyCode) amount += reward.amount;
    return amount;
}

void PlayerManager::ClaimTourneyPrize(const std::string& tourneyId) {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->ClaimTourneyPrize(
        [this](const RequestPtr& request) {
            auto* call = dynamic_cast<ClaimTourneyRewardRequest*>(request.get());
            auto reply =
                call ? call->ReadResponse<ClaimTourneyRewardRequest::ResponseHelper>() : std::nullopt;
            // After an empty answer the balance and the selected cash order stay as they were, and
            // no completion is raised.
            if (!reply) return FailEmptyAnswer(request);
            UpdatePlayerInventoryData(reply->balance);
            // Stored before the event, so listeners can go straight on with the cash order. An
            // answer without one clears the selection.
            selectedCashOrderItemData = reply->orderCash;
            OnClaimTourneyPrizeComplete.Raise();
        },
        nullptr, tourneyId);
}

// Takes no tourney id, unlike ClaimTourneyPrize: the request goes out without naming an entry.
void PlayerManager::RefundPlayerTourneyEntryFee() {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->RefundPlayerTourneyEntryFee(
        [this](const RequestPtr& request) {
            auto* call = dynamic_cast<RefundPlayerTourneyEntryFeeRequest*>(request.get());
            auto reply = call ? call->ReadResponse<RefundPlayerTourneyEntryFeeRequest::ResponseHelper>()
                              : std::nullopt;
            if (!reply) return FailEmptyAnswer(request);
            // The refund reaches the player through the balance in the answer; nothing is added up
            // locally.
            UpdatePlayerInventoryData(reply->balance);
            OnRefundPlayerTourneyEntryFeeComplete.Raise();
        },
        nullptr);
}

// Returns copies in the order of the history, so the result stays valid when the history is
// replaced. A history not yet loaded gives an empty list.
std::vector<TourneyHistoryData> PlayerManager::GetRefundableTourneys() const {
    std::vector<TourneyHistoryData> refundable;
    if (!tourneyHistory) return refundable;
    std::copy_if(tourneyHistory->begin(), tourneyHistory->end(), std::back_inserter(refundable),
                 [](const TourneyHistoryData& entry) { return entry.playerSessionState == "REFUNDABLE"; });
    return refundable;
}
