/*
 * Builds and sends the account requests of GameNetworkManager. The calls share one path: pass a
 * guard, create the request, fill a body where one is needed, and hand both callbacks on to Send.
 * A call stopped by its guard returns before a request exists, and nothing in these functions then
 * invokes its callbacks. The three social connects go through one shared template, and two of the
 * reads also insist on a player id first.
 */
#include "engine/core/settings.h"
#include "game/core/debug_logs.h"
#include "game/core/platform_utils.h"
#include "game/core/string_constants.h"
#include "game/net/game_network_manager.h"
#include "game/net/requests/account_requests.h"
#include "game/player/player_manager.h"
#include "game/services/plugins_manager.h"
#include "game/services/remote_config.h"

namespace {

// The three social connects differ only in the plugin they read and the type they name. Without
// the plugin the token and name are left out.
template <class Plugin, class ReadToken>
void SendSocialConnect(GameNetworkManager& network, PluginsManager::PluginType type, const char* socialType,
                       ReadToken readToken, GameNetworkManager::Callback onSuccess,
                       GameNetworkManager::Callback onError) {
    auto* plugins = PluginsManager::Instance();
    // Null when there is no plugin manager, when the plugin is missing or when it is of another
    // class; the request is sent in all three cases, just with less in it.
    auto* plugin = plugins ? dynamic_cast<const Plugin*>(plugins->GetPlugin(type)) : nullptr;
    auto request = NetworkRequest::Create<SocialAccountRequest>();
    auto body = std::make_shared<SocialAccountRequest::RequestHelper>();
    body->uid = GameNetworkManager::CurrentPlayerId();
    body->socialType = socialType;
    if (plugin) {
        // The token is read through a callable because the plugins expose it differently: two have
        // a GetAccessToken method, the Apple one a CurrentAccessToken field.
        body->userAccessToken = readToken(*plugin);
        body->userDisplayName = plugin->UserDisplayName;
    }
    request->SetRequestPayload(body);
    network.Send(request, std::move(onSuccess), std::move(onError));
}

// A path that ends in the player id addresses another resource without one: such a call is not sent.
bool HasPlayerIdForPath(const char* call) {
    // On false the caller returns without sending, so a screen waiting for one of the callbacks
    // gets no answer from here; the warning names the call that was dropped.
    if (!GameNetworkManager::CurrentPlayerId().empty()) return true;
    DebugLogs::LogWarning(std::string(call) + ": no player id, not sent");
    return false;
}

}  // namespace

// Identifies the device by its client token alone; no player id goes into the body, unlike in
// Auth.
void GameNetworkManager::Register(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Manager)) return;
    auto request = NetworkRequest::Create<RegisterRequest>();
    auto body = std::make_shared<RegisterRequest::RequestHelper>();
    // PlayerManager must exist by now: its instance is used unchecked here and in Auth, while
    // UpdateUserSocialToken tests it.
    body->clientToken = PlayerManager::Instance()->GetClientToken();
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

// Sends the player id together with the client token and the country code, so the id has to be
// known before this is called for an existing player.
void GameNetworkManager::Auth(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Manager)) return;
    auto request = NetworkRequest::Create<AuthRequest>();
    auto body = std::make_shared<AuthRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    body->clientToken = PlayerManager::Instance()->GetClientToken();
    body->countryCode = PlatformUtils::GetCountryCode();
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::AuthorizeFacebookToken(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::None)) return;
    // The plugin class, the plugin type and the social type have to name the same provider. If
    // class and type disagree, the cast in the template gives null and the request leaves without
    // token and name.
    SendSocialConnect<FacebookPlugin>(
        *this, PluginsManager::PluginType::Facebook, PlayerManager::SocialType::Facebook,
        [](const FacebookPlugin& p) { return p.GetAccessToken(); }, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::AuthorizeGoogleSignInToken(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::None)) return;
    SendSocialConnect<GoogleSignInPlugin>(
        *this, PluginsManager::PluginType::GoogleSignIn, PlayerManager::SocialType::Google,
        [](const GoogleSignInPlugin& p) { return p.GetAccessToken(); }, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::AuthorizeAppleSignInToken(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::None)) return;
    SendSocialConnect<AppleSignInPlugin>(
        *this, PluginsManager::PluginType::AppleSignIn, PlayerManager::SocialType::Apple,
        [](const AppleSignInPlugin& p) { return p.CurrentAccessToken; }, std::move(onSuccess), std::move(onError));
}

// Sends the credentials already stored with the player, where the Authorize calls above ask the
// plugin for them.
void GameNetworkManager::UpdateUserSocialToken(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::None)) return;
    auto request = NetworkRequest::Create<UpdateUserSocialTokenRequest>();
    auto body = std::make_shared<UpdateUserSocialTokenRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    // Without a PlayerManager the request still goes out, carrying the player id and leaving the
    // two social fields at their defaults.
    if (auto* player = PlayerManager::Instance()) {
        body->socialType = player->playerCredentials.socialId;
        body->userAccessToken = player->playerCredentials.socialToken;
    }
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::GetSocialBonus(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::None)) return;
    auto request = NetworkRequest::Create<SocialBonusRequest>();
    auto body = std::make_shared<SocialBonusRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

// Needs the login guard and sets no payload, so nothing about the account is passed along here.
void GameNetworkManager::DeleteAccount(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    Send(NetworkRequest::Create<DeleteAccountRequest>(), std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::GetGameData(Callback onSuccess, Callback onError) {
    // The guard is tested first; the id check, and with it the warning, is reached only when the
    // guard has passed.
    if (!PassesGuard(Guard::Manager) || !HasPlayerIdForPath("GetGameData")) return;
    Send(NetworkRequest::Create<GameDataRequest>(), std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::GetBalance(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Manager) || !HasPlayerIdForPath("GetBalance")) return;
    Send(NetworkRequest::Create<GetBalanceRequest>(), std::move(onSuccess), std::move(onError));
}

// Sets no payload either, but relies on the login guard alone, without the player id check of the
// two reads above.
void GameNetworkManager::GetUserAppStatus(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    Send(NetworkRequest::Create<GetUserAppStatusRequest>(), std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::ClaimWelcomeRolls(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    auto request = NetworkRequest::Create<ClaimWelcomeBonusRequest>();
    auto body = std::make_shared<ClaimWelcomeBonusRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    // The operators can skip the tutorial for new players.
    body->skip = !RemoteConfig::GetBool(StringConstants::RemoteConfigDisplayOnboarding);
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

// The body names the player and no multiplier, so which one gets unlocked is not chosen here.
void GameNetworkManager::UnlockDiceRollMultiplier(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    auto request = NetworkRequest::Create<UnlockDiceRollMultiplierRequest>();
    auto body = std::make_shared<UnlockDiceRollMultiplierRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}
