/*
 * Adds the backend's rules to a plain request: body, headers, address and the test for success.
 * Create calls AddDefaultHeaders once, and the payload and callbacks follow before sending. A
 * failed exchange goes through OnErrorDefault to RequestRecovery, which may call onErrorSpecific;
 * a good one clears the failure state.
 */
#include "game/net/game_network_request.h"

#include "game/net/game_network_manager.h"
#include "game/player/player_manager.h"

void GameNetworkRequest::SetRequestPayload(std::shared_ptr<const GameNetworkRequestHelper> payload) {
    if (!payload) return;
    requestHelper = payload;
    // The body text is fixed here, and each re-send uses it again.
    requestPayload = payload->ToBodyJson();
}

void GameNetworkRequest::SetCallbacks(Callback onSuccess, Callback onError) {
    // The base class appends callbacks, so a second call would run recovery twice for one failure.
    NetworkRequest::SetCallbacks(std::move(onSuccess), &GameNetworkRequest::OnErrorDefault);
    onErrorSpecific = std::move(onError);
}

bool GameNetworkRequest::IsError() const {
    if (IsWebRequestError()) return true;
    // HTTP 200 with an empty body succeeds, but a body that is not a JSON object fails, and so by
    // default does a reply code of 500.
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
    if (auto* recovery = RequestRecovery::Current()) accountEpoch = recovery->AccountEpoch();
    // An empty token leaves just the 7 characters of "Bearer ", which MaySend treats as no token.
    if (UsesBearerToken()) AddHeader("Authorization", "Bearer " + (player ? player->GetJwtToken() : std::string()));
    AddCallHeaders();
}

std::string GameNetworkRequest::GetUrl() const { return GameNetworkManager::ServerAddress() + "/" + GetApiVersion(); }

void GameNetworkRequest::OnErrorDefault(const std::shared_ptr<NetworkRequest>& request) {
    if (auto* recovery = RequestRecovery::Current()) recovery->OnFailure(request);
}

void GameNetworkRequest::OnExchangeSucceeded() {
    resentWithFreshToken = false;
    // A later failure then counts as 1 again and gets its automatic re-send; a second in a row
    // would not.
    serverFailures_ = 0;
    answerMayBeLost = false;
}

EffectProof* GameNetworkRequest::Proof() {
    // A separate flag is needed because null is a valid result that must also be remembered.
    if (!proofMade_) {
        proofMade_ = true;
        proof_ = MakeEffectProof();
    }
    return proof_.get();
}
