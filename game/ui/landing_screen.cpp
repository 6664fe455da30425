#include "game/ui/landing_screen.h"

#include "game/core/static_data_manager.h"
#include "game/player/player_manager.h"
#include "game/services/in_app_updates_manager.h"
#include "game/services/plugins_manager.h"
#include "game/ui/ui_manager.h"
#include "game/worlds/worlds_manager.h"

void LandingScreen::OnEnable() {
    if (auto* player = PlayerManager::Instance()) player->OnGetGameDataComplete.Add(this, &LandingScreen::GetWorldsCatalog);
    if (auto* statics = StaticDataManager::Instance())
        statics->OnWorldsCatalogComplete.Add(this, &LandingScreen::GetWorldsMapTemplate);
    if (auto* worlds = WorldsManager::Instance())
        worlds->OnGetWorldsCatalogTemplateApiComplete.Add(this, &LandingScreen::ShowNextScreen);
    auto* player = PlayerManager::Instance();
    if (player && player->plugingsInitComplete()) {
        StartGame();
        return;
    }
    // No loading animation on this client: the services start as soon as the screen shows.
    SetupPlugins();
}

void LandingScreen::OnDisable() {
    if (auto* player = PlayerManager::Instance())
        player->OnGetGameDataComplete.Remove(this, &LandingScreen::GetWorldsCatalog);
    if (auto* statics = StaticDataManager::Instance())
        statics->OnWorldsCatalogComplete.Remove(this, &LandingScreen::GetWorldsMapTemplate);
    if (auto* worlds = WorldsManager::Instance())
        worlds->OnGetWorldsCatalogTemplateApiComplete.Remove(this, &LandingScreen::ShowNextScreen);
    if (!subscribedToPlugins_) return;
    if (auto* plugins = PluginsManager::Instance())
        plugins->OnInitComplete.Remove(this, &LandingScreen::OnPluginsInitComplete);
    subscribedToPlugins_ = false;
}

void LandingScreen::SetupPlugins() {
    auto* player = PlayerManager::Instance();
    auto* plugins = PluginsManager::Instance();
    if (!player || player->plugingsInitComplete() || !plugins) {
        StartGame();
        return;
    }
    if (!subscribedToPlugins_) plugins->OnInitComplete.Add(this, &LandingScreen::OnPluginsInitComplete);
    subscribedToPlugins_ = true;
    StartCoroutine(plugins->InitializePlugins());
}

void LandingScreen::OnPluginsInitComplete() {
    if (auto* player = PlayerManager::Instance()) {
        player->OnPluginsInitComplete();
        player->TrackEvent("App Launch");
    }
    StartGame();
}

void LandingScreen::StartGame() {
    if (auto* updates = InAppUpdatesManager::Instance()) {
        updates->TryInstallUpate();
        if (updates->HasUpdateForced()) {
            // Nothing else of the start-up runs until the app is updated.
            updates->ShowForcedPopup();
            return;
        }
    }
    auto* player = PlayerManager::Instance();
    if (!player) return;
    if (player->GetPlayerId().empty() || player->GetSocialId().empty()) {
        ShowSignInChoices();
        player->TrackEvent("Arrived at Landing Page");
        return;
    }
    signInButtonsShown = false;
    // The linked account signs in silently: no provider sign-in again.
    player->Login(PlayerManager::SocialType::None);
}

void LandingScreen::ShowSignInChoices() {
    signInButtonsShown = true;
    auto* player = PlayerManager::Instance();
    auto* plugins = PluginsManager::Instance();
    bool unlinked = player && player->GetSocialId().empty();
    auto* facebook =
        plugins ? plugins->GetPluginAs<FacebookPlugin>(PluginsManager::PluginType::Facebook) : nullptr;
    auto* google = plugins
                       ? plugins->GetPluginAs<GoogleSignInPlugin>(PluginsManager::PluginType::GoogleSignIn)
                       : nullptr;
    auto* apple =
        plugins ? plugins->GetPluginAs<AppleSignInPlugin>(PluginsManager::PluginType::AppleSignIn) : nullptr;
    facebookButtonShown = unlinked && facebook && facebook->Kit().Enabled();
    googleButtonShown = unlinked && google && google->Kit().Enabled();
    appleButtonShown = unlinked && apple && apple->Kit() && apple->Kit()->Enabled();
}

void LandingScreen::SignInWith(const char* socialType) {
    signInButtonsShown = facebookButtonShown = googleButtonShown = appleButtonShown = false;
    if (auto* player = PlayerManager::Instance()) player->Login(socialType);
}

void LandingScreen::OnGuestButton() {
    SignInWith(PlayerManager::SocialType::None);
}
void LandingScreen::FacebookSignIn() {
    SignInWith(PlayerManager::SocialType::Facebook);
}
void LandingScreen::GoogleSignIn() {
    SignInWith(PlayerManager::SocialType::Google);
}
void LandingScreen::AppleSignIn() {
    SignInWith(PlayerManager::SocialType::Apple);
}

void LandingScreen::GetWorldsCatalog() {
    if (auto* statics = StaticDataManager::Instance()) statics->GetWorldsCatalogApi();
}

void LandingScreen::GetWorldsMapTemplate() {
    if (auto* worlds = WorldsManager::Instance()) worlds->GetWorldsCatalogTemplateApi();
}

void LandingScreen::ShowNextScreen() {
    auto* player = PlayerManager::Instance();
    auto* ui = UIManager::Instance();
    if (!player || !ui) return;
    const std::string worldId = player->GetStartingBoardID();
    player->EnterWorld(worldId);
    ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::Gameplay);
    engine::SceneManager::LoadScene(worldId);
}
