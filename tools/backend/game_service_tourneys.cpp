// Cash tourneys of the stand-in server.
//
// A join pays the template's entry fee in rolls and seats the player in an event of that template
// that still has seats, or a new one; the event's id is the session's instanceId. Every session
// update is one throw: the dice the server chose last time decide the crowns of a double, and the
// super-crown hits the client counted (at most three a throw, only while the crown stands) take its
// life points; destroying it pays its prize and it comes back three throws later. When the first
// session of an event ends, house players take the empty seats; once no session runs the event is
// COMPLETE and its players ranked by score, each paid the template's prize of their place. A
// session ended without a single throw is REFUNDABLE instead: its fee can be refunded. A session
// whose time ran out (its length and a minute's grace) without an end report is ended by the server
// the next time its event is looked at, so an abandoned session neither blocks the player's next
// join nor holds back the other players' places.
#include "game_service.h"
#include "json_fields.h"

#include <algorithm>
#include <chrono>

namespace backend {

using nlohmann::json;

namespace {

// With at most three hits counted a throw, five life points take at least two throws: 5 - 3 leaves
// 2, and the second throw can bring that to 0.
constexpr int kCrownLifePoints = 5;
constexpr int kCrownDestroyPrize = 5;
constexpr int kCrownRespawnThrows = 3;
constexpr int kDoubleCrowns = 2;
constexpr int kMaxCrownHitsPerThrow = 3;
constexpr std::int64_t kDeadlineGraceSeconds = 60;
constexpr int kHouseBestScore = 12;
constexpr const char* kHouseNames[] = {"Ava", "Bo", "Cy", "Di", "Ed", "Flo", "Gus", "Hal", "Ivy", "Jo"};

// Event starts are told in milliseconds, so the events of one second keep their order.
std::int64_t NowMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

json Prize(const char* currency, int amount, int rank)
{
    return {{"reason", "TOURNEY"}, {"currencyCode", currency}, {"amount", amount}, {"rank", rank}};
}

// The templates on offer, not in their sort order: the client sorts them.
const json& TourneyRules()
{
    // Built once and kept for the whole run, so the pointers FindRule gives out stay valid. Each
    // rule needs all the keys TemplateJson reads: operator[] on a const json must not be given a
    // missing key.
    static const json rules = json::array({
        {{"templateId", "tourney-rolls"},
         {"name", "Roll Rumble"},
         {"sortIndex", 2},
         {"entryFee", 10},
         {"numberOfPlayers", 6},
         {"sessionDuration", 300},
         {"freeEntry", false},
         {"prizePool", json::array({Prize("ROLLS", 150, 1), Prize("ROLLS", 75, 2), Prize("ROLLS", 30, 3)})}},
        {{"templateId", "tourney-free"},
         {"name", "Free Roll-Off"},
         {"sortIndex", 0},
         {"entryFee", 0},
         {"numberOfPlayers", 4},
         {"sessionDuration", 180},
         {"freeEntry", true},
         {"prizePool", json::array({Prize("ROLLS", 30, 1), Prize("ROLLS", 20, 2), Prize("ROLLS", 10, 3),
                                    Prize("ROLLS", 5, 4)})}},
        {{"templateId", "tourney-cash"},
         {"name", "Cash Sprint"},
         {"sortIndex", 1},
         {"entryFee", 20},
         {"numberOfPlayers", 5},
         {"sessionDuration", 180},
         {"freeEntry", false},
         {"prizePool", json::array({Prize("ATM_CASH", 500, 1), Prize("ATM_CASH", 200, 2), Prize("ROLLS", 40, 3)})}},
    });
    return rules;
}

// Gives a pointer into the static table, not a copy, or null for an unknown id; callers check for
// null before they use it.
const json* FindRule(const std::string& templateId)
{
    for (const auto& rule : TourneyRules()) {
        if (TextOf(rule, "templateId") == templateId) {
            return &rule;
        }
    }
    return nullptr;
}

// The largest crown win told to the client is that of a destroying throw with all three hits: 5
// for the prize plus 3 for the hits makes 8.
json TemplateJson(const json& rule, bool interstitialRequired)
{
    return {{"templateId", rule["templateId"]},
            {"name", rule["name"]},
            {"backgroundAsset", ""},
            {"sortIndex", rule["sortIndex"]},
            {"entryFee", rule["entryFee"]},
            {"numberOfPlayers", rule["numberOfPlayers"]},
            {"sessionDuration", rule["sessionDuration"]},
            {"limitedTimeOnly", false},
            {"endTime", 0},
            {"prizePool", rule["prizePool"]},
            {"diceRollDoublesCrowns", kDoubleCrowns},
            {"superCrownCrownsMin", kCrownDestroyPrize},
            {"superCrownCrownsMax", kCrownDestroyPrize + kMaxCrownHitsPerThrow},
            {"superCrownMaxAllowedHits", kMaxCrownHitsPerThrow},
            {"freeEntry", rule["freeEntry"]},
            {"interstitialRequired", interstitialRequired}};
}

// The prize of a place, none when the pool pays nothing there.
json PrizeForRank(const json& rule, int rank)
{
    // Places count from 1. Rank 0 marks a seat without a place, so it gets null even if a pool
    // entry lacked its rank and read as 0.
    for (const auto& prize : rule["prizePool"]) {
        if (prize.value("rank", 0) == rank && rank > 0) {
            return prize;
        }
    }
    return json();
}

bool Running(const json& seat)
{
    const auto state = TextOf(seat, "state");
    return state == "STARTED" || state == "IN_PROGRESS";
}

// House seats are passed over, so an empty uid does not match one of them. The pointer leads into
// the event's own seat list: changes through it change the event, and adding a seat to the list
// can leave it dangling.
json* FindSeat(json& event, const std::string& uid)
{
    for (auto& seat : event["seats"]) {
        if (TextOf(seat, "uid") == uid && !seat.value("house", false)) {
            return &seat;
        }
    }
    return nullptr;
}

// Copies the values out of the seat, so an answer built here keeps showing the session as it
// stood, whatever happens to the seat later. The seat need not be in the event's list yet, which
// JoinTourney relies on.
json SessionJson(const json& event, const json& seat, const json& rule)
{
    return {{"instanceId", event["eventId"]},
            {"templateId", event["templateId"]},
            {"sessionState", seat["state"]},
            {"score", seat["score"]},
            {"sessionDuration", rule["sessionDuration"]},
            {"createTime", seat["joinedAt"]},
            {"lastUpdateTime", seat["updatedAt"]},
            {"superCrown", seat["superCrown"]},
            {"nextDice", seat["nextDice"]}};
}

} // namespace

// Ranks and prizes are settled once, when the last running seat has ended. Seats that are not
// COMPLETE, such as a REFUNDABLE one, keep rank 0 and get no prize. The event is changed in
// memory; saving it is left to the caller.
void GameService::FinishTourneyEventIfDone(json& event, std::int64_t now)
{
    auto& seats = event["seats"];
    if (std::any_of(seats.begin(), seats.end(), Running)) {
        return;
    }
    // Pointers into the seat list, so that sorting orders the places without moving the seats
    // themselves. The list must not grow while they are in use.
    std::vector<json*> ranked;
    for (auto& seat : seats) {
        seat["rank"] = 0;
        if (TextOf(seat, "state") == "COMPLETE") {
            ranked.push_back(&seat);
        }
    }
    // The higher score wins, then the earlier end. On a full tie the order of seats decides: when
    // the first player to end and a house player both have 9 and the same endedAt, the player goes
    // first, as the house was added behind.
    std::stable_sort(ranked.begin(), ranked.end(), [](const json* a, const json* b) {
        if (a->value("score", 0) != b->value("score", 0)) {
            return a->value("score", 0) > b->value("score", 0);
        }
        return NumberOf(*a, "endedAt") < NumberOf(*b, "endedAt");
    });
    const json* rule = FindRule(TextOf(event, "templateId"));
    // The index starts at 0 and places at 1. In a pool of three prizes the seat at index 3 gets
    // rank 4 and a null prize, which ClaimTourneyPrize turns down.
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        (*ranked[i])["rank"] = static_cast<int>(i + 1);
        (*ranked[i])["prize"] = rule ? PrizeForRank(*rule, static_cast<int>(i + 1)) : json();
    }
    event["state"] = "COMPLETE";
    event["completedAt"] = now;
}

