#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/services/in_app_update_service.h"

// Drives the platform's in-app update service through its states for the in-app updates manager.
class AndroidUpdatePlugin {
public:
    enum class EState { None = 0, Inited = 1, Started = 2, Downloading = 3, Downloaded = 4 };
    // A failing check is retried after this delay, doubled each time up to the cap.
    static constexpr double kFirstRetrySeconds = 1;
    static constexpr double kMaxRetrySeconds = 60;

    int32_t retrievedAndroidVersionCode = -1;
    bool autorun = false;
    bool isImmediate = false;
    EState State = EState::None;

    AndroidUpdatePlugin();
    AndroidUpdatePlugin(const AndroidUpdatePlugin&) = delete;
    AndroidUpdatePlugin& operator=(const AndroidUpdatePlugin&) = delete;
    ~AndroidUpdatePlugin();

    void Init();
    void Reset();
    void Restart();
    void StartUpdate(bool immediate);
    bool TryInstallUpdate();
    void SetState(EState state) { State = state; }
    // The installed build's version code; 0 when it does not read as a number.
    static int32_t GetVersionCode();

    void OnUpdateAvailable(int32_t versionCode);
    void OnUpdateDownloading(int64_t downloaded, int64_t total);
    void OnUpdateDownloaded();
    void OnError(const std::string& error);

    InAppUpdateService& Service() { return *service_; }
    double NextRetrySeconds() const { return retrySeconds_; }

private:
    std::shared_ptr<InAppUpdateService> service_ = std::make_shared<InAppUpdateService>();
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    double retrySeconds_ = kFirstRetrySeconds;
    bool retryPending_ = false;
    bool listening_ = false;
};
