// Crown tournaments of the stand-in server.
//
// Both tiers run in the same weekly periods. Crowns won in a period count in both: a player with
// at least 10 is enrolled in the crown ("basic") tier and eligible for the Royale, with at least 50
// enrolled in the Royale too. The leaderboards rank enrolled players and a few house players by
// crowns. When a period ends its standings are kept and every ranked player gets a prize: the crown
// jackpot for the winner and rolls for the others; the Royale jackpot split 50/30/20 between the
// first three and tokens for the others. A tier's status says `reset` while the ended period's
// results are unseen (until the unclaimed-prize call); a prize is claimed once.
#include "game_service.h"
#include "json_fields.h"

#include <algorithm>

namespace backend {

using nlohmann::json;

namespace {

// 604800 seconds; the clock values compared with it must be in seconds too.
constexpr std::int64_t kPeriodSeconds = 7 * GameRules::kDaySeconds;
// Also the threshold for being eligible for the Royale, so changing it moves both.
constexpr int kBasicMinCrowns = 10;
constexpr int kBasicJackpot = 10000; // cents
constexpr int kRoyaleMinCrowns = 50;
constexpr int kRoyaleJackpot = 50000; // cents
// The length of this array sets how many Royale ranks are paid in cash, both in PrizesForRank and
// in the standings. The shares add up to 100.
constexpr int kRoyaleShares[] = {50, 30, 20}; // percent of the jackpot for the first three

struct HousePlayer {
    const char* name;
    int basicCrowns;
    int royaleCrowns; // 0: not in the Royale
};

// These are base values, to which TournamentStandings adds 0 to 4. The minimum crowns are not
// applied to house players, so Di is ranked in the basic tier with a base of 6.
constexpr HousePlayer kHousePlayers[] = {
    {"Ava", 34, 120},
    {"Bo", 21, 88},
    {"Cy", 14, 61},
    {"Di", 6, 0},
};

// Any other text counts as the basic tier, here and in the functions that branch on this test.
bool IsRoyale(const std::string& tier)
{
    return tier == "royale";
}

int MinCrowns(const std::string& tier)
{
    return IsRoyale(tier) ? kRoyaleMinCrowns : kBasicMinCrowns;
}

// The amount is in cents for ATM_CASH and a plain count for ROLLS and TOKENS.
json Prize(const char* currency, int amount)
{
    return {{"reason", "TOURNAMENT"}, {"currencyCode", currency}, {"amount", amount}};
}

// Ranks start at 1, and each rank gets exactly one prize. Second place in the Royale gets 50000 *
// 30 / 100 = 15000 cents; multiplying first keeps the integer division from dropping the share to
// 0.
json PrizesForRank(const std::string& tier, int rank)
{
    if (IsRoyale(tier)) {
        if (rank >= 1 && rank <= static_cast<int>(std::size(kRoyaleShares))) {
            return json::array({Prize("ATM_CASH", kRoyaleJackpot * kRoyaleShares[rank - 1] / 100)});
        }
        return json::array({Prize("TOKENS", 100)});
    }
    switch (rank) {
    case 1:
        return json::array({Prize("ATM_CASH", kBasicJackpot)});
    case 2:
        return json::array({Prize("ROLLS", 100)});
    case 3:
        return json::array({Prize("ROLLS", 50)});
    default:
        return json::array({Prize("ROLLS", 10)});
    }
}

std::string PeriodKey(std::int64_t index)
{
    return std::to_string(index);
}

// Gives "u1:basic:7" for player u1 in period 7. Writing, showing and claiming a result all go
// through this id, so a changed format would cut off the results already stored.
std::string ResultId(const std::string& uid, const std::string& tier, std::int64_t period)
{
    return uid + ":" + tier + ":" + std::to_string(period);
}

// A leaderboard row as the client reads it.
json PublicEntry(json entry)
{
    entry.erase("uid");
    return entry;
}

} // namespace

// Periods have no timer: whichever call comes first after the end closes the old period and opens
// the next. Reading the period can therefore write documents, and callers should hold the lock.
// The result is a period whose end lies after now.
json GameService::CurrentTournamentPeriod(std::int64_t now)
{
    json period;
    if (auto pointer = docs_.Load("tournamentCurrent", "current")) {
        period = docs_.Load("tournamentPeriod", PeriodKey(NumberOf(*pointer, "index"))).value_or(json::object());
    }
    // Without a usable stored period, counting starts at 1 on a multiple of the week length: now =
    // 1000000 gives start 604800 and end 1209600.
    if (!period.contains("index")) {
        const std::int64_t start = now - now % kPeriodSeconds;
        period = {{"index", 1}, {"startTime", start}, {"endTime", start + kPeriodSeconds}};
        docs_.Save("tournamentPeriod", PeriodKey(1), "", period);
        docs_.Save("tournamentCurrent", "current", "", {{"index", 1}});
    }
    while (now >= NumberOf(period, "endTime")) {
        // The closing has to come before the pointer moves on, since the results must be stored
        // under the old index, where the status and claim calls look for them.
        CloseTournamentPeriod(period);
        std::int64_t start = NumberOf(period, "endTime");
        // After a long idle time, whole weeks are skipped instead of being opened and closed one
        // by one. With an end of 1000000 and now = 3000000 the remainder is 185600, so the new
        // period starts at 2814400, still in step with the old rhythm.
        if (now - start >= kPeriodSeconds) {
            start = now - (now - start) % kPeriodSeconds;
        }
        // The index grows by one even when weeks were skipped, so index - 1 is the period closed
        // last.
        const std::int64_t index = NumberOf(period, "index") + 1;
        period = {{"index", index}, {"startTime", start}, {"endTime", start + kPeriodSeconds}};
        docs_.Save("tournamentPeriod", PeriodKey(index), "", period);
        docs_.Save("tournamentCurrent", "current", "", {{"index", index}});
    }
    return period;
}

// Computes the ranking afresh from the crown documents on each call; nothing is stored here.
// CloseTournamentPeriod uses the same calculation to fix the final result.
json GameService::TournamentStandings(const std::string& tier, const json& period)
{
    const std::int64_t index = NumberOf(period, "index");
    json entries = json::array();
    for (const auto& house : kHousePlayers) {
        // House players do a little better or worse from period to period.
        const int base = IsRoyale(tier) ? house.royaleCrowns : house.basicCrowns;
        if (base > 0) {
            // The empty uid marks a house player, which CloseTournamentPeriod uses to give it no
            // result. In period 7 the extra is 7 % 5 = 2, so Ava has 36 basic crowns.
            entries.push_back({{"uid", ""}, {"firstName", house.name}, {"profileImageUrl", ""},
                               {"crowns", base + static_cast<int>(index % 5)}});
        }
    }
    for (const auto& won : docs_.ListAll("crowns")) {
        const int crowns = won.value("crowns", 0);
        // The crown documents of earlier periods stay in the store, so they have to be filtered
        // out by index.
        if (NumberOf(won, "period") != index || crowns < MinCrowns(tier)) {
            continue;
        }
        const auto player = store_.LoadPlayer(TextOf(won, "uid"));
        entries.push_back({{"uid", TextOf(won, "uid")},
                           {"firstName", player ? player->firstName : std::string()},
                           {"profileImageUrl", player ? player->profileImageUrl : std::string()},
                           {"crowns", crowns}});
    }
    // The sort is stable and house players were added first, so on equal crowns a house player
    // stays ahead of a real one.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const json& a, const json& b) { return a.value("crowns", 0) > b.value("crowns", 0); });
    int rank = 0;
    const int total = static_cast<int>(entries.size());
    for (auto& entry : entries) {
        // Ranks run on without gaps or sharing: two players with equal crowns get different ranks
        // and so different prizes.
        entry["rank"] = ++rank;
        entry["rewardImageUrl"] = "";
        // The percentage is rounded up, so first of 7 is (100 + 6) / 7 = 15 and the last is 100.
        // The total cannot be 0 inside this loop. The reward amount is in cents, and 0 outside the
        // cash ranks.
        if (IsRoyale(tier)) {
            const bool cash = rank <= static_cast<int>(std::size(kRoyaleShares));
            const int share = cash ? kRoyaleShares[rank - 1] : 0;
            // The place among all ranked players, as the "top N%" it reads as.
            entry["percentage"] = (rank * 100 + total - 1) / total;
            entry["rewardAmount"] = kRoyaleJackpot * share / 100;
            entry["isInCashPosition"] = cash;
        }
    }
    return entries;
}

// Stores the final board of each tier and one result per real player. It must run once per period:
// a second run would save claimed as false over a prize already paid.
void GameService::CloseTournamentPeriod(const json& period)
{
    const std::int64_t index = NumberOf(period, "index");
    for (const std::string tier : {"basic", "royale"}) {
        const json standings = TournamentStandings(tier, period);
        docs_.Save("tournamentBoard", tier + ":" + PeriodKey(index), "",
                   {{"tier", tier}, {"period", index}, {"endTime", NumberOf(period, "endTime")}, {"entries", standings}});
        for (const auto& entry : standings) {
            const auto uid = TextOf(entry, "uid");
            if (uid.empty()) {
                continue;
            }
            docs_.Save("tournamentResult", ResultId(uid, tier, index), uid,
                       {{"uid", uid},
                        {"tier", tier},
                        {"period", index},
                        {"rank", entry.value("rank", 0)},
                        {"rewards", PrizesForRank(tier, entry.value("rank", 0))},
                        {"claimed", false},
                        {"seen", false}});
        }
    }
}

// Mixes two periods: crowns, rank and enrolment come from the running one, reset from the result
// of the one before. Rank 0 means not on the board. With 12 crowns a player is enrolled in basic
// and eligible for the Royale, but not enrolled there.
json GameService::TournamentStatusJson(const std::string& uid, const std::string& tier, const json& period)
{
    const std::int64_t index = NumberOf(period, "index");
    const auto won = docs_.Load("crowns", uid + ":" + PeriodKey(index));
    const int crowns = won ? won->value("crowns", 0) : 0;
    int rank = 0;
    for (const auto& entry : TournamentStandings(tier, period)) {
        if (TextOf(entry, "uid") == uid) {
            rank = entry.value("rank", 0);
        }
    }
    const auto result = docs_.Load("tournamentResult", ResultId(uid, tier, index - 1));
    json status = {{"enrolled", crowns >= MinCrowns(tier)},
                   {"crownsTotal", crowns},
                   {"userLeaderboardRank", rank},
                   {"reset", result && !result->value("seen", false)}};
    if (IsRoyale(tier)) {
        status["eligible"] = crowns >= kBasicMinCrowns;
    }
    return status;
}

json GameService::TournamentDataJson(const std::string& uid, std::int64_t now)
{
    // Loaded once, so both statuses and the settings describe the same period even if this call
    // has just opened it.
    const json period = CurrentTournamentPeriod(now);
    const std::int64_t start = NumberOf(period, "startTime");
    const std::int64_t end = NumberOf(period, "endTime");
    return {{"basicTournamentStatus", TournamentStatusJson(uid, "basic", period)},
            {"royaleTournamentStatus", TournamentStatusJson(uid, "royale", period)},
            {"tournamentSettings",
             {{"basicStartTime", start},
              {"basicEndTime", end},
              {"basicMinCrownsRequired", kBasicMinCrowns},
              {"basicCashJackpotAmount", kBasicJackpot},
              {"royalStartTime", start},
              {"royalEndTime", end},
              {"royalMinCrownsRequired", kRoyaleMinCrowns},
              {"royalCashJackpotAmount", kRoyaleJackpot},
              {"diceRollDoublesCrowns", 1},
              {"superCrownCrownsMin", 1},
              {"superCrownCrownsMax", 5},
              {"superCrownMaxAllowedHits", 3}}}};
}

// Keeps one running total per player and period by loading, adding and saving, so it relies on the
// caller's lock: two calls at once could lose crowns. Zero and negative amounts change nothing.
void GameService::AddTournamentCrowns(const std::string& uid, int crowns, std::int64_t now)
{
    if (crowns <= 0) {
        return;
    }
    // Asking for the period first makes crowns won after an end count for the new period, not the
    // closed one.
    const std::int64_t index = NumberOf(CurrentTournamentPeriod(now), "index");
    const auto id = uid + ":" + PeriodKey(index);
    const auto won = docs_.Load("crowns", id);
    docs_.Save("crowns", id, uid,
               {{"uid", uid}, {"period", index}, {"crowns", (won ? won->value("crowns", 0) : 0) + crowns}});
}

// Shows the prizes of the last ended period without paying them. ClaimTournamentPrize pays, and it
// too looks only at the last ended period, so a prize can be claimed until the next one closes.
Reply GameService::UnclaimedTournamentPrize(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    const std::int64_t ended = NumberOf(CurrentTournamentPeriod(now), "index") - 1;
    json reply = {{"code", 200}};
    for (const std::string tier : {"basic", "royale"}) {
        json rewards = json::array();
        if (auto result = docs_.Load("tournamentResult", ResultId(uid, tier, ended))) {
            // A claimed prize leaves the list empty, but the result is still marked as seen.
            if (!result->value("claimed", false)) {
                rewards = (*result)["rewards"];
            }
            (*result)["seen"] = true;
            docs_.Save("tournamentResult", ResultId(uid, tier, ended), uid, *result);
        }
        reply[IsRoyale(tier) ? "royaleRewards" : "basicRewards"] = std::move(rewards);
    }
    // Built after the loop, so that reset is already false for the results just marked as seen.
    reply["tournamentData"] = TournamentDataJson(uid, now);
    return Reply{200, std::move(reply)};
}

Reply GameService::TournamentLeaderboard(const std::string& uid, const std::string& tier, bool previous)
{
    std::lock_guard lock(mutex_);
    // Needed for the previous board as well: it closes a period that is due, so that its board
    // exists before it is looked up.
    const json period = CurrentTournamentPeriod(Now());
    json entries = json::array();
    if (!previous) {
        entries = TournamentStandings(tier, period);
    } else if (auto board = docs_.Load("tournamentBoard", tier + ":" + PeriodKey(NumberOf(period, "index") - 1))) {
        entries = (*board)["entries"];
    }
    json leaderboard = json::array();
    json me;
    for (const auto& entry : entries) {
        // The player's own row is picked out while the uid is still there; the rows sent to the
        // client go without it.
        if (TextOf(entry, "uid") == uid) {
            me = PublicEntry(entry);
        }
        leaderboard.push_back(PublicEntry(entry));
    }
    json reply = {{"code", 200}, {"leaderboard", std::move(leaderboard)}};
    // The reply's shape depends on the tier: the Royale gives the player's whole row, or a row of
    // zeros if unranked, while basic gives just the rank, 0 if unranked.
    if (IsRoyale(tier)) {
        reply["currentUser"] = me.is_null() ? json{{"rank", 0}, {"crowns", 0}, {"isInCashPosition", false}} : me;
    } else {
        reply["currentUserRank"] = me.is_null() ? 0 : me.value("rank", 0);
    }
    return Reply{200, std::move(reply)};
}

Reply GameService::TournamentWinners(const std::string& tier)
{
    std::lock_guard lock(mutex_);
    // Called for its effect alone: an ended period is closed here, so its board is among those
    // listed below.
    CurrentTournamentPeriod(Now());
    json winners = json::array();
    for (const auto& board : docs_.ListAll("tournamentBoard")) {
        const auto& entries = board["entries"];
        if (TextOf(board, "tier") != tier || entries.empty()) {
            continue;
        }
        // The first place's cash in cents: 50000 * 50 / 100 = 25000 for the Royale and 10000 for
        // basic.
        const int amount = IsRoyale(tier) ? kRoyaleJackpot * kRoyaleShares[0] / 100 : kBasicJackpot;
        // The entries were saved in rank order, so the first is the winner, who may be a house
        // player. Inserting at the front reverses the order in which the boards are listed.
        winners.insert(winners.begin(), json{{"firstName", TextOf(entries[0], "firstName")},
                                         {"profileImageUrl", TextOf(entries[0], "profileImageUrl")},
                                         {"countryCode", ""},
                                         {"rewardType", "ATM_CASH_PCT"},
                                         {"rewardAmount", amount},
                                         {"rewardImageUrl", ""},
                                         {"jackpotClaimTime", NumberOf(board, "endTime")}});
    }
    return Reply{200, {{"code", 200}, {"winners", std::move(winners)}}};
}

Reply GameService::ClaimTournamentPrize(const std::string& uid, const std::string& tier, const json& body)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    const std::int64_t ended = NumberOf(CurrentTournamentPeriod(now), "index") - 1;
    const auto id = ResultId(uid, tier, ended);
    // This has to come before the claimed test: a repeated request gets the stored first answer,
    // where the test below would turn it away with 409.
    if (auto first = docs_.FirstAnswer(uid, "tournamentClaim", id)) {
        return Reply{200, *first};
    }
    auto result = docs_.Load("tournamentResult", id);
    if (!result || result->value("claimed", false) || (*result)["rewards"].empty()) {
        return ErrorReply(409, 409, "no tournament prize to claim");
    }
    Transaction transaction(store_.Db());
    BalanceRow balance = FreshBalance(uid, now);
    const auto orderCash = PayPrizes(uid, (*result)["rewards"], TextOf(body, "email"), balance, now);
    // Leaving here comes before the result is marked as claimed, so the player can try again with
    // an address.
    if (!orderCash) {
        return ErrorReply(400, 400, "a cash prize needs a PayPal address");
    }
    (*result)["claimed"] = true;
    docs_.Save("tournamentResult", id, uid, *result);
    store_.SaveBalance(balance);
    json answer = {{"code", 200}, {"balance", BalanceJson(balance)}};
    // A null order means the prizes held no cash to pay out, and the field is then left out of the
    // answer.
    if (!orderCash->is_null()) {
        answer["orderCash"] = *orderCash;
    }
    // Saved in the same transaction as the claim and the balance, so a paid prize and the answer
    // to repeat for it belong together.
    docs_.SaveFirstAnswer(uid, "tournamentClaim", id, answer);
    transaction.Commit();
    return Reply{200, std::move(answer)};
}

Reply GameService::AdminAddCrowns(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    if (!store_.LoadPlayer(uid)) {
        return ErrorReply(404, 404, "unknown player");
    }
    // AddTournamentCrowns does not check that the player exists, hence the test above.
    AddTournamentCrowns(uid, static_cast<int>(NumberOf(body, "crowns")), now);
    return Reply{200, {{"code", 200}, {"tournamentData", TournamentDataJson(uid, now)}}};
}

// Ends the running period early by moving its end to now and letting the usual rollover do the
// rest. The next period starts at this moment, so later ones follow the new rhythm.
Reply GameService::AdminEndTournamentPeriod()
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    json period = CurrentTournamentPeriod(now);
    period["endTime"] = now;
    docs_.Save("tournamentPeriod", PeriodKey(NumberOf(period, "index")), "", period);
    // The same now is passed again, so the end just saved counts as reached and the period is
    // closed in this call.
    const json next = CurrentTournamentPeriod(now);
    return Reply{200, {{"code", 200}, {"ended", NumberOf(period, "index")}, {"running", next}}};
}

} // namespace backend
