// The offer wall and the super crown of the stand-in server.
#include "game_service.h"

#include <algorithm>
#include <set>

namespace backend {

using nlohmann::json;

namespace {

// A missing key and a value of another type both give the fallback, so {"title": 5} reads as if no
// title was sent. An empty string is still a string and is returned as it is.
std::string TextField(const json& body, const char* key, const std::string& fallback)
{
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// A claimedAt of 0 means unclaimed, and both claim fields follow from it: the flag goes out as the
// text "true" or "false", and the time stays an empty string until the claim. Times travel as
// decimal strings, while the amount stays a number.
json OfferJson(const OfferRow& o)
{
    return {{"uid", o.uid},
            {"transactionId", o.transactionId},
            {"title", o.title},
            {"amount", o.amount},
            {"currencyId", o.currencyId},
            {"claimed", o.claimedAt != 0 ? "true" : "false"},
            {"claimedAt", o.claimedAt != 0 ? std::to_string(o.claimedAt) : std::string()},
            {"appId", o.appId},
            {"createdAt", std::to_string(o.createdAt)}};
}

} // namespace

// ---------------------------------------------------------------- offer wall

Reply GameService::UnclaimedOffers(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    json offers = json::array();
    for (const auto& offer : claims_.UnclaimedOffers(uid)) {
        offers.push_back(OfferJson(offer));
    }
    return Reply{200, {{"code", 200}, {"offers", std::move(offers)}}};
}

Reply GameService::ClaimOffers(const std::string& uid, const json& body)
{
    // The set sorts the ids and drops repeats, so the request's order does not matter:
    // ["b","a","b"] and ["a","b"] both become the claim "a,b".
    std::set<std::string> transactions;
    if (auto it = body.find("transactions"); it != body.end() && it->is_array()) {
        for (const auto& id : *it) {
            // Dropping empty ids also keeps the join below right, because it takes an empty
            // claimId to mean that no id has been added yet.
            if (id.is_string() && !id.get<std::string>().empty()) {
                transactions.insert(id.get<std::string>());
            }
        }
    }
    // The claim's id is its set of transactions: the same claim sent again gets the first answer.
    std::string claimId;
    for (const auto& id : transactions) {
        claimId += (claimId.empty() ? "" : ",") + id;
    }
    std::lock_guard lock(mutex_);
    if (auto first = claims_.ClaimReply(uid, "offers", claimId)) {
        return Reply{200, json::parse(*first, nullptr, false)};
    }
    const auto now = Now();
    // The claimed marks, the new balance and the stored reply are all written before the one
    // Commit at the end, so an offer is not marked as claimed without its payment.
    Transaction transaction(store_.Db());
    BalanceRow balance = FreshBalance(uid, now);
    int rolls = 0;
    // An offer is credited once, whichever claim names it first; others' offers are not touched.
    for (const auto& id : transactions) {
        auto offer = claims_.LoadOffer(id);
        // Unknown, foreign and already claimed offers are skipped without an error. After a claim
        // of "a", a claim of "a,b" has a new claimId, credits only b and still answers 200.
        if (!offer || offer->uid != uid || offer->claimedAt != 0) {
            continue;
        }
        if (offer->currencyId == "TOKENS") {
            balance.tokens += offer->amount;
        } else {
            balance.rolls += offer->amount;
            // Counts only the rolls won by this claim, for rollsReward; tokens show up in the
            // balance alone.
            rolls += offer->amount;
        }
        claims_.MarkOfferClaimed(id, now);
    }
    // Runs after the credits, so that it works on the new number of rolls, and before the save and
    // the reply, so that both hold the same balance.
    ApplyRefill(balance, now);
    store_.SaveBalance(balance);
    json reply = {{"code", 200},
                  {"balance", BalanceJson(balance)},
                  {"rollsReward", Reward("OFFER_WALL", "ROLLS", rolls)}};
    // A claim without usable ids is not remembered, since all such claims of a player would share
    // the empty key.
    if (!claimId.empty()) {
        claims_.SaveClaimReply(uid, "offers", claimId, reply.dump());
    }
    transaction.Commit();
    return Reply{200, std::move(reply)};
}

Reply GameService::AdminGrantOffer(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    if (!store_.LoadPlayer(uid)) {
        return ErrorReply(404, 404, "unknown player");
    }
    OfferRow offer;
    offer.uid = uid;
    offer.currencyId = TextField(body, "currencyId", "ROLLS");
    // A missing or non-integer amount becomes 0, which the check below refuses together with
    // negative ones.
    offer.amount = body.contains("amount") && body["amount"].is_number_integer() ? body["amount"].get<int>() : 0;
    if ((offer.currencyId != "ROLLS" && offer.currencyId != "TOKENS") || offer.amount <= 0) {
        return ErrorReply(400, 400, "an offer pays a positive amount of ROLLS or TOKENS");
    }
    offer.title = TextField(body, "title", "Offer");
    offer.appId = TextField(body, "appId", "local-offer-wall");
    offer.transactionId = "t" + RandomHex(8, false);
    offer.createdAt = Now();
    claims_.InsertOffer(offer);
    return Reply{200, {{"code", 200}, {"offer", OfferJson(offer)}}};
}

// ---------------------------------------------------------------- super crown

SuperCrownRow GameService::CurrentSuperCrown(const std::string& uid)
{
    // A player without a saved crown gets a full one built here. It is not stored by this call;
    // CrownsAfterRoll saves it after the first roll.
    if (auto crown = claims_.LoadSuperCrown(uid)) {
        return *crown;
    }
    SuperCrownRow crown;
    crown.uid = uid;
    crown.worldId = worlds_.ChainWorldIds().empty() ? std::string() : worlds_.ChainWorldIds().front();
    crown.totalLifePoints = crown.remainingLifePoints = GameRules::kSuperCrownLifePoints;
    crown.destroyCrownPrize = GameRules::kSuperCrownDestroyPrize;
    return crown;
}

json GameService::SuperCrownJson(const SuperCrownRow& c)
{
    return {{"uid", c.uid},
            {"worldId", c.worldId},
            {"totalLifePoints", c.totalLifePoints},
            {"remainingLifePoints", c.remainingLifePoints},
            {"destroyCrownPrize", c.destroyCrownPrize},
            {"remainingRollsUntilSpawn", c.remainingRollsUntilSpawn}};
}

// Moves the crown on by one roll. A crown is either waiting to spawn, with
// remainingRollsUntilSpawn above 0, or on a board and open to hits; a single roll never does both.
json GameService::CrownsAfterRoll(const std::string& uid, const DiceGameRow& game, int crownHits, std::int64_t now)
{
    SuperCrownRow crown = CurrentSuperCrown(uid);
    int counted = 0;
    bool destroyed = false;
    if (crown.remainingRollsUntilSpawn > 0) {
        // Not on a board: the roll brings the next crown closer, hits count for nothing.
        if (--crown.remainingRollsUntilSpawn == 0) {
            // The roll that ends the wait only restores the life points. Hits count from the next
            // roll on.
            crown.remainingLifePoints = crown.totalLifePoints;
        }
    } else {
        crown.worldId = game.worldId;
        // Hits are limited by the cap per roll and by the life left: with 2 life points left and a
        // cap of at least 2, 5 reported hits count as 2. The life points therefore cannot drop
        // below 0.
        counted = std::clamp(crownHits, 0, std::min(GameRules::kSuperCrownMaxHitsPerRoll, crown.remainingLifePoints));
        crown.remainingLifePoints -= counted;
        if (crown.remainingLifePoints <= 0) {
            destroyed = true;
            crown.remainingLifePoints = 0;
            crown.remainingRollsUntilSpawn = GameRules::kSuperCrownRespawnRolls;
        }
    }
    claims_.SaveSuperCrown(crown);
    // The destroying roll earns its counted hits and the prize on top. A double pays separately,
    // even while the crown is waiting to spawn.
    const int hitWon = counted + (destroyed ? crown.destroyCrownPrize : 0);
    const int doubleWon = game.dice1 == game.dice2 ? GameRules::kCrownsPerDouble : 0;
    // The crowns of a roll count in the running tournament period.
    if (hitWon + doubleWon > 0) AddTournamentCrowns(uid, hitWon + doubleWon, now);
    // Read after the crowns are added, so that the statuses sent back already include this roll.
    const json statuses = TournamentDataJson(uid, now);
    return {{"crownsHitWon", hitWon},
            {"crownsDoubleWin", doubleWon},
            {"wasCrownDestroyed", destroyed},
            {"basicStatus", statuses["basicTournamentStatus"]},
            {"royaleStatus", statuses["royaleTournamentStatus"]},
            {"superCrown", SuperCrownJson(crown)}};
}

} // namespace backend