Reply GameService::TourneyTemplates()
{
    std::lock_guard lock(mutex_);
    json templates = json::array();
    for (const auto& rule : TourneyRules()) {
        // A template without a stored state counts as active with no interstitial; the state
        // exists once AdminSetTourneyTemplate has saved one.
        const auto state = docs_.Load("tourneyTemplate", TextOf(rule, "templateId"));
        if (!state || state->value("active", true)) {
            templates.push_back(TemplateJson(rule, state && state->value("interstitialRequired", false)));
        }
    }
    return Reply{200, {{"code", 200}, {"templates", std::move(templates)}}};
}

// The checks that can turn a join down come before anything is written. The fee, the seat and the
// player's entry are then stored in one transaction, so that a fee is not taken without a seat to
// show for it.
Reply GameService::JoinTourney(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    const auto templateId = TextOf(body, "tourneyId");
    const json* rule = FindRule(templateId);
    const auto state = docs_.Load("tourneyTemplate", templateId);
    // An inactive or unknown tourney is reported by the code in the body, 114, while the HTTP
    // status stays 200.
    if (!rule || (state && !state->value("active", true))) {
        return Reply{200, {{"code", 114}, {"message", "the tourney is not active"}}};
    }
    // One session at a time: the join of the running one, sent again, gets its first answer.
    for (const auto& entry : docs_.List("tourneyEntry", uid)) {
        // Loading through LoadTourneyEvent first ends a session whose time ran out, so an
        // abandoned one no longer counts as running in the check below.
        auto event = LoadTourneyEvent(TextOf(entry, "eventId"), now);
        json* seat = event ? FindSeat(*event, uid) : nullptr;
        if (seat && Running(*seat)) {
            if (TextOf(*event, "templateId") == templateId) {
                // The stored answer is sent as it was, with the balance after the fee and the
                // first dice, and no second fee is taken. It does not follow the throws made
                // since.
                return Reply{200, (*seat)["joinAnswer"]};
            }
            return ErrorReply(409, 409, "another tourney session is running");
        }
    }
    const bool freeTemplate = rule->value("freeEntry", false);
    if (FlagOf(body, "freeEntry") && !freeTemplate) {
        return ErrorReply(409, 409, "the tourney is not free");
    }
    // The fee actually taken is kept on the seat, so a refund gives back that amount and not
    // whatever the template asks later.
    const int fee = freeTemplate ? 0 : rule->value("entryFee", 0);
    Transaction transaction(store_.Db());
    BalanceRow balance = FreshBalance(uid, now);
    if (balance.rolls < fee) {
        return ErrorReply(409, 12001, "not enough rolls");
    }
    balance.rolls -= fee;

    json event;
    // Once the house has sat down an event takes no more players, even if others in it are still
    // playing. Since a player's own end seats the house too, the same player cannot join one event
    // twice, and FindSeat has one seat to find.
    for (auto& open : docs_.ListAll("tourneyEvent")) {
        if (TextOf(open, "templateId") == templateId && TextOf(open, "state") == "IN_PROGRESS" &&
            !open.value("houseSeated", false) && open["seats"].size() < rule->value("numberOfPlayers", 0u)) {
            event = std::move(open);
            break;
        }
    }
    if (event.is_null()) {
        event = {{"eventId", RandomHex(8, false)},
                 {"templateId", templateId},
                 {"createdAtMs", NowMilliseconds()},
                 {"state", "IN_PROGRESS"},
                 {"houseSeated", false},
                 {"seats", json::array()}};
    }
    const auto player = store_.LoadPlayer(uid);
    // The server rolls the first dice here and keeps them on the seat; the first throw is judged
    // by these, not by anything the client sends. A crown with 0 rolls until spawn is standing and
    // can be hit at once.
    json seat = {{"uid", uid},
                 {"firstName", player ? player->firstName : std::string()},
                 {"profileImageUrl", player ? player->profileImageUrl : std::string()},
                 {"house", false},
                 {"state", "STARTED"},
                 {"score", 0},
                 {"throws", 0},
                 {"fee", fee},
                 {"joinedAt", now},
                 {"updatedAt", now},
                 {"superCrown",
                  {{"uid", uid},
                   {"worldId", "world_tourney"},
                   {"totalLifePoints", kCrownLifePoints},
                   {"remainingLifePoints", kCrownLifePoints},
                   {"destroyCrownPrize", kCrownDestroyPrize},
                   {"remainingRollsUntilSpawn", 0},
                   {"simulatedRemainingLifePoints", kCrownLifePoints}}},
                 {"nextDice", json::array({RandomInt(1, 6), RandomInt(1, 6)})},
                 {"rewardCollected", false}};
    // Built before it is stored on the seat and before the seat is moved into the event: the saved
    // answer must not contain itself, and a moved seat has nothing left to read.
    json answer = {{"code", 200}, {"balance", BalanceJson(balance)}, {"userSession", SessionJson(event, seat, *rule)}};
    seat["joinAnswer"] = answer;
    event["seats"].push_back(std::move(seat));
    const auto eventId = TextOf(event, "eventId");
    docs_.Save("tourneyEvent", eventId, "", event);
    // The entry belongs to the player, so later calls can list a player's events by uid without
    // going through all events.
    docs_.Save("tourneyEntry", uid + ":" + eventId, uid, {{"eventId", eventId}});
    store_.SaveBalance(balance);
    transaction.Commit();
    return Reply{200, std::move(answer)};
}

