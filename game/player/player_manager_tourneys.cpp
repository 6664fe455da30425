// Cash tourneys: the templates on offer, joining, the running session, the history with its
// leaderboards, prizes and refunds, and the red dots of an uncollected prize.
#include <algorithm>

#include "engine/core/local_calendar.h"
#include "game/core/debug_logs.h"
#include "game/core/server_time.h"
#include "game/net/game_network_manager.h"
#include "game/net/requests/competition_requests.h"
#include "game/player/player_manager.h"
#include "game/player/player_replies.h"
#include "game/worlds/worlds_manager.h"

namespace {
// 24 × 60 × 60 seconds at 10,000,000 ticks each. The dismissal dates in the player file are in
// this unit, so another value would stop saved dates from matching.
constexpr int64_t kTicksPerDay = 864000000000;  // 100 ns ticks
}  // namespace

// ------------------------------------------------------------------ templates

void PlayerManager::GetAvailableTourneys() {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->GetTourneyTypes(
        [this](const RequestPtr& r) {
            // An empty answer leaves the earlier list in place and does not raise the completion
            // event.
            auto reply = ReadReplyOf<GetTourneyTypesRequest>(r);
            if (!reply) return ReportEmptyAnswer(r);
            availableTourneys = std::move(reply->templates);
            // The answer may come without a list, and the event is raised then too. Templates with
            // an equal sortIndex keep the order they arrived in.
            if (availableTourneys)
                std::stable_sort(
                    availableTourneys->begin(), availableTourneys->end(),
                    [](const TourneyData& a, const TourneyData& b) { return a.sortIndex < b.sortIndex; });
            OnGetAvailableTourneysComplete.Raise();
        },
        nullptr);
}

// Adds up the prize pool per currency, in the order each currency first appears. Prizes of 100 A,
// 50 B and 200 A give A 300, then B 50. The result is empty when no templates are loaded or the id
// is not among them.
std::vector<RewardResultData> PlayerManager::GetTourneyPrizePoolSums(const std::string& templateId) const {
    std::vector<RewardResultData> sums;
    if (!availableTourneys) return sums;
    auto tourney = std::find_if(availableTourneys->begin(), availableTourneys->end(),
                                [&](const TourneyData& t) { return t.templateId == templateId; });
    if (tourney == availableTourneys->end()) return sums;
    for (const auto& prize : tourney->prizePool) {
        auto sum = std::find_if(sums.begin(), sums.end(), [&](const RewardResultData& s) {
            return s.currencyCode == prize.currencyCode;
        });
        if (sum != sums.end()) {
            sum->amount += prize.amount;
            continue;
        }
        // First prize of this currency: it opens a new sum, and later prizes of the same code are
        // added to it above.
        RewardResultData total;
        total.currencyCode = prize.currencyCode;
        total.amount = prize.amount;
        sums.push_back(std::move(total));
    }
    return sums;
}

// ------------------------------------------------------------------ joining and the session

void PlayerManager::JoinTourney(const std::string& templateId, bool isFree) {
    // Kept before the call goes out, because OnJoinTourneyRetrieved passes this id to the
    // not-active event instead of taking one from the answer.
    lastJoinAttemptTemplateId = templateId;
    if (auto* network = GameNetworkManager::Instance())
        network->JoinTourney([this](const RequestPtr& r) { OnJoinTourneyRetrieved(r); }, nullptr, templateId,
                             isFree);
}

void PlayerManager::OnJoinTourneyRetrieved(const RequestPtr& request) {
    auto reply = ReadReplyOf<JoinTourneyRequest>(request);
    if (!reply) return ReportEmptyAnswer(request);
    // Tested before the session, so a template that is not active gets its own event and leaves
    // balance, running session and player file untouched.
    if (reply->code == JoinTourneyRequest::TourneyTemplateNotActiveStatusCode) {
        OnJoinTourneyNotActive.Raise(lastJoinAttemptTemplateId);
        return;
    }
    // Joined without a session to play: the answer is of no use; a re-sent join gets the first one.
    if (!reply->userSession) return ReportEmptyAnswer(request);
    // Balance, session and saved id are all in place before the completion event, so its listeners
    // can read any of them.
    UpdatePlayerInventoryData(reply->balance);
    StartTourneyMinigameSession(*reply->userSession);
    // A session without an instance id is saved as an empty string, the same value that the end of
    // a session leaves.
    playerLocalData.lastEnteredTourneyInstanceId = reply->userSession->instanceId.value_or("");
    SavePlayerLocalData();
    OnJoinTourneyComplete.Raise();
}

