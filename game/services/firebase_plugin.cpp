#include "game/services/firebase_plugin.h"

#include "engine/core/main_thread_queue.h"
#include "game/core/debug_logs.h"
#include "game/services/remote_config.h"

void FirebasePlugin::Init() {
    // The kit reports on a worker thread, which only hands the report to the main thread: the start
    // flag too is set there, at the next frame's start. Set on the worker, it would be seen in the
    // frame of Init or the next one as the threads happened to run, and a seeded run would not play
    // the same frames every time.
    PluginStartFlag flag = startFlag;
    auto onMain = Guarded([this] {
        kit_->GetDefaultInstance();
        InitializeFirebaseComponents();
    });
    kit_->CheckAndFixDependenciesAsync([flag, onMain](const std::string& status) mutable {
        if (status != RemoteConfigKit::kAvailable) return;
        engine::MainThreadQueue::Post([flag = std::move(flag), onMain = std::move(onMain)]() mutable {
            onMain();
            if (flag) flag->store(true);
        });
    });
}

void FirebasePlugin::InitializeFirebaseComponents() {
    InitializeRemoteConfig().OnComplete(Guarded([this](bool) {
        kit_->FetchAsync(kCacheExpirationSeconds).OnComplete(Guarded([this](bool fetched) {
            kit_->ActivateAsync().OnComplete([fetched](bool changed) {
                DebugLogs::Log(std::string("Remote configuration ") + (fetched ? "fetched" : "not fetched") +
                               (changed ? ", new values active" : ", nothing new active"));
            });
        }));
    }));
    OnInitCompleteInternal();
}

engine::Future<bool> FirebasePlugin::InitializeRemoteConfig() {
    return kit_->SetDefaultsAsync(RemoteConfig::DefaultsMap());
}

void FirebasePlugin::OnInitCompleteInternal() {
    // The token is asked for and not used further: it is neither kept nor logged.
    kit_->GetInstallationTokenAsync(false);
    OnPluginInitComplete.Raise();
}