// Plays one throw on a running seat. A repeated call counts as a further throw: unlike a join or
// an end, no earlier answer is looked up.
Reply GameService::UpdateTourneySession(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    const auto eventId = TextOf(body, "tourneySessionId");
    auto event = LoadTourneyEvent(eventId, now);
    json* seat = event ? FindSeat(*event, uid) : nullptr;
    const json* rule = event ? FindRule(TextOf(*event, "templateId")) : nullptr;
    if (!seat || !rule) {
        return ErrorReply(404, 404, "unknown tourney session");
    }
    if (!Running(*seat)) {
        return ErrorReply(409, 409, "the tourney session has ended");
    }
    if (now > NumberOf(*seat, "joinedAt") + NumberOf(*rule, "sessionDuration") + kDeadlineGraceSeconds) {
        return ErrorReply(409, 409, "the tourney session's time is up");
    }
    json& crown = (*seat)["superCrown"];
    // A copy, because nextDice is rolled anew below while the old pair is still needed for the
    // throw's record. Dice of 4 and 4 win two crowns, 4 and 5 win none.
    const json dice = (*seat)["nextDice"];
    const int crownsWonDouble = dice.size() == 2 && dice[0] == dice[1] ? kDoubleCrowns : 0;
    int crownsWonHit = 0;
    bool destroyed = false;
    // Hits count only while the crown stands. Destroyed on throw 4, the counter is set to 3 and
    // throws 5, 6 and 7 bring it to 0 with their hits ignored; throw 8 can hit again.
    if (crown.value("remainingRollsUntilSpawn", 0) == 0) {
        // The client's count is not taken as it comes: -2 becomes 0 and 7 becomes 3.
        const int hits = std::clamp(static_cast<int>(NumberOf(body, "crownHits")), 0, kMaxCrownHitsPerThrow);
        // Each counted hit wins a crown even beyond the life that is left. With 2 points left, 3
        // hits bring life to 0 and win 3 plus the prize of 5, so 8.
        const int life = std::max(0, crown.value("remainingLifePoints", 0) - hits);
        crownsWonHit = hits;
        crown["remainingLifePoints"] = life;
        // Life is filled up at once, though the crown stays away for three throws, so nothing
        // needs resetting when it returns. The answer to this throw therefore shows full life, and
        // hasDestroyedSuperCrown tells what happened.
        if (hits > 0 && life == 0) {
            destroyed = true;
            crownsWonHit += crown.value("destroyCrownPrize", 0);
            crown["remainingRollsUntilSpawn"] = kCrownRespawnThrows;
            crown["remainingLifePoints"] = crown.value("totalLifePoints", kCrownLifePoints);
        }
    } else {
        crown["remainingRollsUntilSpawn"] = crown.value("remainingRollsUntilSpawn", 0) - 1;
    }
    crown["simulatedRemainingLifePoints"] = crown["remainingLifePoints"];
    (*seat)["score"] = seat->value("score", 0) + crownsWonHit + crownsWonDouble;
    (*seat)["throws"] = seat->value("throws", 0) + 1;
    (*seat)["state"] = "IN_PROGRESS";
    (*seat)["updatedAt"] = now;
    (*seat)["nextDice"] = json::array({RandomInt(1, 6), RandomInt(1, 6)});
    // Must follow the updates above, since the record takes its throw number and its score from
    // the seat.
    RecordTourneyThrow(eventId, *seat, dice, body, crownsWonHit, crownsWonDouble, destroyed, now);
    // The session shows the new score and the dice of the next throw. The crowns of this throw are
    // added to the answer alone and are not kept on the seat.
    json session = SessionJson(*event, *seat, *rule);
    session["crownsWonHit"] = crownsWonHit;
    session["crownsWonDouble"] = crownsWonDouble;
    session["hasDestroyedSuperCrown"] = destroyed;
    docs_.Save("tourneyEvent", eventId, "", *event);
    return Reply{200, {{"code", 200}, {"userSession", std::move(session)}}};
}

