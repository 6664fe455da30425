#include "game/scenes/game_scenes.h"

#include <functional>
#include <string>

#include "engine/core/localization.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/load_save_manager.h"
#include "game/core/local_data_manager.h"
#include "game/core/start_scene.h"
#include "game/core/static_data_manager.h"
#include "game/core/texture_cache_manager.h"
#include "game/net/game_network_manager.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/scenes/account_popup_templates.h"
#include "game/scenes/board_templates.h"
#include "game/services/haptic_manager.h"
#include "game/services/in_app_updates_manager.h"
#include "game/services/local_notification_service.h"
#include "game/services/notifications_console.h"
#include "game/services/plugins_manager.h"
#include "game/store/ads_manager.h"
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

// ---------------------------------------------------------------- view building blocks

const engine::Color kBackground{0.07f, 0.09f, 0.16f, 1};
const engine::Color kPanel{0.16f, 0.19f, 0.30f, 1};
const engine::Color kButton{0.96f, 0.73f, 0.15f, 1};
const engine::Color kDark{0.05f, 0.05f, 0.08f, 1};

engine::RectTransform* Stretch(engine::GameObject& go) {
    auto* rect = go.AddComponent<engine::RectTransform>();
    rect->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
    return rect;
}

// A centred rectangle at an offset from the parent's centre, in reference units (1080 x 1920).
engine::GameObject* Box(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                        engine::Vector2 position) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>()->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    return go;
}

engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, float size,
                    engine::Color color = engine::Color::White()) {
    auto* go = engine::GameObject::Create(name, parent);
    Stretch(*go);
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->raycastTarget = false;
    return label;
}

engine::Button* ButtonWithLabel(engine::GameObject* parent, const std::string& name, const std::string& text,
                                engine::Vector2 size, engine::Vector2 position,
                                engine::Text** label = nullptr) {
    auto* go = Box(name, parent, size, position);
    go->AddComponent<engine::Image>()->SetColor(kButton);
    auto* button = go->AddComponent<engine::Button>();
    auto* made = Label(go, "Label", text, 48, kDark);
    if (label) *label = made;
    return button;
}

// Keeps a label showing a value that the view's component holds as plain state.
class LabelBinding : public engine::Component {
public:
    engine::Ref<engine::Text> label;
    std::function<std::string()> value;

protected:
    void LateUpdate() override {
        if (auto* l = label.Get(); l && value) l->SetText(value());
    }
};

// Shows the sign-in buttons while the landing screen offers them, and a loading line otherwise.
class SignInChoiceBinding : public engine::Component {
public:
    engine::Ref<LandingScreen> landing;
    engine::Ref<engine::GameObject> buttons;
    engine::Ref<engine::GameObject> loading;

protected:
    void Update() override {
        auto* screen = landing.Get();
        if (!screen) return;
        if (auto* b = buttons.Get()) b->SetActive(screen->signInButtonsShown);
        if (auto* l = loading.Get()) l->SetActive(!screen->signInButtonsShown);
    }
};

// ---------------------------------------------------------------- views

engine::ObjectTemplate CanvasTemplate() {
    return {"Canvas", [](engine::GameObject& root) {
                root.AddComponent<engine::Canvas>();
                auto* scaler = root.AddComponent<engine::CanvasScaler>();
                scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
                scaler->referenceResolution = {1080, 1920};
                scaler->matchWidthOrHeight = 0.5f;
            }};
}

engine::ObjectTemplate ErrorPopupTemplate() {
    return {"ErrorPopup", [](engine::GameObject& root) {
                Stretch(root);
                // The shade over the screens below takes their taps while the popup shows.
                root.AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});
                auto* popup = root.AddComponent<ErrorPopup>();
                popup->items = ErrorPopup::DefaultConfigs();
                auto* panel = Box("Panel", &root, {900, 800}, {0, 0});
                panel->AddComponent<engine::Image>()->SetColor(kPanel);
                popup->titleText = Label(Box("Title", panel, {800, 120}, {0, 280}), "Text", "", 64);
                popup->messageText = Label(Box("Message", panel, {800, 300}, {0, 60}), "Text", "", 40);
                popup->closeButton = ButtonWithLabel(panel, "Close", "Close", {300, 110}, {-200, -280});
                engine::Text* actionLabel = nullptr;
                auto* action = ButtonWithLabel(panel, "Action", "", {400, 110}, {0, -280}, &actionLabel);
                action->AddListener([popup] { popup->OnActionButton(); });
                // The popup keeps the texts of the shown error as state; its labels show them.
                auto bind = [&root](engine::Text* label, std::function<std::string()> value) {
                    auto* binding = root.AddComponent<LabelBinding>();
                    binding->label = label;
                    binding->value = std::move(value);
                };
                bind(popup->titleText.Get(), [popup] { return popup->shownTitle; });
                bind(popup->messageText.Get(), [popup] { return popup->shownMessage; });
                bind(actionLabel, [popup] {
                    for (const auto& item : popup->items)
                        if (item.type == popup->activeType)
                            return engine::Localization::GetTerm(item.actionTerm).value_or(item.actionTerm);
                    return std::string();
                });
                root.SetActive(false);
            }};
}

