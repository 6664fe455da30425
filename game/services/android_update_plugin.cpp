/*
 * Runs an app update as a small state machine fed by the update service's events. Init subscribes,
 * Restart asks for a check, and the answer moves the state to Inited, from where StartUpdate
 * begins the download; TryInstallUpdate finishes it once Downloaded is reached. The autorun flag
 * links a StartUpdate made too early to the check's later answer. Errors before an answer cause a
 * delayed new check, while later ones go to the updates manager.
 */
#include "game/services/android_update_plugin.h"

#include <algorithm>
#include <charconv>

#include "game/core/debug_logs.h"
#include "game/core/platform_utils.h"
#include "game/services/in_app_updates_manager.h"
#include "game/services/service_timers.h"
#include "game/ui/ui_manager.h"

AndroidUpdatePlugin::AndroidUpdatePlugin() = default;

AndroidUpdatePlugin::~AndroidUpdatePlugin() {
    // The service is held by a shared pointer and could outlive this object, so its handlers must
    // be detached before the object goes.
    service_->OnUpdateAvailable.Remove(this, &AndroidUpdatePlugin::OnUpdateAvailable);
    service_->OnUpdateDownloading.Remove(this, &AndroidUpdatePlugin::OnUpdateDownloading);
    service_->OnUpdateDownloaded.Remove(this, &AndroidUpdatePlugin::OnUpdateDownloaded);
    service_->OnError.Remove(this, &AndroidUpdatePlugin::OnError);
}

int32_t AndroidUpdatePlugin::GetVersionCode() {
    std::string text = PlatformUtils::GetVersionCode();
    int32_t code = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    // The whole text has to be a number that fits: "120" gives 120, while "120b", an empty text or
    // an overflow gives 0. With 0, any positive store version counts as newer.
    return error == std::errc() && end == text.data() + text.size() ? code : 0;
}

void AndroidUpdatePlugin::Init() {
    // Calling Init again resets the state but does not subscribe twice, which would run each
    // handler twice per event.
    Reset();
    if (listening_) return;
    listening_ = true;
    service_->OnUpdateAvailable.Add(this, &AndroidUpdatePlugin::OnUpdateAvailable);
    service_->OnUpdateDownloading.Add(this, &AndroidUpdatePlugin::OnUpdateDownloading);
    service_->OnUpdateDownloaded.Add(this, &AndroidUpdatePlugin::OnUpdateDownloaded);
    service_->OnError.Add(this, &AndroidUpdatePlugin::OnError);
}

void AndroidUpdatePlugin::Reset() {
    // The chosen update type, the subscriptions and the retry delay survive a reset.
    State = EState::None;
    autorun = false;
}

void AndroidUpdatePlugin::Restart() {
    // This clears autorun, so callers that want the update to start after the check set the flag
    // once Restart has returned.
    Reset();
    service_->Initialize();
    service_->CheckForUpdate();
}

void AndroidUpdatePlugin::StartUpdate(bool immediate) {
    bool previous = isImmediate;
    isImmediate = immediate;
    service_->SetUpdateType(immediate);
    // A change of type starts over from the check whatever the state, even in the middle of a
    // download.
    if (previous != immediate) {
        Restart();
        autorun = true;
        return;
    }
    switch (State) {
        case EState::Downloading:
        case EState::Downloaded:
        case EState::Started:
            return;
        case EState::Inited:
            // Set before the call so that an event raised during it finds the new state and its
            // own change is not overwritten afterwards.
            State = EState::Started;
            service_->StartUpdate();
            return;
        case EState::None:
            // Nothing has been checked yet, so the check goes first and autorun lets
            // OnUpdateAvailable come back here with the state at Inited.
            Restart();
            autorun = true;
            return;
    }
}

bool AndroidUpdatePlugin::TryInstallUpdate() {
    if (State != EState::Downloaded) return false;
    // With the state back at None, a second call returns false and does not complete the update
    // twice.
    Reset();
    service_->CompleteUpdate();
    return true;
}

void AndroidUpdatePlugin::OnUpdateAvailable(int32_t versionCode) {
    retrySeconds_ = kFirstRetrySeconds;
    // Must come before the version test: OnError would treat state None as a failed check and
    // schedule a retry instead of reporting that no new version was found.
    State = EState::Inited;
    retrievedAndroidVersionCode = versionCode;
    // Equal versions count as up to date: with 120 installed, an offer of 120 is turned down and
    // 121 goes ahead.
    if (GetVersionCode() >= versionCode) {
        // The store has nothing newer than what is installed.
        if (isImmediate) {
            OnError("New version not found");
        } else if (auto* manager = InAppUpdatesManager::Instance()) {
            manager->DenyUpdateFlexible(true);
        }
        return;
    }
    if (autorun) StartUpdate(isImmediate);
}

void AndroidUpdatePlugin::OnUpdateDownloading(int64_t, int64_t) {
    // Relies on the numeric order of the states. The first progress report moves to Downloading
    // and tells the manager; later ones stop here, so the manager is told once per download.
    if (State > EState::Started) return;
    State = EState::Downloading;
    if (auto* manager = InAppUpdatesManager::Instance()) {
        if (isImmediate)
            manager->DoUpdateForced();
        else
            manager->DoUpdateFlexible();
    }
}

void AndroidUpdatePlugin::OnUpdateDownloaded() {
    // Set before the manager is called, because TryInstallUpdate refuses in any other state.
    State = EState::Downloaded;
    if (auto* manager = InAppUpdatesManager::Instance()) manager->TryInstallUpate();
}

void AndroidUpdatePlugin::OnError(const std::string& error) {
    if (State == EState::None) {
        // No check has answered yet: check again, after a delay that grows while it keeps failing.
        if (retryPending_) return;
        retryPending_ = true;
        double delay = retrySeconds_;
        // Repeated failures wait 1, 2, 4, 8, 16, 32 and then 60 seconds, since 64 is cut to the
        // cap. An answered check sets the delay back to 1.
        retrySeconds_ = std::min(retrySeconds_ * 2, kMaxRetrySeconds);
        DebugLogs::LogWarning("In-app update check failed, checking again in " +
                              std::to_string(static_cast<int>(delay)) + " s");
        // The callback uses a plain this, so the timer is handed alive_, a token owned by this
        // object, to tie it to the object's lifetime.
        ServiceTimers::After(delay, alive_, [this] {
            retryPending_ = false;
            // An answer may have arrived during the wait, and restarting would throw away its
            // progress.
            if (State != EState::None) return;
            // Restart clears autorun, so a start requested before the failure is carried over to
            // the new check.
            bool keepAutorun = autorun;
            Restart();
            autorun = keepAutorun;
        });
        return;
    }
    // Without a UI manager the error is dropped and the state stays as it was. Otherwise the reset
    // comes before the report, so a StartUpdate made in response begins with a new check.
    if (!UIManager::Instance()) return;
    Reset();
    if (auto* manager = InAppUpdatesManager::Instance()) manager->OnShowError(error);
}
