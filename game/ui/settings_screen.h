#pragma once
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/property_table.h"
#include "game/ui/ui_screen.h"
#include "game/ui/web_view_object.h"

class NetworkRequest;

// The app version, the vibration switch, the legal pages and the help centre in the web-view
// panel, the sign-out and the account deletion behind a confirmation.
class SettingsScreen : public UIScreen {
public:
    // Set with the screen.
    engine::Ref<engine::Text> versionText;
    engine::Ref<engine::GameObject> settingsWebView;
    engine::Ref<engine::RectTransform> webViewController;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Toggle> vibrationToggle;
    engine::Ref<engine::GameObject> vibrationUIElement;

    void UpdateVersion();
    void UpdateUI() { UpdateVersion(); }

    void OnBackButton();
    void OnToggleVibration(bool on);
    // Sound has no switch.
    void OnToggleSFX(bool) {}
    void OnLogoutButton();
    void OnWebViewBackButton();
    void OnTermsOfService();
    void OnPrivacyPolicy();
    void OnContactUs();
    void OnDeleteAccount();
    void CancelDeleteAccount();
    void ConfirmDeleteAccount();

    // Opens the page in the web-view panel under the title and reports the event.
    void ShowWebView(const std::string& pageTitle, const std::string& address, const std::string& eventName,
                     const PropertyTable& properties);
    // The deletion's answer. The device forgets the user on any success, with or without a body:
    // the server has deleted the account either way.
    static void OnDeleteAccountComplete(const std::shared_ptr<NetworkRequest>& request);
    // The web view shown now, or none.
    WebViewObject* webView() const { return webView_.Get(); }

protected:
    void OnEnable() override;
    void Start() override;

private:
    // The sign-in provider's session ends with the account on this device.
    static void SignOutOfProvider();

    engine::Ref<WebViewObject> webView_;
};
