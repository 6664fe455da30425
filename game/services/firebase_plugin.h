#pragma once
#include <memory>

#include "engine/core/future.h"
#include "game/services/framework_plugin.h"
#include "game/services/remote_config_kit.h"

// Remote configuration (with the kit's crash reporting, which the game does not call). Registers the
// built-in defaults, fetches with a six-hour cache and activates once per app run.
class FirebasePlugin : public IFrameworkPlugin {
public:
    static constexpr int64_t kCacheExpirationSeconds = 21600;

    void Init() override;
    void OnInitCompleteInternal() override;
    void RunUnitTest() override {}

    void InitializeFirebaseComponents();
    // Completes when the service has taken the defaults.
    engine::Future<bool> InitializeRemoteConfig();

    RemoteConfigKit& Kit() { return *kit_; }
    const RemoteConfigKit& Kit() const { return *kit_; }

private:
    std::shared_ptr<RemoteConfigKit> kit_ = std::make_shared<RemoteConfigKit>();
};