Reply GameService::EndTourneySession(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    const auto eventId = TextOf(body, "tourneySessionId");
    auto event = LoadTourneyEvent(eventId, now);
    json* seat = event ? FindSeat(*event, uid) : nullptr;
    const json* rule = event ? FindRule(TextOf(*event, "templateId")) : nullptr;
    if (!seat || !rule) {
        return ErrorReply(404, 404, "unknown tourney session");
    }
    // An end report sent again gets the first answer. So does a late report for a session the
    // server ended itself, because that goes through EndTourneySeat and leaves an endAnswer too.
    if (seat->contains("endAnswer")) {
        return Reply{200, (*seat)["endAnswer"]};
    }
    // After this call `seat` may dangle, as seating the house can move the list; only the event is
    // used from here on.
    json answer = EndTourneySeat(*event, *seat, *rule, now);
    docs_.Save("tourneyEvent", eventId, "", *event);
    return Reply{200, std::move(answer)};
}

// The one way a session ends, both on the player's report and when its time runs out. It changes
// the event in memory, and the caller has to save it.
json GameService::EndTourneySeat(json& event, json& seat, const json& rule, std::int64_t now)
{
    seat["state"] = seat.value("throws", 0) > 0 ? "COMPLETE" : "REFUNDABLE";
    seat["endedAt"] = now;
    seat["updatedAt"] = now;
    // Taken while `seat` is still valid and before the places are settled, so the answer carries
    // no rank; the player learns it from the history or the leaderboard.
    json answer = {{"code", 200}, {"userSession", SessionJson(event, seat, rule)}};
    seat["endAnswer"] = answer;
    // The house sits down in the list that holds the seat: from here on `seat` is not used.
    if (!event.value("houseSeated", false)) {
        auto& seats = event["seats"];
        // Fills the event up to its size: with 2 of 6 seats taken, i runs from 2 to 5 and four
        // house players sit down. They are COMPLETE from the start, so they do not hold up the
        // ranking. They have no fee, crown or dice, so code going over all seats must not count on
        // those.
        for (std::size_t i = seats.size(); i < rule.value("numberOfPlayers", 0u); ++i) {
            seats.push_back({{"uid", ""},
                             {"firstName", kHouseNames[i % std::size(kHouseNames)]},
                             {"profileImageUrl", ""},
                             {"house", true},
                             {"state", "COMPLETE"},
                             {"score", RandomInt(0, kHouseBestScore)},
                             {"throws", 1},
                             {"endedAt", now}});
        }
        event["houseSeated"] = true;
    }
    // Comes after the house is seated so that its scores are ranked along with the players'.
    FinishTourneyEventIfDone(event, now);
    return answer;
}

