// The Varnel, the throws of an ATM attack and the revenge on an attacker.
#include "game/core/debug_logs.h"
#include "game/core/server_time.h"
#include "game/net/game_network_manager.h"
#include "game/net/requests/minigame_requests.h"
#include "game/player/player_manager.h"
#include "game/player/player_replies.h"

namespace {

// The widgets' view of the server's Varnel (or revenge target); an empty record when there is none.
VarnelData ToVarnelData(const std::optional<RetrieveVarnelRequest::Varnel>& varnel) {
    VarnelData data;
    if (!varnel) return data;
    data.uid = varnel->uid;
    data.cash = varnel->atmCash;
    if (varnel->profile) {
        data.name = varnel->profile->firstName;
        data.iconUrl = varnel->profile->profileImageUrl;
    }
    return data;
}

// An attack has five throws: the first reports 1.
constexpr int32_t kAttackThrows = 5;

}  // namespace

void PlayerManager::GetVarnel() {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->RetrieveVarnel(
        [this](const RequestPtr& r) {
            auto reply = ReadReplyOf<RetrieveVarnelRequest>(r);
            if (!reply) return ReportEmptyAnswer(r);
            varnelData = ToVarnelData(reply->varnel);
            OnRetrieveVarnelComplete.Raise();
        },
        nullptr);
}

void PlayerManager::UpdateATMAttackMinigame(bool targetHit) {
    // The answer belongs to the session the throw was made in.
    const std::string sessionId = UpdateATMAttackMinigameRequest::CurrentAttackMinigameId();
    if (auto* network = GameNetworkManager::Instance())
        network->UpdateATMAttackMinigame(
            targetHit, [this, sessionId](const RequestPtr& r) { OnAttackThrowRetrieved(r, sessionId); }, nullptr);
}

void PlayerManager::OnAttackThrowRetrieved(const RequestPtr& request, const std::string& sessionId) {
    auto reply = ReadReplyOf<UpdateATMAttackMinigameRequest>(request);
    if (!reply) return ReportEmptyAnswer(request);
    // An attack left while its throw was in flight (or replaced by another) takes nothing from the
    // late answer; only the balance, the server's own, is kept.
    if (!atmAttackMinigameSessionUpdateData || atmAttackMinigameSessionUpdateData->attackMinigameId != sessionId) {
        DebugLogs::LogWarning("Attack throw answer for a session no longer running: ignored");
        UpdatePlayerInventoryData(reply->balance);
        return;
    }
    atmAttackMinigameSessionUpdateData->attackMinigameId = reply->attackMinigameId;
    atmAttackMinigameSessionUpdateData->state = reply->state;
    atmAttackMinigameSessionUpdateData->rewardList = reply->rewardList.value_or(std::vector<RewardResultData>{});
    UpdatePlayerInventoryData(reply->balance);

    const std::string source = GetWorldFriendlyName(enteredWorldId);
    const int32_t throwNumber = kAttackThrows - (reply->state ? reply->state->diceThrowsLeft : 0);
    auto track = [&](const char* result, int32_t amount) {
        TrackEvent("Attack Throw", PropertyTable{{"Source", source},
                                                 {"Result", std::string(result)},
                                                 {"Throw", int64_t{throwNumber}},
                                                 {"Reward Amount", int64_t{amount}}});
    };
    if (!reply->state) DebugLogs::LogWarning("Attack throw answer without a state");
    if (reply->state && reply->state->alarmTriggered) track("Alarm Triggered", 0);
    if (reply->rewardList)
        for (const auto& reward : *reply->rewardList) {
            if (reward.currencyCode == "ATM_ENERGY")
                track("ATM Energy Won", reward.amount);
            else if (reward.currencyCode == "ATM_CASH")
                track("ATM Cash Won", reward.amount);
        }
    if (reply->state && !reply->state->atmMachineHit) track("Miss", 0);
    OnUpdateATMAttackMinigameComplete.Raise();
}

void PlayerManager::GetAttacksList() {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->GetAttacksList(
        [this](const RequestPtr& r) {
            auto reply = ReadReplyOf<AttacksListRequest>(r);
            if (!reply) return ReportEmptyAnswer(r);
            ATMAttackReportData report;
            report.nextRevengeTime = reply->nextRevengeTime;
            report.attacks = std::move(reply->revengeItems);
            atmAttackReportData = std::move(report);
            OnGetAttacksListComplete.Raise();
        },
        nullptr);
}

bool PlayerManager::IsRevengeAvailable() const {
    return atmAttackReportData && atmAttackReportData->nextRevengeTime > 0 &&
           ServerTime::Current() >= atmAttackReportData->nextRevengeTime;
}

void PlayerManager::StartRevenge(const std::string& revengeTargetUid) {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->StartRevenge(
        revengeTargetUid,
        [this](const RequestPtr& r) {
            auto reply = ReadReplyOf<RevengeRequest>(r);
            if (!reply) return ReportEmptyAnswer(r);
            // A revenge that started no session leaves nothing behind: no attack to run, and the
            // Varnel stays the player's own rather than the attacker.
            if (StartAttackMinigameSession(reply->attackMinigameSession)) {
                varnelData = ToVarnelData(reply->varnel);
            } else {
                DebugLogs::LogWarning("Revenge answer without an attack session");
                atmAttackMinigameSessionUpdateData.reset();
            }
            OnRevengeStartComplete.Raise();
        },
        nullptr);
}
