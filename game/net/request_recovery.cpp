#include "game/net/request_recovery.h"

#include <algorithm>
#include <utility>

#include "engine/net/reachability.h"
#include "game/core/debug_logs.h"
#include "game/net/game_network_manager.h"
#include "game/net/requests/account_requests.h"
#include "game/player/player_manager.h"
#include "game/ui/error_popup.h"
#include "game/ui/ui_manager.h"

namespace {

bool IsAuthentication(const NetworkRequest* request) {
    return dynamic_cast<const AuthRequest*>(request) != nullptr;
}

// The token the request carries; empty when it carries none.
std::string BearerTokenOf(const NetworkRequest& request) {
    static const std::string prefix = "Bearer ";
    for (auto& [key, value] : request.headers)
        if (key == "Authorization")
            return value.size() > prefix.size() ? value.substr(prefix.size()) : std::string();
    return {};
}

bool NetworkVerified() {
    return engine::ReachabilityChecker::Current()->Status() == engine::NetworkStatus::NetVerified;
}

}  // namespace

RecoveryPrompts* RecoveryPrompts::Current() {
    return RequestRecovery::Current();
}

RequestRecovery* RequestRecovery::Current() {
    auto* network = GameNetworkManager::Instance();
    return network ? &network->Recovery() : nullptr;
}

// ------------------------------------------------------------------ sending

bool RequestRecovery::MaySend(NetworkRequest& request) const {
    auto* call = dynamic_cast<GameNetworkRequest*>(&request);
    if (!call) return true;
    if (call->UsesBearerToken()) {
        auto* player = PlayerManager::Instance();
        if (!player || player->GetPlayerId().empty() || BearerTokenOf(request).empty()) {
            DebugLogs::LogWarning("Not sent, no player is signed in: " + request.GetUrl());
            return false;
        }
    }
    if (auto* proof = call->Proof()) proof->NoteBefore();
    return true;
}

// ------------------------------------------------------------------ failures

void RequestRecovery::OnFailure(const RequestPtr& request) {
    if (!request) return;
    DebugLogs::LogWarning("Request failed: " + request->GetUrl());
    auto* call = dynamic_cast<GameNetworkRequest*>(request.get());
    if (IsOfForgottenAccount(request.get())) {
        DebugLogs::LogWarning("Not sent again: the request belongs to an account this device forgot");
        return;
    }
    const auto status = request->GetResponseCode();
    // Only a failure the server answered counts toward the server error; a lost answer does not.
    if (status != 0 && call) call->CountServerFailure();
    if (status != 0 && NetworkVerified()) {
        if (status == 401) return Unauthorised(request, call);
        if (GameNetworkRequest::IsRefusal(status)) return Refused(request, call);
        if (!call || call->retryRequestOnError()) {
            RetryRequest(request);
        } else if (call->onErrorSpecific) {
            call->onErrorSpecific(request);
        }
        return;
    }
    // No answer: the network can no longer count as verified, and a call that may have reached the
    // server is sent again only once its proof says it did not take effect.
    if (status == 0) {
        engine::ReachabilityChecker::Current()->MarkUnverified();
        if (call && call->Proof()) call->answerMayBeLost = true;
    }
    HoldForConnection(request);
    ErrorPopup::ShowError(ErrorType::InternetConnection);
}

void RequestRecovery::Unauthorised(const RequestPtr& request, GameNetworkRequest* call) {
    // Authenticating again cannot help the authentication itself, nor a call that was just re-sent
    // after one: those end in the server error instead of a loop.
    if (call && (!call->UsesBearerToken() || call->resentWithFreshToken)) {
        HoldForPlayer(request);
        ErrorPopup::ShowError(ErrorType::ServerError);
        return;
    }
    Reauthenticate(request);
}

