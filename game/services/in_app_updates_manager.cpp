/*
 * Decides from the remote configuration whether to offer a newer build, and takes the update
 * plugin from offer to install. The checks read the remote keys afresh, and the popup methods
 * create the plugin on first use and start it. An install waits while a network connection is in
 * progress and is tried again when that ends. An error is held until a UI exists and is then shown
 * from Update. Network and focus handlers are attached on enabling and detached on disabling.
 */
#include "game/services/in_app_updates_manager.h"

#include <charconv>

#include "game/core/server_time.h"
#include "game/core/string_constants.h"
#include "game/net/game_network_manager.h"
#include "game/player/player_manager.h"
#include "game/services/application_events.h"
#include "game/services/device_info.h"
#include "game/services/remote_config.h"
#include "game/ui/error_popup.h"
#include "game/ui/ui_manager.h"

std::optional<std::vector<int32_t>> InAppUpdatesManager::ParseVersion(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::vector<int32_t> parts;
    size_t from = 0;
    while (true) {
        size_t dot = text.find('.', from);
        std::string_view part =
            text.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from);
        // Refuses ".1", "1..2" and "1."; in the last case from equals the text's length, which
        // substr accepts and answers with an empty part.
        if (part.empty()) return std::nullopt;
        // Needed besides from_chars, which would accept a leading minus sign.
        for (char c : part)
            if (c < '0' || c > '9') return std::nullopt;
        int32_t value = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // Catches overflow: 2147483647 passes, 2147483648 makes the whole version invalid.
        if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
        parts.push_back(value);
        if (dot == std::string_view::npos) break;
        from = dot + 1;
    }
    return parts;
}

bool InAppUpdatesManager::IsNewerVersion(std::string_view installed, std::string_view configured) {
    auto have = ParseVersion(installed);
    auto offered = ParseVersion(configured);
    if (!have || !offered) return false;
    size_t count = std::max(have->size(), offered->size());
    for (size_t i = 0; i < count; ++i) {
        // Padding with 0 makes "1.2" equal to "1.2.0". The first differing component decides, so
        // from "1.9" to "1.10" the comparison is 9 against 10 and the second is newer, although it
        // sorts lower as text.
        int32_t a = i < have->size() ? (*have)[i] : 0;
        int32_t b = i < offered->size() ? (*offered)[i] : 0;
        if (a != b) return b > a;
    }
    return false;
}

bool InAppUpdatesManager::IsVersionLowerThan(const std::string& configured) const {
    return IsNewerVersion(DeviceInfo::VersionName(), configured);
}

void InAppUpdatesManager::ReadRemoteKeys() {
    remoteConfigAppUpdateEnabled = RemoteConfig::GetBool(StringConstants::RemoteConfigAppUpdateEnabled);
    remoteConfigAppUpdateForced = RemoteConfig::GetBool(StringConstants::RemoteConfigAppUpdateForced);
    remoteConfigAppUpdateVersion = RemoteConfig::GetString(StringConstants::RemoteConfigAppUpdateVersion);
}

// The forced flag divides the offers: for the same remote values, at most one of this and
// HasUpdateFlexible is true.
bool InAppUpdatesManager::HasUpdateForced() {
    ReadRemoteKeys();
    return remoteConfigAppUpdateEnabled && remoteConfigAppUpdateForced &&
           IsVersionLowerThan(remoteConfigAppUpdateVersion);
}

bool InAppUpdatesManager::HasUpdateFlexible() {
    ReadRemoteKeys();
    return remoteConfigAppUpdateEnabled && !remoteConfigAppUpdateForced &&
           IsVersionLowerThan(remoteConfigAppUpdateVersion);
}

bool InAppUpdatesManager::CanShowUpdateFlexible() {
    if (!HasUpdateFlexible()) return false;
    auto* player = PlayerManager::Instance();
    if (!player) return false;
    // The comparison is strict, so a gap of exactly 86399 seconds is still too short. Without a
    // player there is no stored time to compare, and no offer is made.
    return ServerTime::Current() - player->playerLocalData.inAppUpdatesFlexibleLastShowTime >
           kFlexibleOfferIntervalSeconds;
}

void InAppUpdatesManager::ShowFlexiblePopup() {
    if (auto* player = PlayerManager::Instance()) {
        // Stored before the update starts, so the offer counts as shown whatever becomes of it. On
        // first use this runs twice, since PrepareAndShow calls back into this method.
        player->playerLocalData.inAppUpdatesFlexibleLastShowTime = ServerTime::Current();
        player->SavePlayerLocalData();
    }
    if (updatePlugin) {
        updatePlugin->StartUpdate(false);
        return;
    }
    StartCoroutine(PrepareAndShow(false));
}

void InAppUpdatesManager::ShowForcedPopup() {
    if (updatePlugin) {
        updatePlugin->StartUpdate(true);
        return;
    }
    StartCoroutine(PrepareAndShow(true));
}

// Creates and initializes the plugin, then calls the popup method again. That call finds
// updatePlugin set and takes its StartUpdate branch, so the two do not loop.
engine::Coroutine InAppUpdatesManager::PrepareAndShow(bool forced) {
    updatePlugin = std::make_unique<AndroidUpdatePlugin>();
    co_await engine::WaitForEndOfFrame();
    updatePlugin->Init();
    if (forced)
        ShowForcedPopup();
    else
        ShowFlexiblePopup();
}

