// Which player each provider sign-in is linked to, in the same SQLite database as the rest of the
// game state. The stand-in takes a provider token as naming the provider's user; only a hash of it
// is kept.
#pragma once

#include "sqlite_db.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace backend {

struct SocialLinkRow {
    std::string socialType;  // FACEBOOK, GOOGLE or APPLE
    std::string subject;     // SHA-256 of the provider token, in hex
    std::string uid;
    std::int64_t linkedAt = 0;
};

class SocialStore {
public:
    explicit SocialStore(Database& db);

    void Clear();

    // The hex SHA-256 of a provider token: the key a sign-in is stored under.
    static std::string SubjectOf(const std::string& token);

    std::optional<SocialLinkRow> FindLink(const std::string& socialType, const std::string& subject);
    // Links the sign-in to the player, replacing an earlier owner.
    void SaveLink(const SocialLinkRow& link);
    std::vector<SocialLinkRow> LinksOf(const std::string& uid);
    std::vector<SocialLinkRow> AllLinks();

private:
    Database& db_;
};

} // namespace backend
