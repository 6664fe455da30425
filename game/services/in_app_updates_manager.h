#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "game/core/singleton.h"
#include "game/services/android_update_plugin.h"

// Offers the newer build that remote configuration announces: forced at start-up, flexible on
// entering a world at most once a day. Versions compare numerically, component by component.
class InAppUpdatesManager : public Singleton<InAppUpdatesManager> {
public:
    static constexpr int64_t kFlexibleOfferIntervalSeconds = 86399;
    static constexpr double kFlexibleFocusWaitSeconds = 6;

    engine::Event<> OnUpdateFlexible;
    engine::Event<> OnDenyUpdateFlexible;

    bool remoteConfigAppUpdateEnabled = false;
    bool remoteConfigAppUpdateForced = false;
    std::string remoteConfigAppUpdateVersion;
    std::unique_ptr<AndroidUpdatePlugin> updatePlugin;
    bool isConnectionInProgress = false;
    std::string errorMessage;

    bool CanShowUpdateFlexible();
    bool HasUpdateFlexible();
    bool HasUpdateForced();
    void ShowFlexiblePopup();
    void ShowForcedPopup();
    void DoUpdateForced();
    void DoUpdateFlexible();
    void DenyUpdateFlexible(bool automatic);
    bool TryInstallUpate();
    bool IsInstallAllowed() const;
    void ErrorConfirm();
    void OnShowError(const std::string& error);
    void OnApplicationFocus(bool focus);

    // The numeric components of a version text ("1.10.0" gives 1, 10, 0); none for an empty text,
    // an empty component, anything but digits and dots, or a component beyond a 32-bit integer.
    static std::optional<std::vector<int32_t>> ParseVersion(std::string_view text);
    // True when `configured` is a newer version than `installed`; missing components count as 0,
    // and an invalid version on either side is never newer.
    static bool IsNewerVersion(std::string_view installed, std::string_view configured);
    // The configured version is newer than the installed build's version name.
    bool IsVersionLowerThan(const std::string& configured) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ReadRemoteKeys();
    void OnConnectionStart();
    void OnConnectionEnd();
    engine::Coroutine PrepareAndShow(bool forced);
    engine::Coroutine DenyAfterFocusWait();
    void TrackAnswer(const char* eventName, const char* type);

    bool subscribedToNetwork_ = false;
};
