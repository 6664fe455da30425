/*
 * Drives the settings page: the vibration switch, web pages in an embedded view, sign-out and
 * account deletion. The three page buttons share ShowWebView, which builds a new view each time
 * and remembers it in webView_. Logging out and a completed deletion end the same way, with
 * SignOutOfProvider and then ResetUser; deletion gets there only after a confirming popup and the
 * server's answer. The callbacks given to the web view and the popup hold a Ref to the screen and
 * check it before use.
 */
#include "game/ui/settings_screen.h"

#include "engine/core/app.h"
#include "engine/core/localization.h"
#include "game/core/platform_utils.h"
#include "game/net/game_network_manager.h"
#include "game/player/player_manager.h"
#include "game/services/device_info.h"
#include "game/services/haptic_manager.h"
#include "game/services/plugins_manager.h"
#include "game/ui/generic_two_button_popup.h"
#include "game/ui/ui_manager.h"
#include "game/ui/web_links.h"

namespace {

void Track(const std::string& event, const std::optional<PropertyTable>& properties = std::nullopt) {
    if (auto* player = PlayerManager::Instance()) player->TrackEvent(event, properties);
}

// A term without a translation is shown as its own key, such as TXT_DELETE_ACCOUNT_TITLE, rather
// than as nothing.
std::string Translation(const std::string& term) { return engine::Localization::GetTerm(term).value_or(term); }

}  // namespace

void SettingsScreen::Start() {
    if (auto* panel = settingsWebView.Get()) panel->SetActive(false);
    UpdateVersion();
}

void SettingsScreen::OnEnable() {
    if (auto* toggle = vibrationToggle.Get()) {
        // The screen can be shown many times; without this, each showing would add another
        // listener and one flip would be handled and tracked several times.
        toggle->onValueChanged.RemoveAllListeners();
        auto* player = PlayerManager::Instance();
        // Set without notifying, so that restoring the saved choice is not handled as a tap and
        // tracked as one. Without a player manager the switch shows as on.
        toggle->SetIsOnWithoutNotify(player ? player->playerLocalData.vibration : true);
        toggle->onValueChanged.AddListener([this](bool on) { OnToggleVibration(on); });
    }
    if (auto* row = vibrationUIElement.Get()) {
        // The whole row is hidden when there is no haptics manager or it reports vibration as
        // unavailable.
        auto* haptics = HapticManager::Instance();
        row->SetActive(haptics && haptics->IsAvailable());
    }
    Track("Viewed Page", PropertyTable{{"Page Name", std::string("Settings")}});
}

void SettingsScreen::UpdateVersion() {
    // Joins the version name and the code with a dot: name 1.2 and code 34 would read 1.2.34.
    if (auto* text = versionText.Get()) text->SetText(DeviceInfo::VersionName() + "." + PlatformUtils::GetVersionCode());
}

void SettingsScreen::OnBackButton() {
    if (auto* ui = UIManager::Instance()) ui->HideScreen(screenId);
}

void SettingsScreen::OnToggleVibration(bool on) {
    if (auto* haptics = HapticManager::Instance()) haptics->SetActive(on, true);
    Track("Clicked Settings Option",
          PropertyTable{{"Settings Option", std::string("Vibration")},
                        {"Type", std::string(on ? "Enabled" : "Disabled")}});
}

// The panel, the title and the view are handled separately, so a missing one does not stop the
// others, and the event is tracked in every case.
void SettingsScreen::ShowWebView(const std::string& pageTitle, const std::string& address,
                                 const std::string& eventName, const PropertyTable& properties) {
    if (auto* panel = settingsWebView.Get()) panel->SetActive(true);
    if (auto* label = title.Get()) label->SetText(pageTitle);
    if (auto* controller = webViewController.Get()) {
        // One page at a time: a fresh view replaces the last one.
        if (auto* old = webView_.Get()) engine::DestroyImmediate(old->gameObject());
        auto* object = engine::GameObject::Create("WebView", controller->gameObject());
        object->AddComponent<engine::RectTransform>()->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto* view = object->AddComponent<WebViewObject>();
        view->verticalScrollbar = true;
        view->horizontalScrollbar = false;
        view->spinnerWhileLoading = true;
        // The view keeps this callback, so it holds a Ref rather than a bare pointer, which would
        // dangle if the screen went first.
        engine::Ref<SettingsScreen> self(this);
        view->onCloseRequested = [self] {
            // Forgetting the view here means the next ShowWebView does not try to destroy it.
            if (auto* screen = self.Get()) screen->webView_.Reset();
            return true;
        };
        view->LoadURL(address);
        view->SetVisibility(true, false, 0.4f);
        webView_ = view;
    }
    Track(eventName, properties);
}

