/*
 * Plays the part of a store's update service from a script read from the settings. A check answers
 * through a timer with an error or a version code; starting an update takes the focus away, then
 * either runs a download with timed progress reports or declines and returns the focus. Each timer
 * is given weak_from_this(), which is empty unless a shared_ptr owns the service.
 */
#include "game/services/in_app_update_service.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "game/core/platform_utils.h"
#include "game/services/application_events.h"
#include "game/services/service_timers.h"

namespace {
int32_t InstalledCode() {
    std::string text = PlatformUtils::GetVersionCode();
    int32_t code = 0;
    // A text that does not begin with a number, or whose number overflows, leaves the code at 0;
    // "12a" gives 12.
    std::from_chars(text.data(), text.data() + text.size(), code);
    return code;
}
}  // namespace

InAppUpdateService::InAppUpdateService() {
    script.availableVersionCode =
        static_cast<int32_t>(engine::Settings::GetInt("inAppUpdate.availableVersionCode", InstalledCode()));
    script.checkError = engine::Settings::GetString("inAppUpdate.checkError");
    script.accept = engine::Settings::GetBool("inAppUpdate.accept", true);
    script.downloadSeconds = engine::Settings::GetFloat("inAppUpdate.downloadSeconds", 2);
    script.totalBytes = engine::Settings::GetInt("inAppUpdate.totalBytes", 8 << 20);
}

void InAppUpdateService::Initialize() {
    calls_.push_back("Initialize");
}

void InAppUpdateService::CheckForUpdate() {
    calls_.push_back("CheckForUpdate");
    // The script is read when the timer fires, so a change made between the call and the answer
    // still counts.
    ServiceTimers::After(0, weak_from_this(), [this] {
        if (!script.checkError.empty()) {
            OnError.Raise(script.checkError);
            return;
        }
        OnUpdateAvailable.Raise(script.availableVersionCode);
    });
}

void InAppUpdateService::SetUpdateType(bool immediate) {
    calls_.push_back(immediate ? "SetUpdateType immediate" : "SetUpdateType flexible");
    immediate_ = immediate;
}

void InAppUpdateService::StartUpdate() {
    calls_.push_back("StartUpdate");
    ++promptsShown_;
    lastPromptCode_ = script.availableVersionCode;
    engine::Log::Info(std::string("In-app update: ") + (immediate_ ? "forced" : "flexible") +
                      " update screen shown for version code " + std::to_string(script.availableVersionCode));
    // The platform's screen takes the focus while it is shown.
    ServiceTimers::After(0, weak_from_this(), [this] {
        ApplicationEvents::OnApplicationFocus().Raise(false);
        if (script.accept) Download();
    });
    if (!script.accept)
        ServiceTimers::After(kDeclineSeconds, weak_from_this(), [] {
            engine::Log::Info("In-app update: the player declined");
            ApplicationEvents::OnApplicationFocus().Raise(true);
        });
}

void InAppUpdateService::Download() {
    // A start during a running download shows the screen again but adds no second series of
    // reports.
    if (downloading_) return;
    downloading_ = true;
    const int steps = 4;
    for (int step = 0; step <= steps; ++step) {
        // With 2 seconds the five reports fall at 0, 0.5, 1, 1.5 and 2.
        double at = script.downloadSeconds * step / steps;
        ServiceTimers::After(at, weak_from_this(), [this, step, steps] {
            int64_t total = script.totalBytes;
            // Multiplying before dividing keeps the integer share exact: step 1 of 8388608 bytes
            // reports 2097152, where step / steps alone would be 0.
            OnUpdateDownloading.Raise(total * step / steps, total);
            // A flexible download goes on in the background once it has started.
            if (step == 0 && !immediate_) ApplicationEvents::OnApplicationFocus().Raise(true);
            if (step < steps) return;
            // Cleared before the event, so a handler may start another download.
            downloading_ = false;
            OnUpdateDownloaded.Raise();
        });
    }
}

void InAppUpdateService::CompleteUpdate() {
    calls_.push_back("CompleteUpdate");
    ++installs_;
    engine::Log::Info("In-app update: installing version code " +
                      std::to_string(script.availableVersionCode) + "; the app would restart now");
}
