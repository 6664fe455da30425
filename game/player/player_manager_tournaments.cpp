// Crown tournaments and Royale: the period-end test and load, the leaderboards, the winners and the
// prize claims with their routing through the redeem popup.
#include "engine/data/enum_names.h"
#include "game/core/server_time.h"
#include "game/net/game_network_manager.h"
#include "game/net/requests/competition_requests.h"
#include "game/player/player_manager.h"
#include "game/player/player_replies.h"
#include "game/ui/ui_manager.h"

namespace {

// An absent list and an empty one both count as nothing won. The reset flow uses this to decide
// which of the previous leaderboards to load.
bool HasRewards(const std::optional<std::vector<RewardResultData>>& rewards) {
    return rewards && !rewards->empty();
}

// Returns the first entry with the code and does not add up duplicates: ROLLS 50 followed by ROLLS
// 20 gives 50. A missing code and an amount of zero look the same to the caller, and the claim
// methods take either as no such reward.
int32_t AmountOf(const std::optional<std::vector<RewardResultData>>& rewards, std::string_view code) {
    if (!rewards) return 0;
    for (const auto& reward : *rewards)
        if (reward.currencyCode == code) return reward.amount;
    return 0;
}

// Both claims answer with the same structure, so the cast goes to the base request type. A failed
// cast and an unreadable answer both come back as none.
std::optional<PrizeClaimResponse> ReadPrizeClaim(const PlayerManager::RequestPtr& request) {
    auto* call = dynamic_cast<GameNetworkRequest*>(request.get());
    return call ? call->ReadResponse<PrizeClaimResponse>() : std::nullopt;
}

}  // namespace

// ------------------------------------------------------------------ period end

bool PlayerManager::CheckTournamentReset() const {
    // Without both settings there is no end time to compare, so no reset is reported.
    if (!crownTournamentSettingsData || !crownRoyaleSettingsData) return false;
    // Read once, so that both periods and the retry wait are measured against the same moment.
    const int64_t now = ServerTime::Current();
    // A period counts as running until its end plus the delay, that moment included. With an end
    // of 1000 and a delay of 10 it still runs at 1010 and is over at 1011.
    const bool crownRunning =
        crownTournamentSettingsData->endTime + getTournamentDataAfterResetDelay - now >= 0;
    const bool royaleRunning = crownRoyaleSettingsData->endTime + getTournamentDataAfterResetDelay - now >= 0;
    // One ended period is enough to go on to the retry test; both must be running to stop here.
    if (crownRunning && royaleRunning) return false;
    // Spaces out the requests. If the last one went out at 1011 and the retry delay is 30, this is
    // false up to 1041 and true from 1042.
    return getTournamentDataLastRequestTime + getTournamentDataAfterResetRetryDelay - now < 0;
}

void PlayerManager::GetUserTournamentData() {
    // Stamped when the request is made and not when it is answered, so CheckTournamentReset holds
    // back while the answer is still on its way.
    getTournamentDataLastRequestTime = ServerTime::Current();
    if (auto* network = GameNetworkManager::Instance())
        network->GetUserTournamentData([this](const RequestPtr& r) { OnUserTournamentDataRetrieved(r); },
                                       nullptr);
}

void PlayerManager::OnUserTournamentDataRetrieved(const RequestPtr& request) {
    auto reply = ReadReplyOf<GetUserTournamentDataRequest>(request);
    if (!reply) return ReportEmptyAnswer(request);
    if (reply->tournamentData) {
        const auto& data = *reply->tournamentData;
        // Absent settings leave the known end times in place, and both competitions are built from
        // the one settings record. The status fields and the super crown below are overwritten in
        // any case, so a missing one clears what was held.
        if (data.tournamentSettings) {
            crownTournamentSettingsData = CrownTournamentSettingsData(*data.tournamentSettings);
            crownRoyaleSettingsData = CrownRoyaleSettingsData(*data.tournamentSettings);
        }
        crownTournamentStatusData = data.basicTournamentStatus;
        crownRoyaleStatusData = data.royaleTournamentStatus;
        superCrown = data.superCrown;
    }
    // A period the server has rolled over: the next test passes its retry condition at once.
    if (crownTournamentStatusData && crownRoyaleStatusData &&
        (crownTournamentStatusData->reset || crownRoyaleStatusData->reset))
        getTournamentDataLastRequestTime = 0;
    OnGetUserTournamentDataComplete.Raise();
}

// Walks through the end of a period one request at a time: the unclaimed prizes, then the previous
// Royale leaderboard if Royale paid out, then the crown one if that paid out. While the flag is up
// each answer starts the next step; with it down the same methods serve as single loads.
void PlayerManager::StartTournamentResetApiFlow() {
    tournamentResetApiFlowStarted = true;
    GetPreviousTournamentUnclaimedPrize();
}