// Ends each overdue session and tells whether there was one, so that the caller knows whether to
// save. An event whose template is unknown is left as it is.
bool GameService::ExpireTourneySeats(json& event, std::int64_t now)
{
    const json* rule = FindRule(TextOf(event, "templateId"));
    if (!rule) {
        return false;
    }
    bool ended = false;
    // By index: ending a seat may seat the house, which grows the list.
    for (std::size_t i = 0; i < event["seats"].size(); ++i) {
        // The reference is taken anew on each turn, since the one before may have been left
        // dangling by a grown list. House seats added on the way are visited too, but are not
        // running.
        json& seat = event["seats"][i];
        // A session of 180 seconds joined at 1000 may run until 1240 with the grace; at 1241 it is
        // ended. Its endedAt is the time it was found overdue, not the deadline, and that counts
        // in a tie.
        if (Running(seat) &&
            now > NumberOf(seat, "joinedAt") + NumberOf(*rule, "sessionDuration") + kDeadlineGraceSeconds) {
            EndTourneySeat(event, seat, *rule, now);
            ended = true;
        }
    }
    return ended;
}

// The calls that act on a session or show it load the event here, so they see overdue sessions
// already ended. It takes no lock itself; its callers hold mutex_. An expiry is saved at once and
// stands even if the caller then answers with an error, but the caller's own changes need their
// own Save.
std::optional<json> GameService::LoadTourneyEvent(const std::string& eventId, std::int64_t now)
{
    auto event = docs_.Load("tourneyEvent", eventId);
    if (event && ExpireTourneySeats(*event, now)) {
        docs_.Save("tourneyEvent", eventId, "", *event);
    }
    return event;
}

