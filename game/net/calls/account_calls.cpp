#include "game/core/platform_utils.h"
#include "game/net/game_network_manager.h"
#include "game/net/requests/account_requests.h"
#include "game/player/player_manager.h"

void GameNetworkManager::Register(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Manager)) return;
    auto request = NetworkRequest::Create<RegisterRequest>();
    auto body = std::make_shared<RegisterRequest::RequestHelper>();
    body->clientToken = PlayerManager::Instance()->GetClientToken();
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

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

void GameNetworkManager::GetGameData(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Manager)) return;
    Send(NetworkRequest::Create<GameDataRequest>(), std::move(onSuccess), std::move(onError));
}
