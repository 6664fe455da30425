/*
 * Keeps offers, first claim answers, paid ad claims and super crowns in four SQLite tables,
 * reached through the Database passed in. Values move between columns and structs by position, so
 * a column list, its bindings and its reader have to change together. The constructor creates the
 * tables before the other methods prepare statements on them. No transaction is opened and no lock
 * taken here, so a caller that must change several rows as one step wraps the calls itself.
 */
#include "claim_store.h"

namespace backend {

namespace {

// IF NOT EXISTS keeps the rows of a database that is opened again, but it also means that a column
// changed here does not reach a table that already exists. ad_claims declares no key and relies on
// SQLite's implicit rowid, by which AdClaims sorts.
constexpr const char* kClaimSchema = R"sql(
CREATE TABLE IF NOT EXISTS offers (
  transaction_id TEXT PRIMARY KEY,
  uid TEXT NOT NULL,
  title TEXT NOT NULL,
  amount INTEGER NOT NULL,
  currency_id TEXT NOT NULL,
  app_id TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  claimed_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS claim_replies (
  uid TEXT NOT NULL,
  kind TEXT NOT NULL,
  claim_id TEXT NOT NULL,
  reply TEXT NOT NULL,
  PRIMARY KEY (uid, kind, claim_id)
);
CREATE TABLE IF NOT EXISTS ad_claims (
  uid TEXT NOT NULL,
  kind TEXT NOT NULL,
  claim_id TEXT NOT NULL,
  currency TEXT NOT NULL,
  amount INTEGER NOT NULL,
  paid_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS super_crowns (
  uid TEXT PRIMARY KEY,
  world_id TEXT NOT NULL,
  total_life_points INTEGER NOT NULL,
  remaining_life_points INTEGER NOT NULL,
  destroy_crown_prize INTEGER NOT NULL,
  remaining_rolls_until_spawn INTEGER NOT NULL
);
)sql";

// Shared by the insert and both selects. The order must match the indexes 0 to 7 in ReadOffer and
// the order of the values bound in InsertOffer.
#define BACKEND_OFFER_COLUMNS "transaction_id, uid, title, amount, currency_id, app_id, created_at, claimed_at"

OfferRow ReadOffer(const Statement& s)
{
    OfferRow o;
    o.transactionId = s.Text(0);
    o.uid = s.Text(1);
    o.title = s.Text(2);
    o.amount = static_cast<int>(s.Int(3));
    o.currencyId = s.Text(4);
    o.appId = s.Text(5);
    o.createdAt = s.Int(6);
    o.claimedAt = s.Int(7);
    return o;
}

} // namespace

ClaimStore::ClaimStore(Database& db) : db_(db)
{
    db_.ExecScript(kClaimSchema);
}

void ClaimStore::Clear()
{
    db_.Exec("DELETE FROM offers");
    db_.Exec("DELETE FROM claim_replies");
    db_.Exec("DELETE FROM ad_claims");
    db_.Exec("DELETE FROM super_crowns");
}

// A plain INSERT: a transaction id that is already in the table breaks the primary key and does
// not replace the first offer.
void ClaimStore::InsertOffer(const OfferRow& o)
{
    db_.Exec("INSERT INTO offers (" BACKEND_OFFER_COLUMNS ") VALUES (?, ?, ?, ?, ?, ?, ?, ?)", o.transactionId, o.uid,
             o.title, o.amount, o.currencyId, o.appId, o.createdAt, o.claimedAt);
}

std::vector<OfferRow> ClaimStore::UnclaimedOffers(const std::string& uid)
{
    // The rowid settles the order of offers with the same created_at, so the list comes out the
    // same way on each call.
    auto s = db_.Prepare("SELECT " BACKEND_OFFER_COLUMNS
                         " FROM offers WHERE uid = ? AND claimed_at = 0 ORDER BY created_at, rowid");
    s.BindAll(uid);
    std::vector<OfferRow> offers;
    while (s.Step()) {
        offers.push_back(ReadOffer(s));
    }
    return offers;
}

std::optional<OfferRow> ClaimStore::LoadOffer(const std::string& transactionId)
{
    auto s = db_.Prepare("SELECT " BACKEND_OFFER_COLUMNS " FROM offers WHERE transaction_id = ?");
    s.BindAll(transactionId);
    if (!s.Step()) {
        return std::nullopt;
    }
    return ReadOffer(s);
}

// now must not be 0, because 0 marks an offer as unclaimed. The update does not look at the old
// value: a second call overwrites the first claim time, and an unknown id changes no row.
void ClaimStore::MarkOfferClaimed(const std::string& transactionId, std::int64_t now)
{
    db_.Exec("UPDATE offers SET claimed_at = ? WHERE transaction_id = ?", now, transactionId);
}

std::optional<std::string> ClaimStore::ClaimReply(const std::string& uid, const std::string& kind,
                                                  const std::string& claimId)
{
    auto s = db_.Prepare("SELECT reply FROM claim_replies WHERE uid = ? AND kind = ? AND claim_id = ?");
    s.BindAll(uid, kind, claimId);
    if (!s.Step()) {
        return std::nullopt;
    }
    return s.Text(0);
}

// Replaces an answer stored under the same three keys, so the first answer survives as long as
// callers ask ClaimReply before they save.
void ClaimStore::SaveClaimReply(const std::string& uid, const std::string& kind, const std::string& claimId,
                                const std::string& replyJson)
{
    db_.Exec("INSERT OR REPLACE INTO claim_replies (uid, kind, claim_id, reply) VALUES (?, ?, ?, ?)", uid, kind, claimId,
             replyJson);
}

void ClaimStore::RecordAdClaim(const AdClaimRow& c)
{
    db_.Exec("INSERT INTO ad_claims (uid, kind, claim_id, currency, amount, paid_at) VALUES (?, ?, ?, ?, ?, ?)", c.uid,
             c.kind, c.claimId, c.currency, c.amount, c.paidAt);
}

std::vector<AdClaimRow> ClaimStore::AdClaims(const std::string& uid)
{
    auto s = db_.Prepare("SELECT uid, kind, claim_id, currency, amount, paid_at FROM ad_claims WHERE uid = ? ORDER BY rowid");
    s.BindAll(uid);
    std::vector<AdClaimRow> claims;
    while (s.Step()) {
        AdClaimRow c;
        c.uid = s.Text(0);
        c.kind = s.Text(1);
        c.claimId = s.Text(2);
        c.currency = s.Text(3);
        c.amount = static_cast<int>(s.Int(4));
        c.paidAt = s.Int(5);
        claims.push_back(std::move(c));
    }
    return claims;
}

int ClaimStore::CountAdClaims(const std::string& uid, const std::string& kind)
{
    // COUNT(*) yields one row even when nothing matches, so a player without claims gets 0.
    // GameService::AdClaim numbers a new hub video with this count plus one.
    auto s = db_.Prepare("SELECT COUNT(*) FROM ad_claims WHERE uid = ? AND kind = ?");
    s.BindAll(uid, kind);
    return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

std::optional<SuperCrownRow> ClaimStore::LoadSuperCrown(const std::string& uid)
{
    auto s = db_.Prepare("SELECT uid, world_id, total_life_points, remaining_life_points, destroy_crown_prize, "
                         "remaining_rolls_until_spawn FROM super_crowns WHERE uid = ?");
    s.BindAll(uid);
    if (!s.Step()) {
        return std::nullopt;
    }
    SuperCrownRow c;
    c.uid = s.Text(0);
    c.worldId = s.Text(1);
    c.totalLifePoints = static_cast<int>(s.Int(2));
    c.remainingLifePoints = static_cast<int>(s.Int(3));
    c.destroyCrownPrize = static_cast<int>(s.Int(4));
    c.remainingRollsUntilSpawn = static_cast<int>(s.Int(5));
    return c;
}

// There is one row for a player, replaced as a whole, so the struct passed in must carry the
// fields that did not change too.
void ClaimStore::SaveSuperCrown(const SuperCrownRow& c)
{
    db_.Exec("INSERT OR REPLACE INTO super_crowns (uid, world_id, total_life_points, remaining_life_points, "
             "destroy_crown_prize, remaining_rolls_until_spawn) VALUES (?, ?, ?, ?, ?, ?)",
             c.uid, c.worldId, c.totalLifePoints, c.remainingLifePoints, c.destroyCrownPrize,
             c.remainingRollsUntilSpawn);
}

} // namespace backend