Reply GameService::RefundTourneyEntry(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    const auto eventId = TextOf(body, "tourneySessionId");
    // Must come before the state check: after a refund the seat is REFUNDED, and a repeated
    // request would get a 409 instead of its first answer.
    if (auto first = docs_.FirstAnswer(uid, "tourneyRefund", eventId)) {
        return Reply{200, *first};
    }
    auto event = LoadTourneyEvent(eventId, now);
    json* seat = event ? FindSeat(*event, uid) : nullptr;
    if (!seat) {
        return ErrorReply(404, 404, "unknown tourney session");
    }
    if (TextOf(*seat, "state") != "REFUNDABLE") {
        return ErrorReply(409, 409, "the entry is not refundable");
    }
    // The new balance, the REFUNDED state and the stored answer go into one transaction, so that
    // the fee is not given back without the mark that it was.
    Transaction transaction(store_.Db());
    BalanceRow balance = FreshBalance(uid, now);
    balance.rolls += seat->value("fee", 0);
    (*seat)["state"] = "REFUNDED";
    docs_.Save("tourneyEvent", eventId, "", *event);
    store_.SaveBalance(balance);
    json answer = {{"code", 200}, {"balance", BalanceJson(balance)}};
    docs_.SaveFirstAnswer(uid, "tourneyRefund", eventId, answer);
    transaction.Commit();
    return Reply{200, std::move(answer)};
}

Reply GameService::ClaimTourneyPrize(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    const auto eventId = TextOf(body, "tourneySessionId");
    if (auto first = docs_.FirstAnswer(uid, "tourneyClaim", eventId)) {
        return Reply{200, *first};
    }
    auto event = LoadTourneyEvent(eventId, now);
    json* seat = event ? FindSeat(*event, uid) : nullptr;
    if (!seat) {
        return ErrorReply(404, 404, "unknown tourney session");
    }
    // Prizes are set when the event finishes, so a claim made while others still play finds null
    // here and is turned down.
    const json prize = seat->value("prize", json());
    if (TextOf(*event, "state") != "COMPLETE" || !prize.is_object() || prize.value("amount", 0) <= 0 ||
        seat->value("rewardCollected", false)) {
        return ErrorReply(409, 409, "no tourney prize to claim");
    }
    Transaction transaction(store_.Db());
    BalanceRow balance = FreshBalance(uid, now);
    // No value means that a cash prize came without a usable address. Returning then leaves
    // rewardCollected unset, so the player can claim again with one. A null value means that there
    // is no cash order to report.
    const auto orderCash = PayPrizes(uid, json::array({prize}), TextOf(body, "email"), balance, now);
    if (!orderCash) {
        return ErrorReply(400, 400, "a cash prize needs a PayPal address");
    }
    (*seat)["rewardCollected"] = true;
    docs_.Save("tourneyEvent", eventId, "", *event);
    store_.SaveBalance(balance);
    json answer = {{"code", 200}, {"balance", BalanceJson(balance)}};
    if (!orderCash->is_null()) {
        answer["orderCash"] = *orderCash;
    }
    // Stored in the same transaction as the payout, so a claim sent again gets this answer instead
    // of a second prize.
    docs_.SaveFirstAnswer(uid, "tourneyClaim", eventId, answer);
    transaction.Commit();
    return Reply{200, std::move(answer)};
}

