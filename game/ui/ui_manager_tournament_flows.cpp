// The tournament-results flow after a crown period (and its Royale period) ended, and the
// cash-tourney prize-claim flow: chains of popups driven by the UI manager's own close event.
#include <ctime>
#include <string>

#include "engine/core/game_object.h"
#include "game/competitions/tournament_popup.h"
#include "game/core/debug_logs.h"
#include "game/minigames/atm_cashout_redeem_popups.h"
#include "game/player/player_manager.h"
#include "game/store/order_detail_paypal_popup.h"
#include "game/ui/ui_manager.h"

namespace {

using UIPopupId = GlobalEnums::UIPopupId;
using TournamentType = GlobalEnums::TournamentType;

// A cash-out reward carries one of these tags in its extraInfo. The close checks compare them to
// tell which prize a redeem or order popup was showing, and so which flow moves on.
constexpr const char* kRoyaleCash = "ROYALE_JACKPOT_WINNER";
constexpr const char* kCrownCash = "CROWN_JACKPOT_WINNER";
constexpr const char* kCrownGiftCard = "CROWN_GIFTCARD_WINNER";
constexpr const char* kTourneyCash = "TOURNEY_CASH_WINNER";

// A list that was not set and one that is set but empty count the same: there is nothing to show.
template <class T>
bool IsEmpty(const std::optional<std::vector<T>>& list) {
    return !list || list->empty();
}

// A short date of the device's local calendar: two-digit month and day, four-digit year.
std::string LocalShortDate(int64_t unixMilliseconds) {
    // The division drops the milliseconds: 1700000000999 becomes 1700000000 seconds, which is
    // 11/14/2023 in UTC but already 11/15/2023 on a device a few hours further east.
    std::time_t seconds = static_cast<std::time_t>(unixMilliseconds / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The format needs ten characters and the terminator for a four-digit year.
    char text[16];
    std::strftime(text, sizeof text, "%m/%d/%Y", &local);
    return text;
}

}  // namespace

// ------------------------------------------------------------------ the results flow

bool UIManager::CheckStartTournamentResetUIFlow() const {
    auto* player = PlayerManager::Instance();
    if (!player) return false;
    // One list of each kind is enough, and the two may come from different competitions: Royale
    // rewards with only a crown leaderboard pass as well.
    const bool rewards = !IsEmpty(player->crownRoyaleRewards) || !IsEmpty(player->crownTournamentRewards);
    const bool leaderboards = !IsEmpty(player->previousCrownRoyaleLeaderboard) ||
                              !IsEmpty(player->previousCrownTournamentLeaderboard);
    return rewards && leaderboards;
}

// Royale results come first and the crown results follow from the close check. With neither
// leaderboard the flow ends at once, so the completion event is raised on that path too.
void UIManager::StartTournamentResetUIFlow() {
    tournamentResetUIFlowStarted_ = true;
    // A failure mark left from an earlier flow would make EndFlowsWithFailedClaims end this one.
    resultsFlowAwaitsClaim_ = false;
    resultsFlowClaimFailed_ = false;
    auto* player = PlayerManager::Instance();
    if (player && !IsEmpty(player->previousCrownRoyaleLeaderboard)) {
        // Rank 0 is reported when the leaderboard holds no entry for the current user.
        const int64_t rank = player->previousCrownRoyaleLeaderboardCurrentUser
                                 ? player->previousCrownRoyaleLeaderboardCurrentUser->rank
                                 : 0;
        player->TrackEvent("Crown Royale Revealed",
                           PropertyTable{{"Rank", rank}, {"Source", std::string("Gameplay")}});
        ShowTournamentPopup(UIPopupId::TournamentResultsPopup, TournamentType::ROYALE);
    } else if (player && !IsEmpty(player->previousCrownTournamentLeaderboard)) {
        player->TrackEvent(
            "Crown Tournament Revealed",
            PropertyTable{{"Rank", int64_t{player->previousCrownTournamentLeaderboardCurrentUserRank}},
                          {"Source", std::string("Gameplay")}});
        ShowTournamentPopup(UIPopupId::TournamentResultsPopup, TournamentType::CROWN);
    } else {
        EndTournamentResetUIFlow();
        return;
    }
    // Should the popup not appear, no close event would come to move the flow on; the watch then
    // ends it.
    WatchFlows();
}

// The state is cleared before the event is raised, so a listener sees the flow as finished. In the
// other order, the clearing would wipe out a flow that a listener had just started.
void UIManager::EndTournamentResetUIFlow() {
    tournamentResetUIFlowStarted_ = false;
    resultsFlowAwaitsClaim_ = false;
    resultsFlowClaimFailed_ = false;
    OnTournamentResetUIFlowComplete.Raise();
}

// The page set here is what the close check reads back to tell a crown step from a Royale step. A
// popup of another type is shown without a page.
void UIManager::ShowTournamentPopup(UIPopupId popupId, TournamentType page) {
    if (auto* popup = dynamic_cast<TournamentPopup*>(ShowPopup(popupId, true))) popup->SetPage(page);
}

// The step after everything Royale is done: the crown results if there is a leaderboard for them,
// otherwise the end of the flow.
void UIManager::ShowCrownResultsStep() {
    auto* player = PlayerManager::Instance();
    if (player && !IsEmpty(player->previousCrownTournamentLeaderboard))
        ShowTournamentPopup(UIPopupId::TournamentResultsPopup, TournamentType::CROWN);
    else
        EndTournamentResetUIFlow();
}

// Works as the flow's state machine: the popup that closed, with its page or its reward's tag,
// selects the next popup or the end. The Royale path runs through results, rewards and any cash
// prize, then joins the crown path at ShowCrownResultsStep.
void UIManager::OnClosePopupTournamentResetUIFlowCheck(UIPopupId popupId, bool) {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    const bool crownRewards = !IsEmpty(player->crownTournamentRewards);
    const bool royaleRewards = !IsEmpty(player->crownRoyaleRewards);
    // A missing popup or one of another type gives NONE, which matches no branch below, so the
    // flow stays where it is.
    auto pageOf = [this](UIPopupId id) {
        auto* popup = dynamic_cast<TournamentPopup*>(GetPopup(id));
        return popup ? popup->Page() : TournamentType::NONE;
    };
    switch (popupId) {
        case UIPopupId::TournamentResultsPopup:
            if (pageOf(popupId) == TournamentType::CROWN) {
                // Without crown rewards there is no further step, as the crown is the last
                // competition shown.
                if (!crownRewards) return EndTournamentResetUIFlow();
                // A rank of 0 or less is no place at all, not the top three.
                const int rank = player->previousCrownTournamentLeaderboardCurrentUserRank;
                // Ranks 1 to 3 get the rewards popup: 3 passes both tests, while 4 fails the
                // second and goes to the consolation popup.
                ShowTournamentPopup(rank > 0 && rank < 4 ? UIPopupId::TournamentRewardsPopup
                                                         : UIPopupId::TournamentConsolationPopup,
                                    TournamentType::CROWN);
            } else if (pageOf(popupId) == TournamentType::ROYALE) {
                // The Royale part has no consolation popup: without rewards it goes straight to
                // the crown results, and with rewards the rank does not matter.
                if (!royaleRewards) return ShowCrownResultsStep();
                ShowTournamentPopup(UIPopupId::TournamentRewardsPopup, TournamentType::ROYALE);
            }
            return;
        case UIPopupId::TournamentRewardsPopup:
        case UIPopupId::TournamentConsolationPopup: {
            // A cash prize left to collect keeps the flow waiting for its redeem popup.
            const auto page = pageOf(popupId);
            // A crown page with no cash ends the flow, and a Royale page with no cash goes on to
            // the crown results.
            if (page == TournamentType::CROWN &&
                player->GetAmountFromTournamentEventRewards("ATM_CASH", TournamentType::CROWN) == 0)
                EndTournamentResetUIFlow();
            else if (page == TournamentType::ROYALE &&
                     player->GetAmountFromTournamentEventRewards("ATM_CASH", TournamentType::ROYALE) == 0)
                ShowCrownResultsStep();
            return;
        }
        case UIPopupId::ATMCashoutRedeemPopup: {
            auto* popup = dynamic_cast<ATMCashoutRedeemPopups*>(GetPopup(popupId));
            // Without reward data there is no tag, so the prize cannot be told and the flow is
            // left as it is.
            if (!popup || !popup->CurrentCashoutRewardData()) return;
            // Redeemed, the prize is being claimed: the claim's answer goes on.
            if (popup->didRedeem) {
                // While this is set, EndStalledFlows leaves the flow alone although no popup
                // shows. The claim's completion handler clears it; an error popup shown meanwhile
                // marks the claim as failed.
                resultsFlowAwaitsClaim_ = true;
                return;
            }
            const auto tag = popup->CurrentCashoutRewardData()->extraInfo;
            // The popup was closed without redeeming. A Royale prize leads on to the crown results
            // only if there are crown rewards; a crown prize ends the flow. The tourney tag
            // matches neither, so that prize does not move this flow.
            if (tag == kRoyaleCash)
                crownRewards ? ShowCrownResultsStep() : EndTournamentResetUIFlow();
            else if (tag == kCrownGiftCard || tag == kCrownCash)
                EndTournamentResetUIFlow();
            return;
        }
        case UIPopupId::OrderDetailPaypalPopup: {
            auto* popup = dynamic_cast<OrderDetailPaypalPopup*>(GetPopup(popupId));
            if (!popup || !popup->CurrentCashoutRewardData()) return;
            const auto tag = popup->CurrentCashoutRewardData()->extraInfo;
            // The order popup closes the cash path, with the same choice by tag as above; the gift
            // card tag is not handled here.
            if (tag == kRoyaleCash)
                crownRewards ? ShowCrownResultsStep() : EndTournamentResetUIFlow();
            else if (tag == kCrownCash)
                EndTournamentResetUIFlow();
            return;
        }
        default:
            return;
    }
}

// The answer to a crown claim. An answer that arrives after the flow has ended is dropped, so it
// cannot open a popup outside the flow.
void UIManager::OnClaimCrownTournamentPrizeComplete() {
    if (!tournamentResetUIFlowStarted_) return;
    resultsFlowAwaitsClaim_ = false;
    resultsFlowClaimFailed_ = false;
    auto* player = PlayerManager::Instance();
    // Only a cash prize has an order popup to show, and closing that popup carries the flow on.
    if (player && !IsEmpty(player->crownTournamentRewards) &&
        player->CrownTournamentRewardTypeAvailable("ATM_CASH")) {
        orderDetailPaypalFromCollectFlow = true;
        ShowPopup(UIPopupId::OrderDetailPaypalPopup, true);
    }
    // Without a cash prize nothing is shown here, so no close event follows from it; the watch
    // ends the flow unless another popup is still up.
    WatchFlows();
}

// The Royale counterpart of the crown handler. The close check then uses the order popup's tag to
// go on to the crown results or to end.
void UIManager::OnClaimCrownRoyalePrizeComplete() {
    if (!tournamentResetUIFlowStarted_) return;
    resultsFlowAwaitsClaim_ = false;
    resultsFlowClaimFailed_ = false;
    auto* player = PlayerManager::Instance();
    if (player && !IsEmpty(player->crownRoyaleRewards) &&
        player->CrownRoyaleRewardTypeAvailable("ATM_CASH")) {
        orderDetailPaypalFromCollectFlow = true;
        ShowPopup(UIPopupId::OrderDetailPaypalPopup, true);
    }
    WatchFlows();
}

// ------------------------------------------------------------------ the tourney claim flow

void UIManager::OnClaimTourneyRewardButton(const std::optional<TourneyHistoryData>& data,
                                           const std::string& source) {
    auto* player = PlayerManager::Instance();
    if (!data || !player) return;
    // The entry and the source are kept because the completion handler and the tracking read them
    // later, once the claim has been answered.
    player->selectedTourneyHistoryData = data;
    tourneyClaimRewardSource_ = source;
    // An entry without a prize counts as 0 and starts no flow.
    const int32_t amount = data->prize ? data->prize->amount : 0;
    if (amount <= 0) return;
    const auto currency = data->prize->currencyCode;
    if (currency == "ROLLS") {
        // Rolls are claimed directly, without a redeem popup. The flags are set before the claim
        // is sent, because OnClaimTourneyRewardComplete drops an answer that finds no flow
        // started.
        tourneyClaimRewardUIFlowStarted_ = true;
        claimFlowAwaitsClaim_ = true;
        claimFlowClaimFailed_ = false;
        player->ClaimTourneyPrize(data->eventId.value_or(""));
    } else if (currency == "ATM_CASH") {
        tourneyClaimRewardUIFlowStarted_ = true;
        // Cash is not claimed yet: the flow first waits on the redeem popup, and the close check
        // sets this flag once the player has redeemed.
        claimFlowAwaitsClaim_ = false;
        claimFlowClaimFailed_ = false;
        CashoutRewardData reward;
        reward.type = std::string(engine::EnumToName(GlobalEnums::CashoutRewardType::ATM_CASH_PCT));
        reward.amount = amount;
        // By this tag the close check knows that a redeem popup closed without redeeming belongs
        // to this flow.
        reward.extraInfo = kTourneyCash;
        player->cashoutRewardData = std::move(reward);
        ShowPopup(UIPopupId::ATMCashoutRedeemPopup, true);
    } else {
        // Other currencies start no flow, though the entry and the source stay selected.
        return;
    }
    WatchFlows();
}

// As in the results flow, the state is cleared before listeners run, so one of them may start a
// new claim.
void UIManager::EndTourneyClaimRewardUIFlow() {
    tourneyClaimRewardUIFlowStarted_ = false;
    claimFlowAwaitsClaim_ = false;
    claimFlowClaimFailed_ = false;
    OnTourneyClaimRewardUIFlowComplete.Raise();
}

void UIManager::OnClaimTourneyRewardComplete() {
    // A claim answered after its flow ended (it failed and was sent again) shows nothing more.
    if (!tourneyClaimRewardUIFlowStarted_) return;
    claimFlowAwaitsClaim_ = false;
    claimFlowClaimFailed_ = false;
    UpdateActiveCurrencyBars(0.5f);
    auto* player = PlayerManager::Instance();
    if (player) {
        const auto& selected = player->selectedTourneyHistoryData;
        // A currency code that is not set compares unequal and takes the other branch. Cash keeps
        // the flow open until the order popup closes; other prizes end it here.
        if (selected && selected->prize && selected->prize->currencyCode == "ATM_CASH") {
            orderDetailPaypalFromCollectFlow = true;
            ShowPopup(UIPopupId::OrderDetailPaypalPopup, true);
        } else {
            EndTourneyClaimRewardUIFlow();
        }
        player->cashoutRewardData.reset();
        // This test guards TrackTourneyPrizeCollected, which reads the entry without checking it.
        if (player->selectedTourneyHistoryData) TrackTourneyPrizeCollected();
    }
    // Does nothing if the flow has just ended and no results flow runs; otherwise it covers an
    // order popup that did not appear.
    WatchFlows();
}

// Needs a player and a selected history entry; the caller has checked both.
void UIManager::TrackTourneyPrizeCollected() {
    auto* player = PlayerManager::Instance();
    const auto& entry = *player->selectedTourneyHistoryData;
    PropertyTable properties;
    properties.Add("Source", tourneyClaimRewardSource_);
    const std::string code = entry.prize ? entry.prize->currencyCode.value_or("") : "";
    // The prize type is left out when the code names no known currency or the currency has no
    // friendly name; the other properties are still sent.
    if (auto currency = engine::EnumFromName<GlobalEnums::CurrencyType>(code))
        if (auto name = PlayerManager::GetCurrencyFriendlyName(*currency))
            properties.Add("Prize Type", *name);
    properties.Add("Prize Amount", int64_t{entry.prize ? entry.prize->amount : 0});
    properties.Add("Place", int64_t{entry.rank});
    properties.Add("Name of Tourney", entry.tourneyName.value_or(""));
    properties.Add("Number of Players", int64_t{entry.totalPlayers});
    // The start time is taken as Unix milliseconds and reported as the device's local date.
    properties.Add("Date Entered", LocalShortDate(entry.startedAt));
    player->TrackEvent("Collect Varnel\u2019s Cash Prize", properties);
}

void UIManager::OnClosePopupTourneyClaimRewardUIFlowCheck(UIPopupId popupId, bool) {
    // Closing the order popup is this flow's last step, whatever tag its reward carries.
    if (popupId == UIPopupId::OrderDetailPaypalPopup) {
        EndTourneyClaimRewardUIFlow();
        return;
    }
    if (popupId != UIPopupId::ATMCashoutRedeemPopup) return;
    auto* popup = dynamic_cast<ATMCashoutRedeemPopups*>(GetPopup(popupId));
    if (!popup || !popup->CurrentCashoutRewardData()) return;
    if (popup->didRedeem) {
        // From here the claim's answer or an error popup decides, so the watch must not end the
        // flow for showing nothing.
        claimFlowAwaitsClaim_ = true;
        return;
    }
    // Closed without redeeming, the popup ends the flow only for a tourney prize; the crown and
    // Royale tags belong to the results flow.
    if (popup->CurrentCashoutRewardData()->extraInfo == kTourneyCash) EndTourneyClaimRewardUIFlow();
}

// ------------------------------------------------------------------ flows that wait on nothing

void UIManager::OnErrorPopupShownDuringFlows() {
    // The claim a flow waits for failed: the error popup answers for it now.
    if (tournamentResetUIFlowStarted_ && resultsFlowAwaitsClaim_) resultsFlowClaimFailed_ = true;
    // The event does not say which claim failed, so if both flows are waiting, both are marked. A
    // flow that is not waiting for a claim is untouched.
    if (tourneyClaimRewardUIFlowStarted_ && claimFlowAwaitsClaim_) claimFlowClaimFailed_ = true;
}

// Ends the flows marked by OnErrorPopupShownDuringFlows and tells whether there were any. Ending a
// flow clears its mark, so a repeated call does not end it twice.
bool UIManager::EndFlowsWithFailedClaims() {
    bool ended = false;
    if (tournamentResetUIFlowStarted_ && resultsFlowClaimFailed_) {
        DebugLogs::Log("The tournament results flow ends: its claim failed");
        EndTournamentResetUIFlow();
        ended = true;
    }
    if (tourneyClaimRewardUIFlowStarted_ && claimFlowClaimFailed_) {
        DebugLogs::Log("The tourney claim flow ends: its claim failed");
        EndTourneyClaimRewardUIFlow();
        ended = true;
    }
    return ended;
}

// With claimFlow set, only the redeem and order popups count, since the tourney flow uses no
// others; the results flow checks all five.
bool UIManager::AnyFlowPopupShown(bool claimFlow) const {
    const UIPopupId resultsPopups[] = {UIPopupId::TournamentResultsPopup, UIPopupId::TournamentRewardsPopup,
                                       UIPopupId::TournamentConsolationPopup,
                                       UIPopupId::ATMCashoutRedeemPopup, UIPopupId::OrderDetailPaypalPopup};
    for (auto id : resultsPopups) {
        if (claimFlow && id != UIPopupId::ATMCashoutRedeemPopup && id != UIPopupId::OrderDetailPaypalPopup)
            continue;
        // A popup may exist but be inactive, and that does not count as shown.
        if (auto* popup = GetPopup(id); popup && popup->gameObject()->activeSelf()) return true;
    }
    return false;
}

// A handle other than 0 means that a check is already pending, so repeated calls leave just one.
// The call is also harmless when no flow runs.
void UIManager::WatchFlows() {
    if ((!tournamentResetUIFlowStarted_ && !tourneyClaimRewardUIFlowStarted_) || flowWatch_) return;
    flowWatch_ = StartCoroutine(EndStalledFlows());
}

engine::Coroutine UIManager::EndStalledFlows() {
    // A frame later, so that a popup the flow is handing over to has been shown.
    co_await engine::NextFrame();
    // Cleared before anything ends: a listener of a completion event may start a new flow, and
    // WatchFlows would refuse to watch it while the old handle stood.
    flowWatch_ = 0;
    // While another popup shows, its close looks again.
    if (auto* current = currentPopup_.Get(); current && current->gameObject()->activeSelf()) co_return;
    // A flow waiting for its claim is spared, as it rightly shows nothing until the answer comes.
    if (tournamentResetUIFlowStarted_ && !resultsFlowAwaitsClaim_ && !AnyFlowPopupShown(false)) {
        DebugLogs::Log("The tournament results flow ends: nothing of it is shown");
        EndTournamentResetUIFlow();
    }
    // Tested after the results flow has ended, so it sees any change made by that flow's
    // listeners.
    if (tourneyClaimRewardUIFlowStarted_ && !claimFlowAwaitsClaim_ && !AnyFlowPopupShown(true)) {
        DebugLogs::Log("The tourney claim flow ends: nothing of it is shown");
        EndTourneyClaimRewardUIFlow();
    }
}