// Turns the session of a join answer into the record that later updates replace. Only six fields
// are copied; the template id and the times stay at their defaults.
void PlayerManager::StartTourneyMinigameSession(const PlayerTourneySessionData& session) {
    PlayerTourneySessionUpdateData running;
    running.instanceId = session.instanceId;
    running.sessionState = session.sessionState;
    running.score = session.score;
    running.sessionDuration = session.sessionDuration;
    running.superCrown = session.superCrown;
    running.nextDice = session.nextDice;
    // Replacing the whole record starts the crown counts at 0 and hasDestroyedSuperCrown at false,
    // so nothing of an earlier session carries over.
    playerTourneySessionData = std::move(running);
    // Runs after the new session is stored, and saves only once the location change and the reset
    // are done. Without a worlds manager the session still starts.
    if (auto* worlds = WorldsManager::Instance()) {
        worlds->ChangeSuperCrownLocation(tourneyWorldId);
        worlds->ResetWorldSuperCrownChangeLocationSave(tourneyWorldId);
        worlds->SaveWorldsSuperCrownSaveData();
    }
    // Drops the result of the previous session, so it cannot be taken for the result of the one
    // just started.
    playerTourneyEndSessionData.reset();
}

void PlayerManager::UpdatePlayerTourneySession() {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->UpdatePlayerTourneySession(
        [this](const RequestPtr& r) {
            auto reply = ReadReplyOf<UpdatePlayerTourneySessionRequest>(r);
            if (!reply) return ReportEmptyAnswer(r);
            // The answer's session replaces the held one instead of being merged into it. It is
            // stored first because the worlds manager is handed only the world id, not the
            // session.
            playerTourneySessionData = std::move(reply->userSession);
            if (auto* worlds = WorldsManager::Instance())
                worlds->OnUpdatePlayerTourneySessionSuperCrownUpdate(tourneyWorldId);
            OnUpdatePlayerTourneySessionComplete.Raise();
        },
        nullptr);
}

void PlayerManager::EndPlayerTourneySession() {
    if (auto* network = GameNetworkManager::Instance())
        network->EndPlayerTourneySession([this](const RequestPtr& r) { OnEndTourneySessionRetrieved(r); },
                                         nullptr);
}

void PlayerManager::OnEndTourneySessionRetrieved(const RequestPtr& request) {
    auto reply = ReadReplyOf<EndPlayerTourneySessionRequest>(request);
    if (!reply) return ReportEmptyAnswer(request);
    // The final result has a field of its own; playerTourneySessionData is not changed here.
    playerTourneyEndSessionData = std::move(reply->userSession);
    // The id is cleared only once an answer has been read. After an empty one, the player file
    // still names the session as entered.
    playerLocalData.lastEnteredTourneyInstanceId.clear();
    SavePlayerLocalData();
    OnEndPlayerTourneySessionComplete.Raise();
}

// ------------------------------------------------------------------ history, prizes and refunds

void PlayerManager::GetTourneyHistory() {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->GetTourneyHistory(
        [this](const RequestPtr& r) {
            auto reply = ReadReplyOf<GetTourneyHistoryRequest>(r);
            if (!reply) return ReportEmptyAnswer(r);
            tourneyHistory = std::move(reply->userHistory);
            if (tourneyHistory)
                std::stable_sort(tourneyHistory->begin(), tourneyHistory->end(),
                                 [](const TourneyHistoryData& a, const TourneyHistoryData& b) {
                                     // Descending order puts the latest start first; entries with
                                     // equal starts keep the order of the answer.
                                     return a.startedAt > b.startedAt;
                                 });
            OnGetTourneyHistory.Raise();
        },
        nullptr);
}

void PlayerManager::GetTourneyLeaderboard(const std::string& eventId) {
    if (auto* network = GameNetworkManager::Instance())
        network->GetTourneyLeaderboard(
            eventId, [this](const RequestPtr& r) { OnTourneyLeaderboardRetrieved(r); }, nullptr);
}

void PlayerManager::OnTourneyLeaderboardRetrieved(const RequestPtr& request) {
    auto reply = ReadReplyOf<GetTourneyLeaderboardRequest>(request);
    if (!reply) return ReportEmptyAnswer(request);
    // Only the leaderboard of an event in the history is kept; a stray answer changes nothing.
    const bool known = reply->eventId && tourneyHistory &&
                       std::any_of(tourneyHistory->begin(), tourneyHistory->end(),
                                   [&](const TourneyHistoryData& h) { return h.eventId == reply->eventId; });
    // An answer without an event id, or one that comes before any history is loaded, does not
    // count as known. The event below is raised either way, so listeners must not take it as proof
    // of a new leaderboard.
    if (known) {
        tourneyCurrentleaderboard = std::move(reply->leaderboard);
        tourneyCurrentleaderboardCurrentUser = std::move(reply->currentUser);
    }
    OnGetTourneyLeaderboard.Raise();
}

