// The throws of the cash-tourney sessions of the stand-in server, as each session update reported
// them: kept so that a session's score can be checked against what its throws won.
#include "game_service.h"
#include "json_fields.h"

#include <algorithm>
#include <string>

namespace backend {

using nlohmann::json;

// The caller hands over the dice and crowns separately because the seat has moved on: by now its
// nextDice holds the next throw's dice, not the ones this throw was played with.
void GameService::RecordTourneyThrow(const std::string& eventId, const json& seat, const json& dice, const json& body,
                                     int crownsWonHit, int crownsWonDouble, bool destroyed, std::int64_t now)
{
    // The seat has already taken this throw: its count and score include it.
    const auto uid = TextOf(seat, "uid");
    const int number = seat.value("throws", 0);
    // Event, player and throw number form the key, so the third throw of player u7 in event e1 is
    // kept as "e1:u7:3". The uid is also given as owner, which is what AdminTourneyThrows lists
    // by. The hits are kept as reported, before the limit: a report of 9 stays 9 here while
    // crownsWonHit counts 3 for them.
    docs_.Save("tourneyThrow", eventId + ":" + uid + ":" + std::to_string(number), uid,
               {{"eventId", eventId},
                {"throw", number},
                {"dice", dice},
                {"crownHitsReported", NumberOf(body, "crownHits")},
                {"crownsWonHit", crownsWonHit},
                {"crownsWonDouble", crownsWonDouble},
                {"destroyedSuperCrown", destroyed},
                {"scoreAfter", seat.value("score", 0)},
                {"at", now}});
}

// Reads the events with a plain Load, not LoadTourneyEvent, so looking at an overdue session here
// does not end it.
Reply GameService::AdminTourneyThrows(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    auto throws = docs_.List("tourneyThrow", uid);
    // Groups the throws by event, then orders them by number, so throw 10 comes after throw 2, as
    // it would not by the text of the keys.
    std::stable_sort(throws.begin(), throws.end(), [](const json& a, const json& b) {
        if (TextOf(a, "eventId") != TextOf(b, "eventId")) {
            return TextOf(a, "eventId") < TextOf(b, "eventId");
        }
        return a.value("throw", 0) < b.value("throw", 0);
    });
    json sessions = json::array();
    for (const auto& entry : docs_.List("tourneyEntry", uid)) {
        const auto event = docs_.Load("tourneyEvent", TextOf(entry, "eventId"));
        if (!event) {
            continue;
        }
        for (const auto& seat : (*event)["seats"]) {
            if (TextOf(seat, "uid") == uid && !seat.value("house", false)) {
                // Rank and prize are set when the event finishes; until then the row shows rank 0
                // and a null prize.
                sessions.push_back({{"eventId", (*event)["eventId"]},
                                    {"state", seat["state"]},
                                    {"score", seat["score"]},
                                    {"throws", seat["throws"]},
                                    {"fee", seat.value("fee", 0)},
                                    {"rank", seat.value("rank", 0)},
                                    {"prize", seat.value("prize", json())},
                                    {"rewardCollected", seat.value("rewardCollected", false)}});
            }
        }
    }
    return Reply{200, {{"code", 200}, {"sessions", std::move(sessions)}, {"throws", json(std::move(throws))}}};
}

} // namespace backend