void InAppUpdatesManager::TrackAnswer(const char* eventName, const char* type) {
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent(
            eventName, PropertyTable{{"Type", std::string(type)}, {"Version", DeviceInfo::VersionName()}});
}

// Only tracks the click; unlike the flexible answer it raises no event.
void InAppUpdatesManager::DoUpdateForced() {
    TrackAnswer("Clicked Update", "Forced Update Prompt");
}

void InAppUpdatesManager::DoUpdateFlexible() {
    TrackAnswer("Clicked Update", "Flexible Update Prompt");
    OnUpdateFlexible.Raise();
}

void InAppUpdatesManager::DenyUpdateFlexible(bool automatic) {
    // An automatic refusal is no click of the player and stays out of the tracking, but
    // subscribers hear of both kinds.
    if (!automatic) TrackAnswer("Clicked Not Now", "Flexible Update Prompt");
    OnDenyUpdateFlexible.Raise();
}

bool InAppUpdatesManager::IsInstallAllowed() const {
    // Relies on the order of EState: Downloaded and whatever follows it allow an install.
    return updatePlugin && !isConnectionInProgress &&
           updatePlugin->State >= AndroidUpdatePlugin::EState::Downloaded;
}

bool InAppUpdatesManager::TryInstallUpate() {
    if (!IsInstallAllowed()) return false;
    return updatePlugin->TryInstallUpdate();
}

void InAppUpdatesManager::ErrorConfirm() {
    // After a failed forced update the offer starts over; a failed flexible one counts as refused.
    // The flag is the value last read from the remote keys.
    if (remoteConfigAppUpdateForced)
        ShowForcedPopup();
    else
        OnDenyUpdateFlexible.Raise();
}

void InAppUpdatesManager::OnShowError(const std::string& error) {
    // Holds one message, so a second error before the next display replaces the first.
    errorMessage = error;
}

void InAppUpdatesManager::OnEnable() {
    ReadRemoteKeys();
    if (auto* network = GameNetworkManager::Instance()) {
        network->OnConnectionStart.Add(this, &InAppUpdatesManager::OnConnectionStart);
        network->OnConnectionEnd.Add(this, &InAppUpdatesManager::OnConnectionEnd);
        // Remembers that the network manager existed here, so OnDisable removes only handlers that
        // were added.
        subscribedToNetwork_ = true;
    }
    ApplicationEvents::OnApplicationFocus().Add(this, &InAppUpdatesManager::OnApplicationFocus);
}

void InAppUpdatesManager::OnDisable() {
    if (subscribedToNetwork_)
        if (auto* network = GameNetworkManager::Instance()) {
            network->OnConnectionStart.Remove(this, &InAppUpdatesManager::OnConnectionStart);
            network->OnConnectionEnd.Remove(this, &InAppUpdatesManager::OnConnectionEnd);
        }
    subscribedToNetwork_ = false;
    ApplicationEvents::OnApplicationFocus().Remove(this, &InAppUpdatesManager::OnApplicationFocus);
}

void InAppUpdatesManager::OnConnectionStart() {
    isConnectionInProgress = true;
}

void InAppUpdatesManager::OnConnectionEnd() {
    isConnectionInProgress = false;
    // An install held back while a request was in flight goes ahead now.
    if (updatePlugin && updatePlugin->State >= AndroidUpdatePlugin::EState::Downloaded)
        updatePlugin->TryInstallUpdate();
}

void InAppUpdatesManager::OnApplicationFocus(bool focus) {
    // Only regaining the focus matters, and only once the plugin has left the None state.
    if (!focus || !updatePlugin || updatePlugin->State == AndroidUpdatePlugin::EState::None) return;
    auto state = updatePlugin->State;
    if (updatePlugin->isImmediate) {
        // An immediate update is started again on each return to the app, so leaving and coming
        // back does not get past it.
        updatePlugin->Reset();
        updatePlugin->StartUpdate(true);
    } else if (state == AndroidUpdatePlugin::EState::Inited ||
               state == AndroidUpdatePlugin::EState::Started) {
        updatePlugin->Reset();
        // The plugin was reset while its update had not got beyond Started, so the refusal is put
        // off and checked again after the wait.
        StartCoroutine(DenyAfterFocusWait());
    }
}

engine::Coroutine InAppUpdatesManager::DenyAfterFocusWait() {
    co_await engine::WaitForSecondsRealtime(kFlexibleFocusWaitSeconds);
    // The state is read anew after the 6 seconds: anything beyond Started means the update went on
    // and is not refused. Passing false tracks the refusal as the player's own.
    if (updatePlugin && updatePlugin->State <= AndroidUpdatePlugin::EState::Started)
        DenyUpdateFlexible(false);
}

void InAppUpdatesManager::Update() {
    // Without a UI the message stays and is tried again on the next update; clearing it after
    // display keeps the popup from reopening every frame.
    if (errorMessage.empty() || !UIManager::Instance()) return;
    ErrorPopup::ShowError(remoteConfigAppUpdateForced ? ErrorType::UpdateForced : ErrorType::UpdateFlexible,
                          errorMessage);
    errorMessage.clear();
}
