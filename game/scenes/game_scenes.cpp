#include "game/scenes/game_scenes.h"

#include <functional>
#include <string>

#include "game/core/load_save_manager.h"
#include "game/core/local_data_manager.h"
#include "game/core/start_scene.h"
#include "game/core/static_data_manager.h"
#include "game/core/texture_cache_manager.h"
#include "game/net/game_network_manager.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/scenes/account_popup_templates.h"
#include "game/scenes/atm_attack_templates.h"
#include "game/scenes/board_templates.h"
#include "game/scenes/cashout_templates.h"
#include "game/scenes/daily_reward_templates.h"
#include "game/scenes/homepage_templates.h"
#include "game/scenes/hud_templates.h"
#include "game/scenes/landing_templates.h"
#include "game/scenes/onboarding_hint_templates.h"
#include "game/scenes/onboarding_templates.h"
#include "game/scenes/tourney_templates.h"
#include "game/scenes/ui_templates.h"
#include "game/scenes/world_scenes.h"
#include "game/services/haptic_manager.h"
#include "game/services/in_app_updates_manager.h"
#include "game/services/local_notification_service.h"
#include "game/services/notifications_console.h"
#include "game/services/plugins_manager.h"
#include "game/store/ads_manager.h"
#include "game/store/iap_manager.h"
#include "game/ui/ui_manager.h"
#include "game/worlds/worlds_manager.h"

namespace GameScenes {

namespace {

template <class T>
engine::ObjectTemplate ManagerTemplate(const char* name) {
    return {name, [](engine::GameObject& root) { root.AddComponent<T>(); }};
}

// Short patterns standing in for the designed ones: a sharp tick, a rising buzz, three chimes.
std::vector<PresetItem> HapticPresets() {
    auto item = [](AdvancedHapticTypes type, std::vector<int64_t> durations,
                   std::vector<int32_t> amplitudes) {
        PresetItem preset;
        preset.type = type;
        preset.AHAPFile =
            R"({"Version":1.0,"Pattern":[{"Event":{"Time":0.0,"EventType":"HapticTransient"}}]})";
        preset.WaveFormAsset = {durations, amplitudes};
        preset.RumbleWaveFormAsset.durations = durations;
        preset.RumbleWaveFormAsset.lowFrequencyAmplitudes.assign(durations.size(), 0.5f);
        preset.RumbleWaveFormAsset.highFrequencyAmplitudes.assign(durations.size(), 0.5f);
        return preset;
    };
    return {item(AdvancedHapticTypes::Laser, {0, 40}, {0, 255}),
            item(AdvancedHapticTypes::Teleport, {0, 60, 40, 80}, {0, 120, 0, 220}),
            item(AdvancedHapticTypes::Carillon, {0, 50, 60, 50, 60, 50}, {0, 200, 0, 200, 0, 255})};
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
             auto* onboarding = root.AddComponent<OnboardingManager>();
             OnboardingTemplates::Configure(*onboarding);
             OnboardingHintTemplates::Configure(*onboarding);
         }},
        ManagerTemplate<PluginsManager>("PluginsManager"),
        // The in-app updates manager rides on the network manager's object: it listens to its
        // connection events and lives as long as it.
        {"GameNetworkManager",
         [](engine::GameObject& root) {
             root.AddComponent<GameNetworkManager>();
             root.AddComponent<TextureCacheManager>();
             root.AddComponent<InAppUpdatesManager>();
         }},
        ManagerTemplate<AdsManager>("AdsManager"),
        // The store before the UI manager, which listens to its purchases.
        ManagerTemplate<IAPManager>("IAPManager"),
        {"HapticManager",
         [](engine::GameObject& root) { root.AddComponent<HapticManager>()->presetItems = HapticPresets(); }},
        {"NotificationsConsole",
         [](engine::GameObject& root) {
             auto* service = root.AddComponent<LocalNotificationService>();
             root.AddComponent<NotificationsConsole>()->manager = service;
         }},
        // The full templates are fetched in the game menu and read by every world scene.
        {"WorldsManager",
         [](engine::GameObject& root) {
             root.AddComponent<WorldsManager>();
             engine::DontDestroyOnLoad(&root);
         }},
        // Last: it subscribes to the managers made before it.
        {"UIManager",
         [](engine::GameObject& root) {
             auto* ui = root.AddComponent<UIManager>();
             ConfigureUIManager(*ui);
             AttackTemplates::Configure(*ui);
             CashoutTemplates::Configure(*ui);
             DailyRewardTemplates::Configure(*ui);
             TourneyTemplates::Configure(*ui);
         }},
    };
}

void RegisterAll(engine::App& app) {
    for (auto& t : ManagerTemplates()) app.RegisterTemplate(t.name, t);
    BoardTemplates::RegisterAll(app);
    HomepageTemplates::RegisterAll(app);
    app.RegisterScene(kStartScene, [] {
        auto* root = engine::GameObject::Create("StartScene");
        root->AddComponent<StartScene>()->objectsToLoad = ManagerTemplates();
    });
    app.RegisterScene("GameMenu", [] { engine::GameObject::Create("GameMenu"); });
    RegisterWorldScenes(app);
    AttackTemplates::RegisterAll(app);
    CashoutTemplates::RegisterAll(app);
    DailyRewardTemplates::RegisterAll(app);
    TourneyTemplates::RegisterAll(app);
}

}  // namespace GameScenes