engine::ObjectTemplate LandingScreenTemplate() {
    return {"LandingScreen", [](engine::GameObject& root) {
                Stretch(root);
                root.AddComponent<engine::Image>()->SetColor(kBackground);
                auto* landing = root.AddComponent<LandingScreen>();
                Label(Box("Title", &root, {1000, 200}, {0, 500}), "Text", "<b>Varnels</b>", 120, kButton);
                auto* buttons = Box("SignInButtons", &root, {700, 140}, {0, -450});
                auto* guest = ButtonWithLabel(buttons, "GuestButton", "Play as guest", {700, 140}, {0, 0});
                guest->AddListener([landing] { landing->OnGuestButton(); });
                auto* loading = Box("Loading", &root, {700, 100}, {0, -450});
                Label(loading, "Text", "Loading...", 44);
                auto* binding = root.AddComponent<SignInChoiceBinding>();
                binding->landing = landing;
                binding->buttons = buttons;
                binding->loading = loading;
            }};
}

engine::ObjectTemplate ConnectingSpinnerTemplate() {
    return {"ConnectingSpinner", [](engine::GameObject& root) {
                Stretch(root);
                // Taps wait while a call is in flight.
                root.AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.4f});
                Label(Box("Spinner", &root, {600, 100}, {0, 0}), "Text", "Connecting...", 44);
            }};
}

void ConfigureUIManager(UIManager& ui) {
    ui.canvasTemplate = CanvasTemplate();
    ui.screensData = {{GlobalEnums::UIScreenId::Landing, LandingScreenTemplate()}};
    ui.popupsData = {
        {GlobalEnums::UIPopupId::ErrorPopup, ErrorPopupTemplate()},
        {GlobalEnums::UIPopupId::AccountFoundPopup, AccountPopupTemplates::AccountFoundPopupTemplate()},
        {GlobalEnums::UIPopupId::ConnectPopup, AccountPopupTemplates::ConnectPopupTemplate()},
        {GlobalEnums::UIPopupId::DeleteAccountPopup, AccountPopupTemplates::DeleteAccountPopupTemplate()}};
    ui.connectingSpinnerTemplate = ConnectingSpinnerTemplate();
}

// Short patterns standing in for the designed ones: a sharp tick, a rising buzz, three chimes.
std::vector<PresetItem> HapticPresets() {
    auto item = [](AdvancedHapticTypes type, std::vector<int64_t> durations, std::vector<int32_t> amplitudes) {
        PresetItem preset;
        preset.type = type;
        preset.AHAPFile = R"({"Version":1.0,"Pattern":[{"Event":{"Time":0.0,"EventType":"HapticTransient"}}]})";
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
             root.AddComponent<OnboardingManager>();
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
        {"HapticManager", [](engine::GameObject& root) { root.AddComponent<HapticManager>()->presetItems = HapticPresets(); }},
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
        {"UIManager", [](engine::GameObject& root) { ConfigureUIManager(*root.AddComponent<UIManager>()); }},
    };
}

void RegisterAll(engine::App& app) {
    for (auto& t : ManagerTemplates()) app.RegisterTemplate(t.name, t);
    BoardTemplates::RegisterAll(app);
    app.RegisterScene(kStartScene, [] {
        auto* root = engine::GameObject::Create("StartScene");
        root->AddComponent<StartScene>()->objectsToLoad = ManagerTemplates();
    });
    app.RegisterScene("GameMenu", [] { engine::GameObject::Create("GameMenu"); });
}

}  // namespace GameScenes
