#include "game/net/game_network_request.h"

#include "engine/net/reachability.h"
#include "game/core/debug_logs.h"
#include "game/net/game_network_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/error_popup.h"

void GameNetworkRequest::SetRequestPayload(std::shared_ptr<const GameNetworkRequestHelper> payload) {
    if (!payload) return;
    requestHelper = payload;
    requestPayload = payload->ToBodyJson();
}

void GameNetworkRequest::SetCallbacks(Callback onSuccess, Callback onError) {
    NetworkRequest::SetCallbacks(std::move(onSuccess), &GameNetworkRequest::OnErrorDefault);
    onErrorSpecific = std::move(onError);
}

bool GameNetworkRequest::IsError() const {
    if (IsWebRequestError()) return true;
    if (GetResponsePayload().empty()) return false;
    const auto* reply = ParsedReply();
    if (!reply) return true;
    GameNetworkResponseHelper result;
    engine::ReadInto(result, *reply);
    return !IsSuccessCode(result.code);
}

void GameNetworkRequest::AddDefaultHeaders() {
    AddHeader("Content-Type", "application/json");
    auto* player = PlayerManager::Instance();
    if (player) accountEpoch = player->AccountEpoch();
    if (UsesBearerToken()) AddHeader("Authorization", "Bearer " + (player ? player->GetJwtToken() : std::string()));
    AddCallHeaders();
}

std::string GameNetworkRequest::GetUrl() const { return GameNetworkManager::ServerAddress() + "/" + GetApiVersion(); }

void GameNetworkRequest::OnErrorDefault(const std::shared_ptr<NetworkRequest>& request) {
    if (!request) return;
    DebugLogs::LogWarning("Request failed: " + request->GetUrl());
    auto status = request->GetResponseCode();
    auto* player = PlayerManager::Instance();
    auto* game = dynamic_cast<GameNetworkRequest*>(request.get());
    if (player && game && game->accountEpoch != player->AccountEpoch()) {
        DebugLogs::LogWarning("Not sent again: the request belongs to an account this device forgot");
        return;
    }
    bool verified = engine::ReachabilityChecker::Current()->Status() == engine::NetworkStatus::NetVerified;
    if (status != 0 && verified) {
        if (status == 401) {
            // Authenticating again cannot help the authentication itself, nor a call that was just
            // re-sent after one: those end in the server error instead of a loop.
            if (game && (!game->UsesBearerToken() || game->resentWithFreshToken)) {
                if (player) player->HoldForPlayer(request);
                ErrorPopup::ShowError(ErrorType::ServerError);
            } else if (player) {
                player->Reauthenticate(request);
            }
            return;
        }
        // A refusal that a re-send cannot change goes to the call's own handling, when it has one.
        if (status >= 400 && status < 500 && game && game->onErrorSpecific) {
            game->onErrorSpecific(request);
            return;
        }
        if (!game || game->retryRequestOnError()) {
            if (player) player->RetryRequest(request);
        } else if (game->onErrorSpecific) {
            game->onErrorSpecific(request);
        }
        return;
    }
    // Every request lost to the connection waits, in order, until the network is verified again.
    if (player) player->ParkUntilConnected(request);
    ErrorPopup::ShowError(ErrorType::InternetConnection);
}
