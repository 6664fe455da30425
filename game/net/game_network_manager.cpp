/*
 * Puts new calls and re-sends through ProcessRequest, which asks the recovery object for
 * permission before it starts the request's Process coroutine. MakeRequest and Send also store the
 * request in lastRequest, the slot RetryLastRequest reads; RetryRequest leaves that slot alone.
 * Once an answer has arrived, Process reports to OnRequestConnectionEnd before the success or
 * error callbacks run. Player state is read from PlayerManager at each call and not cached here.
 */
#include "game/net/game_network_manager.h"

#include "engine/core/settings.h"
#include "game/core/debug_logs.h"
#include "game/core/platform_utils.h"
#include "game/player/player_manager.h"

void GameNetworkManager::MakeRequest(std::shared_ptr<NetworkRequest> request, bool showAnimation) {
    lastRequest = request;
    ProcessRequest(std::move(request), showAnimation);
}

void GameNetworkManager::RetryRequest(std::shared_ptr<NetworkRequest> request, const std::string& jwtToken) {
    if (!request) return;
    auto* game = dynamic_cast<GameNetworkRequest*>(request.get());
    // The authentication never carries a bearer header, even when it is the one re-sent.
    if (!game || game->UsesBearerToken()) {
        // The argument mainly tells that a token was obtained: the header takes the player's
        // current token, and the argument itself only when there is no player manager.
        if (!jwtToken.empty()) {
            auto* player = PlayerManager::Instance();
            request->UpdateHeader("Authorization", "Bearer " + (player ? player->GetJwtToken() : jwtToken));
        }
        // Marked whatever the token: the bound on re-authentication must not depend on it.
        if (game) game->resentWithFreshToken = true;
    }
    ProcessRequest(std::move(request), true);
}

void GameNetworkManager::RetryLastRequest() {
    if (!lastRequest) return;
    if (GameNetworkRequest::IsRefusal(lastRequest->LastStatus())) {
        DebugLogs::LogWarning("The last request was refused; not sent again: " + lastRequest->GetUrl());
        return;
    }
    ProcessRequest(lastRequest, true);
}

void GameNetworkManager::ProcessRequest(std::shared_ptr<NetworkRequest> request, bool showAnimation) {
    // A request stopped here raises no start event and runs no callback. MaySend also lets the
    // call's proof note the state before the change, so every send has to pass through it.
    if (!request || !recovery_.MaySend(*request)) return;
    if (showAnimation && OnConnectionStart.HasSubscribers()) OnConnectionStart.Raise();
    StartCoroutine(request->Process());
}

void GameNetworkManager::OnRequestConnectionEnd(const std::shared_ptr<NetworkRequest>&) {
    if (OnConnectionEnd.HasSubscribers()) OnConnectionEnd.Raise();
}

// "base//" becomes "base", so the slash that GetUrl adds gives "base/v1".
std::string GameNetworkManager::ServerAddress() {
    auto address = engine::Settings::GetString("serverAddress");
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

std::string GameNetworkManager::CurrentPlayerId() {
    auto* player = PlayerManager::Instance();
    return player ? player->GetPlayerId() : std::string();
}

bool GameNetworkManager::IsPlayerLoggedIn() const {
    auto* player = PlayerManager::Instance();
    return player && !player->GetPlayerId().empty();
}

bool GameNetworkManager::PassesGuard(Guard guard) const {
    switch (guard) {
        case Guard::None: return true;
        case Guard::Manager: return PlayerManager::Instance() != nullptr;
        // Login looks at the player id only; the token is checked later, in MaySend.
        case Guard::Login: return PlayerManager::Instance() != nullptr && IsPlayerLoggedIn();
    }
    return false;
}

void GameNetworkManager::Send(const std::shared_ptr<GameNetworkRequest>& request, Callback onSuccess, Callback onError,
                              bool showAnimation) {
    // The request must not be null, and its callbacks are attached before the exchange that will
    // run them starts.
    request->SetCallbacks(std::move(onSuccess), std::move(onError));
    lastRequest = request;
    ProcessRequest(request, showAnimation);
}

void GameNetworkManager::OnDestroy() {
    if (IsInstance()) PlatformUtils::Shutdown();
}