void PlayerManager::EndTournamentResetApiFlow() {
    // Lowered before the event, so a listener that starts the flow again or makes a single load
    // does not find the old flow still marked as running.
    tournamentResetApiFlowStarted = false;
    OnTournamentResetApiFlowComplete.Raise();
}

void PlayerManager::GetPreviousTournamentUnclaimedPrize() {
    auto* network = GameNetworkManager::Instance();
    if (!network) {
        // No request means no answer to carry the flow on, so it is ended here and its listeners
        // are not left waiting.
        if (tournamentResetApiFlowStarted) EndTournamentResetApiFlow();
        return;
    }
    network->GetPreviousTournamentUnclaimedPrize(
        [this](const RequestPtr& r) { OnUnclaimedTournamentPrizeRetrieved(r); }, nullptr);
}

void PlayerManager::OnUnclaimedTournamentPrizeRetrieved(const RequestPtr& request) {
    auto reply = ReadReplyOf<UnclaimedTournamentPrizeRequest>(request);
    if (reply) {
        crownTournamentRewards = reply->basicRewards;
        crownRoyaleRewards = reply->royaleRewards;
        if (reply->tournamentData) StoreTournamentGameData(*reply->tournamentData);
    } else if (tournamentResetApiFlowStarted) {
        // The ended period's prizes are not known: the results show nothing as won.
        crownTournamentRewards.reset();
        crownRoyaleRewards.reset();
    }
    // Raised for an unreadable answer too, and before any leaderboard is requested. Outside the
    // flow such an answer leaves the rewards as they were; inside it they have just been cleared.
    OnGetTournamentUnclaimedPrizeComplete.Raise();
    if (!tournamentResetApiFlowStarted) return;
    if (!reply) return EndTournamentResetApiFlow();
    // Rows from an earlier period must not remain, because a leaderboard without rewards is not
    // loaded again: with crown rewards alone, the Royale list would otherwise keep its old
    // entries.
    if (previousCrownTournamentLeaderboard) previousCrownTournamentLeaderboard->clear();
    if (previousCrownRoyaleLeaderboard) previousCrownRoyaleLeaderboard->clear();
    // Royale goes first, and its handler fetches the crown leaderboard afterwards if that has
    // rewards too. With crown rewards only, the Royale step is skipped; with neither, the flow is
    // over.
    if (HasRewards(crownRoyaleRewards))
        GetPreviousCrownRoyaleLeaderboard();
    else if (HasRewards(crownTournamentRewards))
        GetPreviousCrownTournamentLeaderboard();
    else
        EndTournamentResetApiFlow();
}

void PlayerManager::GetPreviousCrownRoyaleLeaderboard() {
    if (auto* network = GameNetworkManager::Instance())
        network->GetPreviousCrownRoyaleLeaderboard(
            [this](const RequestPtr& r) { OnPreviousCrownRoyaleLeaderboardRetrieved(r); }, nullptr);
}

void PlayerManager::OnPreviousCrownRoyaleLeaderboardRetrieved(const RequestPtr& request) {
    auto reply = ReadReplyOf<PreviousCrownRoyaleLeaderboardRequest>(request);
    // Inside the flow an unreadable answer ends the whole flow, the crown leaderboard included,
    // without a server error. Outside it the caller asked for this one list, so the error is
    // reported.
    if (!reply)
        return tournamentResetApiFlowStarted ? EndTournamentResetApiFlow() : ReportEmptyAnswer(request);
    previousCrownRoyaleLeaderboard = std::move(reply->leaderboard);
    previousCrownRoyaleLeaderboardCurrentUser = std::move(reply->currentUser);
    OnGetPreviousCrownRoyaleLeaderboardComplete.Raise();
    if (!tournamentResetApiFlowStarted) return;
    // The second half of the choice made when the prizes arrived: the crown leaderboard was put
    // off until the Royale one was stored.
    if (HasRewards(crownTournamentRewards))
        GetPreviousCrownTournamentLeaderboard();
    else
        EndTournamentResetApiFlow();
}

void PlayerManager::GetPreviousCrownTournamentLeaderboard() {
    if (auto* network = GameNetworkManager::Instance())
        network->GetPreviousCrownTournamentLeaderboard(
            [this](const RequestPtr& r) { OnPreviousCrownTournamentLeaderboardRetrieved(r); }, nullptr);
}

