// State of the stand-in server's claims: the offer-wall offers each player completed, the first
// answer of every claim (so a re-sent claim gets it again and credits nothing twice), every ad
// claim paid, and each player's super crown. Kept in the same SQLite database as the rest of the game state.
#pragma once

#include "sqlite_db.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace backend {

struct OfferRow {
    std::string transactionId;
    std::string uid;
    std::string title;
    int amount = 0;
    std::string currencyId;  // ROLLS or TOKENS
    std::string appId;
    std::int64_t createdAt = 0;
    std::int64_t claimedAt = 0;  // 0 while unclaimed
};

// One rewarded-ad claim the server paid.
struct AdClaimRow {
    std::string uid;
    std::string kind;     // the claim's path end: watchAdRolls, roll, doubleCash, ...
    std::string claimId;  // what makes it one claim: the dice game, or for a hub video its number
    std::string currency;
    int amount = 0;
    std::int64_t paidAt = 0;
};

struct SuperCrownRow {
    std::string uid;
    std::string worldId;
    int totalLifePoints = 0;
    int remainingLifePoints = 0;
    int destroyCrownPrize = 0;
    int remainingRollsUntilSpawn = 0;  // 0: on the board
};

class ClaimStore {
public:
    explicit ClaimStore(Database& db);

    void Clear();

    void InsertOffer(const OfferRow& offer);
    std::vector<OfferRow> UnclaimedOffers(const std::string& uid);
    std::optional<OfferRow> LoadOffer(const std::string& transactionId);
    void MarkOfferClaimed(const std::string& transactionId, std::int64_t now);

    // The first answer of a claim, by the player, the kind of claim and the claim's own id.
    std::optional<std::string> ClaimReply(const std::string& uid, const std::string& kind, const std::string& claimId);
    void SaveClaimReply(const std::string& uid, const std::string& kind, const std::string& claimId,
                        const std::string& replyJson);

    void RecordAdClaim(const AdClaimRow& claim);
    // Oldest first.
    std::vector<AdClaimRow> AdClaims(const std::string& uid);
    int CountAdClaims(const std::string& uid, const std::string& kind);

    std::optional<SuperCrownRow> LoadSuperCrown(const std::string& uid);
    void SaveSuperCrown(const SuperCrownRow& crown);

private:
    Database& db_;
};

} // namespace backend