void PlayerManager::ClaimTourneyPrize(const std::string& tourneyId) {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->ClaimTourneyPrize(
        [this](const RequestPtr& r) {
            auto reply = ReadReplyOf<ClaimTourneyRewardRequest>(r);
            if (!reply) return ReportEmptyAnswer(r);
            UpdatePlayerInventoryData(reply->balance);
            // Set before the event, so listeners find the order that belongs to this claim. The
            // history is not edited here; its entries stay as last fetched.
            selectedCashOrderItemData = reply->orderCash;
            OnClaimTourneyPrizeComplete.Raise();
        },
        nullptr, tourneyId);
}

void PlayerManager::RefundPlayerTourneyEntryFee() {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->RefundPlayerTourneyEntryFee(
        [this](const RequestPtr& r) {
            auto reply = ReadReplyOf<RefundPlayerTourneyEntryFeeRequest>(r);
            if (!reply) return ReportEmptyAnswer(r);
            UpdatePlayerInventoryData(reply->balance);
            OnRefundPlayerTourneyEntryFeeComplete.Raise();
        },
        nullptr);
}

// An absent entry is not refundable, so callers may pass the result of a failed lookup without
// testing it first.
bool PlayerManager::IsTourneyRefundable(const std::optional<TourneyHistoryData>& entry) {
    return entry && entry->playerSessionState == "REFUNDABLE";
}

std::vector<TourneyHistoryData> PlayerManager::GetRefundableTourneys() const {
    std::vector<TourneyHistoryData> refundable;
    if (!tourneyHistory) return refundable;
    // The matches are copies in history order, so they stay valid when a later answer replaces the
    // history.
    std::copy_if(tourneyHistory->begin(), tourneyHistory->end(), std::back_inserter(refundable),
                 [](const TourneyHistoryData& h) { return IsTourneyRefundable(h); });
    return refundable;
}

// ------------------------------------------------------------------ red dots

int64_t PlayerManager::LocalDayStartTicks() {
    // Every moment of one local day gives the same value, which lets dismissals be compared with
    // plain equality. Day 738000 gives 738000 × 864000000000 = 637632000000000000, well within
    // int64_t.
    const auto today = engine::LocalCalendar::DateAt(ServerTime::Current());
    return engine::LocalCalendar::DaysSinceYearOne(today) * kTicksPerDay;
}

bool PlayerManager::ShouldShowRedDot(GlobalEnums::RedDotSource source) const {
    using RedDotSource = GlobalEnums::RedDotSource;
    // Only these two sources have a rule here; any other never shows a dot.
    if (source != RedDotSource::TourneyButton && source != RedDotSource::TourneyResults) return false;
    if (!tourneyHistory) return false;
    const int64_t today = LocalDayStartTicks();
    const auto& dismissed = playerLocalData.redDotsLastDismissed;
    // A dismissal holds for its own source until the local day changes. A dot dismissed at 23:50
    // can show again from midnight if a prize is still waiting.
    const bool dismissedToday = std::any_of(dismissed.begin(), dismissed.end(), [&](const auto& entry) {
        return entry.source == source && entry.date == today;
    });
    const bool prizeWaiting =
        std::any_of(tourneyHistory->begin(), tourneyHistory->end(),
                    [](const TourneyHistoryData& h) { return h.HasUncollectedPrize(); });
    return prizeWaiting && !dismissedToday && TourneyUnlocked();
}

void PlayerManager::DismissRedDot(GlobalEnums::RedDotSource source) {
    auto& dismissed = playerLocalData.redDotsLastDismissed;
    // Removing the source's older entry first keeps at most one per source, so the saved list does
    // not grow with every dismissal.
    std::erase_if(dismissed, [&](const auto& entry) { return entry.source == source; });
    PlayerLocalData::RedDotLastDimissed entry;
    entry.source = source;
    entry.date = LocalDayStartTicks();
    dismissed.push_back(entry);
    // Saved before the event, so a listener that asks ShouldShowRedDot again already gets the
    // dismissed answer.
    SavePlayerLocalData();
    OnRedDotDimisss.Raise(source);
}
