// Linking provider sign-ins to players: the social connect's answer codes follow from who owns
// the sign-in and whether the asking player is linked already.
//   103 / 105  the sign-in was free and is now linked to the asking player (105: a player who has
//              not played yet, as when linking at the first sign-in)
//   106        the sign-in is the asking player's already
//   102        the sign-in is another player's and the asking player has no link (account found)
//   104        the sign-in is another player's and the asking player is linked to another sign-in
//              (account mismatch)
#include "game_service.h"

namespace backend {

namespace {

using nlohmann::json;

std::string Text(const json& body, const char* key)
{
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool IsSocialType(const std::string& socialType)
{
    return socialType == "FACEBOOK" || socialType == "GOOGLE" || socialType == "APPLE";
}

// The provider tells the server its user's name; the stand-in has the display name the client sent.
void TakeDisplayName(PlayerRow& player, const std::string& displayName)
{
    if (displayName.empty() || !player.firstName.empty() || !player.lastName.empty()) {
        return;
    }
    const auto space = displayName.find(' ');
    player.firstName = displayName.substr(0, space);
    player.lastName = space == std::string::npos ? std::string() : displayName.substr(space + 1);
}

} // namespace

Reply GameService::SocialConnect(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    auto player = store_.LoadPlayer(uid);
    if (!player) {
        return ErrorReply(404, 404, "unknown player");
    }
    const auto socialType = Text(body, "socialType");
    if (!IsSocialType(socialType)) {
        return ErrorReply(400, 400, "unknown social type");
    }
    const auto token = Text(body, "userAccessToken");
    if (token.empty()) {
        return ErrorReply(403, 403, "the provider token is not valid");
    }
    const auto now = Now();
    const auto subject = SocialStore::SubjectOf(token);
    Transaction transaction(store_.Db());
    const auto link = social_.FindLink(socialType, subject);
    std::optional<PlayerRow> owner;
    if (link && link->uid != uid) {
        owner = store_.LoadPlayer(link->uid);
        // A deleted account holds no sign-in any more.
        if (owner && owner->status == "DELETED") {
            owner.reset();
        }
    }
    int code = 0;
    std::string message;
    if (link && link->uid == uid) {
        code = 106;
        message = "already linked";
    } else if (owner) {
        code = social_.LinksOf(uid).empty() ? 102 : 104;
        message = code == 102 ? "account found" : "account mismatch";
    } else {
        social_.SaveLink(SocialLinkRow{socialType, subject, uid, now});
        player->connected = true;
        player->socialType = socialType;
        TakeDisplayName(*player, Text(body, "userDisplayName"));
        store_.SavePlayer(*player);
        code = player->gamesPlayed == 0 ? 105 : 103;
        message = "linked";
    }
    json balances = json::array();
    if (owner) {
        for (const auto& account : {*player, *owner}) {
            const BalanceRow balance = FreshBalance(account.uid, now);
            balances.push_back({{"uid", account.uid}, {"rolls", balance.rolls}, {"tokens", balance.tokens}});
        }
    }
    transaction.Commit();
    const PlayerRow& account = owner ? *owner : *player;
    return Reply{200,
                 {{"uidRequested", uid},
                  {"uidConnected", account.uid},
                  {"socialType", socialType},
                  {"message", message},
                  {"email", account.email},
                  {"firstName", account.firstName},
                  {"lastName", account.lastName},
                  {"balanceList", std::move(balances)},
                  {"code", code}}};
}

Reply GameService::AdminLinkSocial(const json& body)
{
    std::lock_guard lock(mutex_);
    const auto uid = Text(body, "uid");
    const auto socialType = Text(body, "socialType");
    const auto token = Text(body, "token");
    auto player = store_.LoadPlayer(uid);
    if (!player) {
        return ErrorReply(404, 404, "unknown player");
    }
    if (!IsSocialType(socialType) || token.empty()) {
        return ErrorReply(400, 400, "a link needs socialType FACEBOOK, GOOGLE or APPLE and a token");
    }
    Transaction transaction(store_.Db());
    social_.SaveLink(SocialLinkRow{socialType, SocialStore::SubjectOf(token), uid, Now()});
    player->connected = true;
    player->socialType = socialType;
    store_.SavePlayer(*player);
    transaction.Commit();
    return Reply{200, {{"code", 200}}};
}

Reply GameService::AdminSocialLinks()
{
    std::lock_guard lock(mutex_);
    json links = json::array();
    for (const auto& link : social_.AllLinks()) {
        links.push_back({{"uid", link.uid}, {"socialType", link.socialType}, {"linkedAt", link.linkedAt}});
    }
    return Reply{200, {{"code", 200}, {"links", std::move(links)}}};
}

} // namespace backend
