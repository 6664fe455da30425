/*
 * Maps a provider type and the hash of a sign-in token to a player's uid, in one table that the
 * constructor creates when it is absent. Callers get the hash from SubjectOf and pass it to
 * FindLink or put it in the row for SaveLink; neither of these hashes anything itself. The reading
 * methods share ReadLink, so their SELECT lists must keep its column order.
 */
#include "social_store.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>

namespace backend {

namespace {

// The paired key gives a sign-in one owner at most, while one uid may stand in several rows.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS social_links (
  social_type TEXT NOT NULL,
  subject TEXT NOT NULL,
  uid TEXT NOT NULL,
  linked_at INTEGER NOT NULL,
  PRIMARY KEY (social_type, subject)
);
)sql";

SocialLinkRow ReadLink(const Statement& s)
{
    return SocialLinkRow{s.Text(0), s.Text(1), s.Text(2), s.Int(3)};
}

std::vector<SocialLinkRow> ReadAll(Statement& statement)
{
    std::vector<SocialLinkRow> links;
    while (statement.Step()) {
        links.push_back(ReadLink(statement));
    }
    return links;
}

} // namespace

SocialStore::SocialStore(Database& db) : db_(db)
{
    db_.ExecScript(kSchema);
}

void SocialStore::Clear()
{
    db_.Exec("DELETE FROM social_links");
}

std::string SocialStore::SubjectOf(const std::string& token)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(token.data(), token.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
        throw DatabaseError("SHA-256 failed");
    }
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        char pair[3];
        // Two digits per byte, with a leading zero: byte 10 becomes "0a". The 32 digest bytes give
        // 64 characters, and the third char of pair holds the terminator.
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

std::optional<SocialLinkRow> SocialStore::FindLink(const std::string& socialType, const std::string& subject)
{
    auto statement = db_.Prepare(
        "SELECT social_type, subject, uid, linked_at FROM social_links WHERE social_type = ? AND subject = ?");
    statement.BindAll(socialType, subject);
    if (!statement.Step()) {
        return std::nullopt;
    }
    return ReadLink(statement);
}

void SocialStore::SaveLink(const SocialLinkRow& link)
{
    // A clash on (social_type, subject) deletes the old row first, so uid and linked_at are both
    // taken from the new link.
    db_.Exec("INSERT OR REPLACE INTO social_links (social_type, subject, uid, linked_at) VALUES (?, ?, ?, ?)",
             link.socialType, link.subject, link.uid, link.linkedAt);
}

std::vector<SocialLinkRow> SocialStore::LinksOf(const std::string& uid)
{
    auto statement = db_.Prepare(
        "SELECT social_type, subject, uid, linked_at FROM social_links WHERE uid = ? ORDER BY linked_at, social_type");
    statement.BindAll(uid);
    return ReadAll(statement);
}

std::vector<SocialLinkRow> SocialStore::AllLinks()
{
    auto statement =
        db_.Prepare("SELECT social_type, subject, uid, linked_at FROM social_links ORDER BY linked_at, social_type");
    return ReadAll(statement);
}

} // namespace backend