void RequestRecovery::Refused(const RequestPtr& request, GameNetworkRequest* call) {
    DebugLogs::LogWarning("Refused with HTTP " + std::to_string(request->GetResponseCode()) +
                          ", not sent again: " + request->GetUrl());
    if (call && call->onErrorSpecific) {
        call->onErrorSpecific(request);
        return;
    }
    refusalShown_ = true;
    ErrorPopup::ShowError(ErrorType::ServerError);
}

void RequestRecovery::RetryRequest(RequestPtr request) {
    if (!request) return;
    auto* call = dynamic_cast<GameNetworkRequest*>(request.get());
    const int32_t failures = call ? call->ServerFailures() : request->ConsecutiveFails();
    if (failures <= 1) {
        network_.StartCoroutine(ResendAfterPause(std::move(request)));
        return;
    }
    if (call && call->HandsRepeatedFailureToCaller() && call->onErrorSpecific) {
        DebugLogs::LogWarning("Failed again after its re-send, left to its caller: " + request->GetUrl());
        call->onErrorSpecific(request);
        return;
    }
    HoldForPlayer(std::move(request));
    ErrorPopup::ShowError(ErrorType::ServerError);
}

engine::Coroutine RequestRecovery::ResendAfterPause(RequestPtr request) {
    if (auto* ui = UIManager::Instance()) ui->ShowConnectingWidget();
    co_await engine::WaitForSeconds(3.0);
    if (auto* ui = UIManager::Instance()) ui->HideConnectingWidget();
    // The account may have been forgotten during the pause.
    if (IsOfForgottenAccount(request.get())) co_return;
    DebugLogs::LogWarning("Retry failed request http 500 " + request->GetUrl());
    Resend(std::move(request), true);
}

// ------------------------------------------------------------------ re-authentication

void RequestRecovery::Reauthenticate(RequestPtr request) {
    if (!request) return;
    awaitingToken_.Hold(std::move(request));
    // One authentication answers every held request; after a failed one the player's answer to the
    // error popup starts the next.
    if (authenticationsUnanswered_ == 0 && !authenticationAwaitingPlayer_) StartAuthentication();
}

void RequestRecovery::StartAuthentication() {
    if (auto* player = PlayerManager::Instance()) player->StartAuthentication();
}

void RequestRecovery::AuthenticationAnswered() {
    authenticationsUnanswered_ = std::max(0, authenticationsUnanswered_ - 1);
}

bool RequestRecovery::ResendAfterAuthentication(const std::string& token) {
    if (awaitingToken_.Empty()) return false;
    for (auto& request : awaitingToken_.TakeAll()) network_.RetryRequest(request, token);
    return true;
}

void RequestRecovery::AuthenticationFailed(const std::string& why) {
    DebugLogs::LogWarning("Authentication failed: " + why);
    authenticationAwaitingPlayer_ = true;
    ErrorPopup::ShowError(ErrorType::ServerError);
}

// ------------------------------------------------------------------ held for the player

void RequestRecovery::HoldUntilAnswered(HeldRequests& list, RequestPtr request) {
    if (!request || IsOfForgottenAccount(request.get())) return;
    // A failed authentication is not sent again as it was: the answer starts a new one.
    if (IsAuthentication(request.get())) {
        AuthenticationAnswered();
        authenticationAwaitingPlayer_ = true;
        return;
    }
    list.Hold(std::move(request));
}

void RequestRecovery::HoldForPlayer(RequestPtr request) {
    HoldUntilAnswered(awaitingPlayer_, std::move(request));
}

void RequestRecovery::HoldForConnection(RequestPtr request) {
    HoldUntilAnswered(awaitingConnection_, std::move(request));
}

bool RequestRecovery::AwaitsPlayer() const {
    return authenticationAwaitingPlayer_ || !awaitingPlayer_.Empty() || !awaitingConnection_.Empty();
}

