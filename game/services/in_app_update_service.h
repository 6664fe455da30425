#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "game/services/call_tail.h"

// Stand-in for the platform's in-app update service. A check answers on a later frame with the
// version code the store offers; starting an update shows the platform's update screen (logged and
// counted), where the scripted player accepts, and the download then reports its progress until it
// is done, or declines, and the app gets its focus back. Script, from the settings:
//   "inAppUpdate.availableVersionCode"  what the store offers (default: the installed code)
//   "inAppUpdate.checkError"            the check fails with this text (default none)
//   "inAppUpdate.accept"                the player accepts the update screen (default true)
//   "inAppUpdate.downloadSeconds"       how long the download takes (default 2)
//   "inAppUpdate.totalBytes"            the download's size (default 8 MiB)
class InAppUpdateService : public std::enable_shared_from_this<InAppUpdateService> {
public:
    struct Script {
        int32_t availableVersionCode = 0;
        std::string checkError;
        bool accept = true;
        double downloadSeconds = 2;
        int64_t totalBytes = 8 << 20;
    };
    Script script;
    // How long the scripted player looks at the update screen before declining it.
    static constexpr double kDeclineSeconds = 1;

    engine::Event<int32_t> OnUpdateAvailable;
    engine::Event<int64_t, int64_t> OnUpdateDownloading;
    engine::Event<> OnUpdateDownloaded;
    engine::Event<const std::string&> OnError;

    InAppUpdateService();

    void Initialize();
    void CheckForUpdate();
    void SetUpdateType(bool immediate);
    void StartUpdate();
    void CompleteUpdate();

    // How often the update screen was shown, and the version code it offered last.
    int PromptsShown() const { return promptsShown_; }
    int32_t LastPromptVersionCode() const { return lastPromptCode_; }
    int Installs() const { return installs_; }
    const CallTail<std::string>& Calls() const { return calls_; }

private:
    void Download();

    CallTail<std::string> calls_;
    bool immediate_ = false;
    bool downloading_ = false;
    int promptsShown_ = 0;
    int32_t lastPromptCode_ = -1;
    int installs_ = 0;
};