Reply GameService::TourneyHistory(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    json history = json::array();
    for (const auto& entry : docs_.List("tourneyEntry", uid)) {
        auto event = LoadTourneyEvent(TextOf(entry, "eventId"), now);
        json* seat = event ? FindSeat(*event, uid) : nullptr;
        const json* rule = event ? FindRule(TextOf(*event, "templateId")) : nullptr;
        if (!seat || !rule) {
            continue;
        }
        // The start is the event's creation in milliseconds, not the moment this player joined.
        // The current players include house players once they are seated.
        json row = {{"rank", seat->value("rank", 0)},
                    {"rewardCollected", seat->value("rewardCollected", false)},
                    {"startedAt", NumberOf(*event, "createdAtMs")},
                    {"currentPlayersCount", (*event)["seats"].size()},
                    {"state", (*event)["state"]},
                    {"playerSessionState", (*seat)["state"]},
                    {"tourneyName", (*rule)["name"]},
                    {"totalPlayers", (*rule)["numberOfPlayers"]},
                    {"backGroundAsset", ""},
                    {"eventId", (*event)["eventId"]},
                    {"entryFee", seat->value("fee", 0)}};
        // A place the pool does not pay holds a null prize; the row then leaves the key out.
        if (seat->contains("prize") && (*seat)["prize"].is_object()) {
            row["prize"] = (*seat)["prize"];
        }
        history.push_back(std::move(row));
    }
    return Reply{200, {{"code", 200}, {"userHistory", std::move(history)}}};
}

Reply GameService::TourneyLeaderboard(const std::string& uid, const std::string& eventId)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    auto event = LoadTourneyEvent(eventId, now);
    const json* rule = event ? FindRule(TextOf(*event, "templateId")) : nullptr;
    // Only a player with a seat in the event may see its board; others get the same answer as for
    // an unknown event.
    if (!event || !rule || !FindSeat(*event, uid)) {
        return ErrorReply(404, 404, "unknown tourney event");
    }
    // Sorted as a copy, so the event keeps its seats in the order they were taken.
    std::vector<json> seats((*event)["seats"].begin(), (*event)["seats"].end());
    const bool complete = TextOf(*event, "state") == "COMPLETE";
    // Final places first; while the event runs, the places as the scores stand.
    std::stable_sort(seats.begin(), seats.end(), [complete](const json& a, const json& b) {
        const int ra = a.value("rank", 0);
        const int rb = b.value("rank", 0);
        if (complete && (ra > 0) != (rb > 0)) {
            return ra > 0;
        }
        if (complete && ra != rb) {
            return ra < rb;
        }
        return a.value("score", 0) > b.value("score", 0);
    });
    json leaderboard = json::array();
    json me;
    // The board has a row for each seat of the template, with blank rows for seats not yet taken.
    for (std::size_t i = 0; i < rule->value("numberOfPlayers", 0u); ++i) {
        json row;
        if (i < seats.size()) {
            // While the event runs, the place and the prize shown with it are provisional and
            // shift with the scores. Once it is complete, a refunded or refundable seat keeps rank
            // 0 and shows no prize.
            const int rank = complete ? seats[i].value("rank", 0) : static_cast<int>(i + 1);
            row = {{"rank", rank},
                   {"firstName", seats[i]["firstName"]},
                   {"profileImageUrl", seats[i]["profileImageUrl"]},
                   {"state", seats[i]["state"]},
                   {"score", seats[i].value("score", 0)},
                   {"rewardImageUrl", ""}};
            if (const json prize = PrizeForRank(*rule, rank); prize.is_object()) {
                row["prize"] = prize;
            }
            if (TextOf(seats[i], "uid") == uid && !seats[i].value("house", false)) {
                // Copied before the row is moved into the list below, which would leave nothing to
                // copy.
                me = row;
            }
        } else {
            row = {{"rank", static_cast<int>(i + 1)}, {"firstName", ""}, {"profileImageUrl", ""}, {"state", ""},
                   {"score", 0}, {"rewardImageUrl", ""}};
        }
        leaderboard.push_back(std::move(row));
    }
    return Reply{200, {{"code", 200}, {"eventId", eventId}, {"leaderboard", std::move(leaderboard)}, {"currentUser", me}}};
}

// Switching a template off hides it and stops joins. Sessions already running go on, because
// throws, ends and claims look at the rule table and not at this state.
Reply GameService::AdminSetTourneyTemplate(const std::string& templateId, const json& body)
{
    std::lock_guard lock(mutex_);
    if (!FindRule(templateId)) {
        return ErrorReply(404, 404, "unknown tourney template");
    }
    // Each setting the body leaves out keeps its value.
    json state = docs_.Load("tourneyTemplate", templateId).value_or(json{{"active", true}, {"interstitialRequired", false}});
    state["active"] = FlagOf(body, "active", state.value("active", true));
    state["interstitialRequired"] = FlagOf(body, "interstitialRequired", state.value("interstitialRequired", false));
    docs_.Save("tourneyTemplate", templateId, "", state);
    return Reply{200, {{"code", 200}}};
}

} // namespace backend