void RequestRecovery::ResendEverythingHeld() {
    // The calls waiting for a token go out after the new authentication answers.
    if (std::exchange(authenticationAwaitingPlayer_, false)) StartAuthentication();
    // Iteration, not a chain of callbacks: any number of requests at no depth. Requests lost to the
    // connection go out at once and count as no server failure.
    for (auto& request : awaitingPlayer_.TakeAll()) Resend(request, false);
    for (auto& request : awaitingConnection_.TakeAll()) Resend(request, false);
}

void RequestRecovery::Resend(RequestPtr request, bool asLastRequest) {
    if (!request || IsOfForgottenAccount(request.get())) return;
    auto* call = dynamic_cast<GameNetworkRequest*>(request.get());
    if (call && call->answerMayBeLost && call->Proof()) return ResendChecked(std::move(request));
    if (asLastRequest)
        network_.MakeRequest(std::move(request), true);
    else
        network_.ProcessRequest(std::move(request), true);
}

void RequestRecovery::ResendChecked(RequestPtr request) {
    DebugLogs::Log("Answer lost: reading the state the call changes before sending it again: " +
                   request->GetUrl());
    auto* call = static_cast<GameNetworkRequest*>(request.get());
    bool reading = call->Proof()->Read([request](EffectProof::Finding found) {
        auto* recovery = Current();
        auto* call = static_cast<GameNetworkRequest*>(request.get());
        if (!recovery || recovery->IsOfForgottenAccount(call)) return;
        switch (found.change) {
            case EffectProof::Finding::Change::Present: {
                DebugLogs::Log("The server had acted on it: the state found is its answer: " +
                               request->GetUrl());
                call->answerMayBeLost = false;
                engine::HttpResponse answer;
                answer.status = 200;
                answer.body = std::move(found.answer);
                request->CompleteWith(std::move(answer));
                return;
            }
            case EffectProof::Finding::Change::Absent:
                DebugLogs::Log("The server had not acted on it: sent again: " + request->GetUrl());
                call->answerMayBeLost = false;
                recovery->network_.ProcessRequest(request, true);
                return;
            case EffectProof::Finding::Change::Unknown:
                // Sent again blindly it might pay twice: the player's answer reads again.
                DebugLogs::LogWarning("The state read told nothing: " + request->GetUrl());
                recovery->HoldForPlayer(request);
                ErrorPopup::ShowError(ErrorType::ServerError);
                return;
        }
    });
    if (!reading) DebugLogs::LogWarning("The state cannot be read, not sent again: " + request->GetUrl());
}

// ------------------------------------------------------------------ the connection check

void RequestRecovery::CheckConnection() {
    // Every press checks for real; a check already running is the one waited for.
    auto checker = engine::ReachabilityChecker::Current();
    if (checker->Status() != engine::NetworkStatus::PendingVerification) checker->VerifyAgain();
}

bool RequestRecovery::IsConnected() const {
    return NetworkVerified();
}

void RequestRecovery::ConnectionIsBack() {
    refusalShown_ = false;
    if (auto* player = PlayerManager::Instance()) {
        auto retry = std::exchange(player->RetryActionAfterInternetConnectionLost, nullptr);
        if (retry) retry();
    }
    ResendEverythingHeld();
}

void RequestRecovery::ServerErrorAnswered() {
    const bool refusal = std::exchange(refusalShown_, false);
    // The requests that failed, not whichever call was started last.
    if (AwaitsPlayer()) return ResendEverythingHeld();
    if (!refusal) network_.RetryLastRequest();
}

// ------------------------------------------------------------------ the account

void RequestRecovery::ForgetAccount() {
    ++accountEpoch_;
    awaitingToken_.Clear();
    awaitingConnection_.Clear();
    awaitingPlayer_.Clear();
    authenticationsUnanswered_ = 0;
    authenticationAwaitingPlayer_ = false;
    refusalShown_ = false;
    network_.lastRequest.reset();
}

bool RequestRecovery::IsOfForgottenAccount(const NetworkRequest* request) const {
    auto* call = dynamic_cast<const GameNetworkRequest*>(request);
    return call && call->accountEpoch != accountEpoch_;
}
