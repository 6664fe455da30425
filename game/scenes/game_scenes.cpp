#include "game/scenes/game_scenes.h"

#include "game/core/load_save_manager.h"
#include "game/core/local_data_manager.h"
#include "game/core/start_scene.h"
#include "game/core/static_data_manager.h"
#include "game/core/texture_cache_manager.h"
#include "game/net/game_network_manager.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/services/plugins_manager.h"
#include "game/ui/error_popup.h"
#include "game/ui/landing_screen.h"
#include "game/ui/ui_manager.h"
#include "game/worlds/worlds_manager.h"

namespace GameScenes {

namespace {

template <class T>
engine::ObjectTemplate ManagerTemplate(const char* name) {
    return {name, [](engine::GameObject& root) { root.AddComponent<T>(); }};
}

engine::ObjectTemplate ErrorPopupTemplate() {
    return {"ErrorPopup", [](engine::GameObject& root) {
                auto* popup = root.AddComponent<ErrorPopup>();
                popup->items = ErrorPopup::DefaultConfigs();
                popup->titleText = engine::GameObject::Create("Title", &root)->AddComponent<engine::Text>();
                popup->messageText = engine::GameObject::Create("Message", &root)->AddComponent<engine::Text>();
                popup->closeButton = engine::GameObject::Create("Close", &root)->AddComponent<engine::Button>();
                auto* action = engine::GameObject::Create("Action", &root)->AddComponent<engine::Button>();
                action->AddListener([popup] { popup->OnActionButton(); });
                root.SetActive(false);
            }};
}

engine::ObjectTemplate LandingScreenTemplate() {
    return {"LandingScreen", [](engine::GameObject& root) { root.AddComponent<LandingScreen>(); }};
}

void ConfigureUIManager(UIManager& ui) {
    ui.screensData = {{GlobalEnums::UIScreenId::Landing, LandingScreenTemplate()}};
    ui.popupsData = {{GlobalEnums::UIPopupId::ErrorPopup, ErrorPopupTemplate()}};
    ui.connectingSpinnerTemplate = {"ConnectingSpinner", [](engine::GameObject&) {}};
}

}  // namespace

std::vector<engine::ObjectTemplate> ManagerTemplates() {
    return {
        ManagerTemplate<LoadSaveManager>("LoadSaveManager"),
        // The built-in assets live as long as the catalogues that are read from them.
        {"StaticDataManager",
         [](engine::GameObject& root) {
             root.AddComponent<StaticDataManager>();
             root.AddComponent<LocalDataManager>();
         }},
        // The tutorial state is the player's: it lives as long as the player manager.
        {"PlayerManager",
         [](engine::GameObject& root) {
             root.AddComponent<PlayerManager>();
             root.AddComponent<OnboardingManager>();
         }},
        ManagerTemplate<PluginsManager>("PluginsManager"),
        {"GameNetworkManager",
         [](engine::GameObject& root) {
             root.AddComponent<GameNetworkManager>();
             root.AddComponent<TextureCacheManager>();
         }},
        // The full templates are fetched in the game menu and read by every world scene.
        {"WorldsManager",
         [](engine::GameObject& root) {
             root.AddComponent<WorldsManager>();
             engine::DontDestroyOnLoad(&root);
         }},
        // Last: it subscribes to the managers made before it.
        {"UIManager", [](engine::GameObject& root) { ConfigureUIManager(*root.AddComponent<UIManager>()); }},
    };
}

void RegisterAll(engine::App& app) {
    for (auto& t : ManagerTemplates()) app.RegisterTemplate(t.name, t);
    app.RegisterScene(kStartScene, [] {
        auto* root = engine::GameObject::Create("StartScene");
        root->AddComponent<StartScene>()->objectsToLoad = ManagerTemplates();
    });
    app.RegisterScene("GameMenu", [] { engine::GameObject::Create("GameMenu"); });
}

}  // namespace GameScenes