void SettingsScreen::OnWebViewBackButton() {
    // Only the panel is hidden. The view stays in webView_ until the next ShowWebView replaces it.
    if (auto* panel = settingsWebView.Get()) panel->SetActive(false);
}

void SettingsScreen::OnTermsOfService() {
    ShowWebView("Terms of Service", WebLinks::TermsOfService(), "Clicked Settings Option",
                {{"Settings Option", std::string("Terms of Service")}});
}

void SettingsScreen::OnPrivacyPolicy() {
    ShowWebView("Privacy Policy", WebLinks::PrivacyPolicy(), "Clicked Settings Option",
                {{"Settings Option", std::string("Privacy Policy")}});
}

void SettingsScreen::OnContactUs() {
    ShowWebView("Help Center", WebLinks::HelpCentre(), "Clicked Settings Option",
                {{"Settings Option", std::string("Help Center")}});
}

// Picks the plugin by the player's social id. Facebook and Google are logged out here; for another
// id, an empty one included, nothing happens and the callers go on to the reset.
void SettingsScreen::SignOutOfProvider() {
    auto* player = PlayerManager::Instance();
    auto* plugins = PluginsManager::Instance();
    if (!player || !plugins) return;
    const std::string socialType = player->GetSocialId();
    if (socialType == PlayerManager::SocialType::Facebook) {
        if (auto* facebook = plugins->GetPluginAs<FacebookPlugin>(PluginsManager::PluginType::Facebook))
            facebook->Logout();
    } else if (socialType == PlayerManager::SocialType::Google) {
        if (auto* google = plugins->GetPluginAs<GoogleSignInPlugin>(PluginsManager::PluginType::GoogleSignIn))
            google->Logout();
    }
}

void SettingsScreen::OnLogoutButton() {
    // Must come before ResetUser: the provider is chosen from the player's social id, so the
    // player's data has to be still in place.
    SignOutOfProvider();
    if (auto* player = PlayerManager::Instance()) player->ResetUser(true);
}

void SettingsScreen::OnDeleteAccount() {
    // Tracked before the UI manager is checked, so the tap counts even when no popup can be shown.
    Track("Clicked Settings Option", PropertyTable{{"Settings Option", std::string("Delete Account")}});
    auto* ui = UIManager::Instance();
    if (!ui) return;
    auto properties = std::make_shared<GenericTwoButtonPopupProperties>();
    properties->title = Translation("TXT_DELETE_ACCOUNT_TITLE");
    properties->message = Translation("TXT_DELETE_ACCOUNT_MSG");
    // Without a close button the popup is answered through cancel or continue, and each has its
    // own callback.
    properties->hasCloseButton = false;
    // The popup keeps these callbacks and may outlast the screen; once the screen is gone, a press
    // on either button does nothing here.
    engine::Ref<SettingsScreen> self(this);
    properties->button1Properties.text = Translation("TXT_DELETE_ACCOUNT_CANCEL");
    properties->button1Properties.callback = [self] {
        if (auto* screen = self.Get()) screen->CancelDeleteAccount();
    };
    properties->button2Properties = GenericButtonProperties{Translation("TXT_DELETE_ACCOUNT_CONTINUE"), [self] {
                                                                if (auto* screen = self.Get())
                                                                    screen->ConfirmDeleteAccount();
                                                            }};
    ui->ShowGenericPopup(GlobalEnums::UIPopupId::DeleteAccountPopup, std::move(properties), true, false);
}

// Cancelling changes nothing in the account; it is only tracked.
void SettingsScreen::CancelDeleteAccount() { Track("Opted Out", PropertyTable{{"Source", std::string("Delete Account")}}); }

void SettingsScreen::ConfirmDeleteAccount() {
    // The provider's session ends only once the server has deleted the account: a deletion that
    // fails leaves the player signed in as before.
    if (auto* network = GameNetworkManager::Instance())
        network->DeleteAccount([](const std::shared_ptr<NetworkRequest>& request) { OnDeleteAccountComplete(request); },
                               nullptr);
}

// Needs no screen object, and the request's callback captures none, so a deletion that completes
// after the screen has gone is still followed by the sign-out and the reset.
void SettingsScreen::OnDeleteAccountComplete(const std::shared_ptr<NetworkRequest>&) {
    SignOutOfProvider();
    if (auto* player = PlayerManager::Instance()) player->ResetUser(true);
}