void PlayerManager::OnPreviousCrownTournamentLeaderboardRetrieved(const RequestPtr& request) {
    auto reply = ReadReplyOf<PreviousCrownTournamentLeaderboardRequest>(request);
    if (!reply)
        return tournamentResetApiFlowStarted ? EndTournamentResetApiFlow() : ReportEmptyAnswer(request);
    previousCrownTournamentLeaderboard = std::move(reply->leaderboard);
    previousCrownTournamentLeaderboardCurrentUserRank = reply->currentUserRank;
    OnGetPreviousCrownTournamentLeaderboardComplete.Raise();
    // This is the last step on either route, so there is nothing left to chain.
    if (tournamentResetApiFlowStarted) EndTournamentResetApiFlow();
}

// ------------------------------------------------------------------ running leaderboards and winners

void PlayerManager::GetCrownTournamentCurrentLeaderboard() {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->GetCrownTournamentCurrentLeaderboard(
        [this](const RequestPtr& r) {
            auto reply = ReadReplyOf<CrownTournamentLeaderboardRequest>(r);
            if (!reply) return ReportEmptyAnswer(r);
            currentCrownTournamentLeaderboard = std::move(reply->leaderboard);
            currentCrownTournamentLeaderboardCurrentUserRank = reply->currentUserRank;
            // Keeps the rank in the status in line with the list just loaded. A rank of 0 or less
            // is not copied, so the status keeps the one it had.
            if (reply->currentUserRank > 0 && crownTournamentStatusData)
                crownTournamentStatusData->userLeaderboardRank = reply->currentUserRank;
            OnGetCurrentCrownTournamentLeaderboardComplete.Raise();
        },
        nullptr);
}

void PlayerManager::GetCrownRoyaleCurrentLeaderboard() {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->GetCrownRoyaleCurrentLeaderboard(
        [this](const RequestPtr& r) {
            auto reply = ReadReplyOf<CrownRoyaleLeaderboardRequest>(r);
            if (!reply) return ReportEmptyAnswer(r);
            currentCrownRoyaleLeaderboard = std::move(reply->leaderboard);
            currentCrownRoyaleLeaderboardCurrentUser = std::move(reply->currentUser);
            // Refers to the stored member because reply->currentUser has just been moved from. The
            // entry can be absent, hence the test before its rank is copied.
            const auto& me = currentCrownRoyaleLeaderboardCurrentUser;
            if (me && me->rank > 0 && crownRoyaleStatusData)
                crownRoyaleStatusData->userLeaderboardRank = me->rank;
            OnGetCurrentCrownRoyaleLeaderboardComplete.Raise();
        },
        nullptr);
}

void PlayerManager::GetCrownTournamentWinners() {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->GetCrownTournamentWinners(
        [this](const RequestPtr& r) {
            auto reply = ReadReplyOf<CrownTournamentWinnersRequest>(r);
            if (!reply) return ReportEmptyAnswer(r);
            // The list is replaced before the event, so listeners read the new winners.
            crownTournamentWinners = std::move(reply->winners);
            OnGetCrownTournamentWinnersComplete.Raise();
        },
        nullptr);
}

void PlayerManager::GetCrownRoyaleWinners() {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->GetCrownRoyaleWinners(
        [this](const RequestPtr& r) {
            auto reply = ReadReplyOf<CrownRoyaleWinnersRequest>(r);
            if (!reply) return ReportEmptyAnswer(r);
            crownRoyaleWinners = std::move(reply->winners);
            OnGetCrownRoyaleWinnersComplete.Raise();
        },
        nullptr);
}

// ------------------------------------------------------------------ prizes

void PlayerManager::ClaimTournamentRewards(GlobalEnums::TournamentType type) {
    using TournamentType = GlobalEnums::TournamentType;
    // A type that is neither crown nor Royale has no event name. It also has no amounts, so it
    // passes through the whole method without a claim.
    const char* eventName = type == TournamentType::CROWN    ? "Crown Tournament Rewards Collect"
                            : type == TournamentType::ROYALE ? "Crown Royale Rewards Collect"
                                                             : nullptr;
    if (eventName) {
        // Widens the 32-bit amount to the 64-bit type put in the property table. A code that is
        // not among the rewards is tracked as 0.
        auto amount = [&](std::string_view code) {
            return int64_t{GetAmountFromTournamentEventRewards(code, type)};
        };
        TrackEvent(eventName, PropertyTable{{"Cash", amount("ATM_CASH")},
                                            {"Rolls", amount("ROLLS")},
                                            {"Tokens", amount("TOKENS")},
                                            {"ATM Energy", amount("ATM_ENERGY")},
                                            {"Gift Card", amount("GIFT_CARD")}});
    }
    // Cash is tried before the gift card, and the first that applies opens the redeem popup and
    // ends the call, so no direct claim is sent. With ATM_CASH 500 the popup opens; with ROLLS 50
    // alone both tries return false and the claim request goes out.
    if (TryClaimTournamentCashReward(type) || TryClaimTournamentGiftCardReward(type)) return;
    if (type == TournamentType::CROWN)
        ClaimCrownTournamentPrize();
    else if (type == TournamentType::ROYALE)
        ClaimCrownRoyalePrize();
}

