#include "game/services/firebase_plugin.h"

#include "engine/core/main_thread_queue.h"
#include "game/core/debug_logs.h"
#include "game/services/remote_config.h"

void FirebasePlugin::Init() {
    // The kit reports on a worker thread. There only the start flag is set; everything that touches
    // the game or a listener list is handed to the main thread first.
    PluginStartFlag flag = startFlag;
    auto onMain = Guarded([this] {
        kit_->GetDefaultInstance();
        InitializeFirebaseComponents();
    });
    kit_->CheckAndFixDependenciesAsync([flag, onMain](const std::string& status) mutable {
        if (status != RemoteConfigKit::kAvailable) return;
        engine::MainThreadQueue::Post(std::move(onMain));
        if (flag) flag->store(true);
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