bool PlayerManager::TryClaimTournamentCashReward(GlobalEnums::TournamentType type) {
    const int32_t amount = GetAmountFromTournamentEventRewards("ATM_CASH", type);
    auto* ui = UIManager::Instance();
    // The UI is tested along with the amount, before anything is stored: a false return leaves
    // cashoutRewardData untouched, and the caller goes on to its next way of claiming.
    if (amount == 0 || !ui) return false;
    CashoutRewardData reward;
    reward.type = std::string(engine::EnumToName(GlobalEnums::CashoutRewardType::ATM_CASH_PCT));
    reward.amount = amount;
    reward.extraInfo = GetExtraInfo(type);
    // Set before the popup is shown, as the popup call itself carries no reward.
    cashoutRewardData = std::move(reward);
    ui->ShowPopup(GlobalEnums::UIPopupId::ATMCashoutRedeemPopup, true);
    return true;
}

bool PlayerManager::TryClaimTournamentGiftCardReward(GlobalEnums::TournamentType type) {
    const int32_t amount = GetAmountFromTournamentEventRewards("GIFT_CARD", type);
    if (amount == 0) return false;
    CashoutRewardData reward;
    reward.type = std::string(engine::EnumToName(GlobalEnums::CashoutRewardType::GIFT_CARD));
    reward.amount = amount;
    reward.extraInfo = "CROWN_GIFTCARD_WINNER";
    cashoutRewardData = std::move(reward);
    if (auto* ui = UIManager::Instance()) ui->ShowPopup(GlobalEnums::UIPopupId::ATMCashoutRedeemPopup, true);
    return true;
}

void PlayerManager::ClaimCrownTournamentPrize() {
    if (auto* network = GameNetworkManager::Instance())
        network->ClaimCrownTournamentPrize(
            [this](const RequestPtr& r) { OnCrownPrizeClaimed(r, OnClaimCrownTournamentPrizeComplete); },
            nullptr);
}

void PlayerManager::ClaimCrownRoyalePrize() {
    if (auto* network = GameNetworkManager::Instance())
        network->ClaimCrownRoyalePrize(
            [this](const RequestPtr& r) { OnCrownPrizeClaimed(r, OnClaimCrownRoyalePrizeComplete); },
            nullptr);
}

// The balance and the cash order are stored before the event, so listeners see the result of the
// claim. An unreadable answer changes nothing and raises no completion.
void PlayerManager::OnCrownPrizeClaimed(const RequestPtr& request, engine::Event<>& completion) {
    auto reply = ReadPrizeClaim(request);
    if (!reply) return ReportEmptyAnswer(request);
    UpdatePlayerInventoryData(reply->balance);
    selectedCashOrderItemData = reply->orderCash;
    completion.Raise();
}

int32_t PlayerManager::GetAmountFromTournamentEventRewards(std::string_view currencyCode,
                                                           GlobalEnums::TournamentType type) const {
    switch (type) {
        case GlobalEnums::TournamentType::CROWN:
            return GetAmountFromCrownTournamentRewards(currencyCode);
        case GlobalEnums::TournamentType::ROYALE:
            return GetAmountFromCrownRoyaleRewards(currencyCode);
        // Zero reads as no reward, so both popup attempts decline a type with no reward list here.
        default:
            return 0;
    }
}

int32_t PlayerManager::GetAmountFromCrownTournamentRewards(std::string_view currencyCode) const {
    return AmountOf(crownTournamentRewards, currencyCode);
}

int32_t PlayerManager::GetAmountFromCrownRoyaleRewards(std::string_view currencyCode) const {
    return AmountOf(crownRoyaleRewards, currencyCode);
}

// The text tells the redeem popup's reward data which competition the cash came from; other types
// get an empty one.
std::string PlayerManager::GetExtraInfo(GlobalEnums::TournamentType type) {
    switch (type) {
        case GlobalEnums::TournamentType::CROWN:
            return "CROWN_JACKPOT_WINNER";
        case GlobalEnums::TournamentType::ROYALE:
            return "ROYALE_JACKPOT_WINNER";
        default:
            return {};
    }
}
