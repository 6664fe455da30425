/*
 * Builds five views in code and puts them in the UI manager's registries. Each template pairs a
 * name with a function that fills a given root: it adds the screen or popup component, builds
 * child boxes, hands the parts the component needs to its fields and binds buttons to its methods.
 * The component is added before the parts that refer to it, because listeners capture it as a
 * plain pointer and rely on living under the same root. Four of the five builders end by switching
 * the root off; the landing screen stays on.
 */
#include "game/scenes/landing_templates.h"

#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/scenes/view_blocks.h"
#include "game/ui/copy_text.h"
#include "game/ui/hyperlink_opener.h"
#include "game/ui/landing_screen.h"
#include "game/ui/profile_screen.h"
#include "game/ui/rate_us_popup.h"
#include "game/ui/settings_screen.h"
#include "game/ui/ui_manager.h"
#include "game/ui/welcome_bonus_screen.h"

namespace LandingTemplates {

namespace {

using namespace GameScenes::Views;
using UIScreenId = GlobalEnums::UIScreenId;
using UIPopupId = GlobalEnums::UIPopupId;

// Replaces the view of the first entry with this id, or appends an entry when there is none, so
// configuring twice adds nothing the second time. A replaced entry keeps its place in the list and
// its other fields.
template <class Data, class Id>
void Put(std::vector<Data>& registry, Id id, engine::ObjectTemplate view) {
    for (auto& data : registry)
        if (data.id == id) {
            // The entry types name their template member differently, and with a plain if both
            // branches would have to compile for both types.
            if constexpr (std::is_same_v<Data, UIScreenData>)
                data.screenTemplate = std::move(view);
            else
                data.popupTemplate = std::move(view);
            // The view has been moved from by now, so going on to the append would add a second
            // entry with a moved-from template.
            return;
        }
    registry.push_back({id, std::move(view)});
}

engine::Text* LocalizedLabel(engine::GameObject* parent, const std::string& name, const std::string& term,
                             const std::string& fallback, float size) {
    auto* label = Label(parent, name, fallback, size);
    label->gameObject()->AddComponent<engine::Localize>()->SetTerm(term);
    return label;
}

// The loading animation: a short intro whose event starts the services, then a loop. The animator
// rests in an idle state, so that showing the screen again starts nothing by itself.
std::shared_ptr<engine::AnimatorController> LoadingAnimation() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "LandingScreen";
    controller->AddState("Idle");
    // The intro lasts 0.5 seconds and its event comes at 0.2, so the services are started before
    // the loop takes over.
    auto intro = std::make_shared<engine::AnimationClip>(LandingScreen::kLoadingAnimationState, 0.5f);
    engine::AnimationEvent setup;
    setup.time = 0.2f;
    setup.functionName = "SetupPlugins";
    intro->AddEvent(setup);
    auto& introState = controller->AddState(LandingScreen::kLoadingAnimationState, intro);
    // The target is named before its state exists, so this text has to match the AddState call
    // below.
    introState.transitions.push_back({"LandingScreenLoadingLoop", true, 1, {}});
    controller->AddState("LandingScreenLoadingLoop",
                         std::make_shared<engine::AnimationClip>("LandingScreenLoadingLoop", 1.0f, true));
    controller->defaultState = "Idle";
    return controller;
}

// Shows the loading line while the sign-in choices are hidden.
class LoadingLineBinding : public engine::Component {
public:
    engine::Ref<LandingScreen> landing;
    engine::Ref<engine::GameObject> loading;

protected:
    void LateUpdate() override {
        // Copies the flag on each update instead of waiting to be told of a change:
        // signInButtonsShown true switches the line off, false brings it back. If either object is
        // gone, nothing happens.
        if (auto* screen = landing.Get())
            if (auto* line = loading.Get()) line->SetActive(!screen->signInButtonsShown);
    }
};

engine::GameObject* ScreenRoot(engine::GameObject& root, const std::string& title) {
    Stretch(root);
    root.AddComponent<engine::Image>()->SetColor(kBackground);
    Label(Box("Title", &root, {1000, 140}, {0, 820}), "Text", "<b>" + title + "</b>", 72, kButton);
    return &root;
}

}  // namespace

// The view begins in its loading state: the sign-in buttons and the legal line are built but
// hidden, and the screen reaches them later through the fields set here.
engine::ObjectTemplate LandingScreenTemplate() {
    return {"LandingScreen", [](engine::GameObject& root) {
                Stretch(root);
                root.AddComponent<engine::Image>()->SetColor(kBackground);
                // The animator comes first: the screen plays it as soon as it is shown.
                root.AddComponent<engine::Animator>()->runtimeAnimatorController = LoadingAnimation();
                auto* landing = root.AddComponent<LandingScreen>();
                Label(Box("Title", &root, {1000, 200}, {0, 500}), "Text", "<b>Varnels</b>", 120, kButton);

                // Makes one sign-in button, hidden, that calls the given method of the screen. The
                // listener copies screen and action because both are parameters that end with this
                // call; root is captured by reference, which holds only while the builder runs.
                auto holder = [&root](const std::string& name, const std::string& text, float y,
                                      void (LandingScreen::*action)(), LandingScreen* screen) {
                    auto* button = ButtonWithLabel(&root, name, text, {700, 130}, {0, y});
                    button->AddListener([screen, action] { (screen->*action)(); });
                    button->gameObject()->SetActive(false);
                    return button;
                };
                landing->facebookButtonParent =
                    holder("FacebookButton", "Log in with Facebook", -200, &LandingScreen::FacebookSignIn, landing)
                        ->gameObject();
                landing->googleButtonParent =
                    holder("GoogleButton", "Sign in with Google", -350, &LandingScreen::GoogleSignIn, landing)
                        ->gameObject();
                landing->appleButtonParent =
                    holder("AppleButton", "Sign in with Apple", -500, &LandingScreen::AppleSignIn, landing)
                        ->gameObject();
                landing->guestButton = holder("GuestButton", "Play as guest", -650, &LandingScreen::GuestSignIn, landing);

                auto* legalBox = Box("Legal", &root, {1000, 120}, {0, -820});
                auto* legal = Label(legalBox, "Text",
                                    "By playing you agree to our <link=\"{TOS}\">Terms of Service</link> and "
                                    "<link=\"{PP}\">Privacy Policy</link>.",
                                    32);
                // The links are part of the text, so the text itself has to receive taps for
                // HyperlinkOpener to act on them.
                legal->raycastTarget = true;
                legal->gameObject()->AddComponent<HyperlinkOpener>();
                auto* localize = legal->gameObject()->AddComponent<engine::Localize>();
                landing->legalText = localize;
                // The handler is added before SetTerm, so that it is already in place if setting
                // the term localizes the text at once.
                localize->onLocalize.Add(landing, &LandingScreen::OnUpdateLegalText);
                localize->SetTerm("TXT_LANDING_LEGAL");
                legal->gameObject()->SetActive(false);

                // With centred boxes the line takes y -500 to -400, which overlaps the Google
                // button (-415 to -285) and the Apple button (-565 to -435). It must be hidden
                // while those show, which is the binding's task.
                auto* loading = Box("Loading", &root, {700, 100}, {0, -450});
                Label(loading, "Text", "Loading...", 44);
                // It sits on the root and not on the line, since hiding the line would otherwise
                // switch off the object carrying the component that has to show it again.
                auto* binding = root.AddComponent<LoadingLineBinding>();
                binding->landing = landing;
                binding->loading = loading;
            }};
}

engine::ObjectTemplate ProfileScreenTemplate() {
    return {"ProfileScreen", [](engine::GameObject& root) {
                ScreenRoot(root, "Profile");
                auto* profile = root.AddComponent<ProfileScreen>();
                auto* avatar = Box("Avatar", &root, {240, 240}, {0, 560});
                profile->playerAvatar = avatar->AddComponent<engine::Image>();
                profile->playerNameText = Label(Box("Name", &root, {1000, 100}, {0, 380}), "Text", "", 56);

                auto* connected = Box("Connected", &root, {1000, 100}, {0, 280});
                profile->playerEmailText = Label(connected, "Email", "", 40);
                profile->connectedPanel = connected;
                // The two panels share space: this one covers y 100 to 360 and the connected one
                // 230 to 330. Both are left on here and handed to the screen, which needs to show
                // one at a time.
                auto* notConnected = Box("NotConnected", &root, {1000, 260}, {0, 230});
                Label(Box("Offer", notConnected, {1000, 100}, {0, 70}), "Text", "Connect your account and get free rolls!",
                      40);
                ButtonWithLabel(notConnected, "ConnectButton", "Connect account", {600, 110}, {0, -60})
                    ->AddListener([profile] { profile->OnConnectAccount(); });
                profile->notConnectedPanel = notConnected;

                auto button = [&root](const std::string& name, const std::string& text, engine::Vector2 at,
                                      std::function<void()> action) {
                    auto* made = ButtonWithLabel(&root, name, text, {460, 110}, at);
                    made->AddListener(std::move(action));
                    return made;
                };
                profile->orderHistoryButton =
                    button("OrderHistoryButton", "Order history", {-250, 0}, [profile] { profile->OnOrderHistory(); })
                        ->gameObject();
                button("SettingsButton", "Settings", {250, 0}, [profile] { profile->OnSettings(); });
                button("FacebookPage", "Facebook", {-330, -200}, [profile] { profile->OnFacebookPage(); });
                button("InstagramPage", "Instagram", {0, -200}, [profile] { profile->OnInstagramPage(); });
                button("TwitterPage", "Twitter", {330, -200}, [profile] { profile->OnTwitterPage(); });
                button("CloseButton", "Close", {0, -700}, [profile] { profile->OnClose(); });
                root.SetActive(false);
            }};
}

engine::ObjectTemplate SettingsScreenTemplate() {
    return {"SettingsScreen", [](engine::GameObject& root) {
                ScreenRoot(root, "Settings");
                auto* settings = root.AddComponent<SettingsScreen>();
                settings->versionText = Label(Box("Version", &root, {1000, 80}, {0, 700}), "Text", "", 36);

                auto* row = Box("Vibration", &root, {700, 110}, {0, 520});
                row->AddComponent<engine::Image>()->SetColor(kPanel);
                auto* toggle = row->AddComponent<engine::Toggle>();
                Label(row, "Label", "Vibration", 44);
                auto* check = Box("Check", row, {60, 60}, {300, 0});
                auto* mark = check->AddComponent<engine::Image>();
                mark->SetColor(kButton);
                toggle->graphic = mark;
                // The screen gets the whole row as well as the toggle, so it can hide the setting
                // with its panel and label in one call. No listener is bound to the toggle here.
                settings->vibrationToggle = toggle;
                settings->vibrationUIElement = row;

                auto button = [&root](const std::string& name, const std::string& text, float y,
                                      std::function<void()> action) {
                    ButtonWithLabel(&root, name, text, {600, 110}, {0, y})->AddListener(std::move(action));
                };
                button("TermsButton", "Terms of Service", 340, [settings] { settings->OnTermsOfService(); });
                button("PrivacyButton", "Privacy Policy", 200, [settings] { settings->OnPrivacyPolicy(); });
                button("ContactButton", "Help Center", 60, [settings] { settings->OnContactUs(); });
                button("LogoutButton", "Log out", -160, [settings] { settings->OnLogoutButton(); });
                button("DeleteButton", "Delete account", -300, [settings] { settings->OnDeleteAccount(); });
                button("BackButton", "Back", -700, [settings] { settings->OnBackButton(); });

                // The web-view panel covers the screen while a page shows.
                auto* panel = engine::GameObject::Create("WebViewPanel", &root);
                // The panel is made after the buttons so that it is the later child and draws over
                // them. A control added to the root after this point would end up on top of the
                // page.
                Stretch(*panel);
                panel->AddComponent<engine::Image>()->SetColor(kBackground);
                settings->title = Label(Box("Title", panel, {1000, 140}, {0, 820}), "Text", "", 64, kButton);
                auto* controller = Box("WebViewController", panel, {1000, 1300}, {0, 50});
                settings->webViewController = controller->GetComponent<engine::RectTransform>();
                ButtonWithLabel(panel, "WebViewBack", "Back", {400, 110}, {0, -760})->AddListener([settings] {
                    settings->OnWebViewBackButton();
                });
                settings->settingsWebView = panel;
                root.SetActive(false);
            }};
}

// The popup component sits on the root while the visible parts go into the panel that PopupFrame
// returns. Close and Rate get no listener here: the popup receives the buttons themselves in
// closeButton and button1.
engine::ObjectTemplate RateUsPopupTemplate() {
    return {"RateUsPopup", [](engine::GameObject& root) {
                auto* panel = PopupFrame(root, {900, 800});
                auto* popup = root.AddComponent<RateUsPopup>();
                // The popup's own texts: the properties' title and message are not shown.
                LocalizedLabel(Box("Title", panel, {800, 120}, {0, 280}), "Text", "TXT_RATE_US_TITLE",
                               "Enjoying Varnels?", 60);
                LocalizedLabel(Box("Message", panel, {800, 160}, {0, 140}), "Text", "TXT_RATE_US_MSG",
                               "Tell us how many stars you would give us.", 40);
                popup->closeButton = ButtonWithLabel(panel, "Close", "Close", {260, 100}, {300, 330});

                auto* sliderBox = Box("Stars", panel, {700, 80}, {0, -40});
                sliderBox->AddComponent<engine::Image>()->SetColor(kBackground);
                auto* slider = sliderBox->AddComponent<engine::Slider>();
                auto* fill = Box("Fill", sliderBox, {0, 0}, {0, 0});
                fill->GetComponent<engine::RectTransform>()->SetPlacement({0, 0}, {0, 1}, {0, 0}, {0, 0});
                fill->AddComponent<engine::Image>()->SetColor(kButton);
                slider->fillRect = fill->GetComponent<engine::RectTransform>();
                // The range goes in before the value, so that 1 is taken within 1 to 5 and not
                // within the slider's defaults. Along this range 3 stars lie halfway, (3 - 1) / (5
                // - 1) = 0.5, and 1 star lies at the very start.
                slider->SetMinValue(1);
                slider->SetMaxValue(5);
                slider->SetWholeNumbers(true);
                // Set without notifying, and before the listener is added, so that building the
                // popup does not count as the player choosing a rating.
                slider->SetValueWithoutNotify(1);
                slider->onValueChanged.AddListener([popup](float value) { popup->OnSliderValueChanged(value); });
                popup->rateSlider = slider;
                auto* stars = Label(Box("StarsText", panel, {700, 80}, {0, -140}), "Text", "", 40);
                // Derives the text from the slider: at value 3 it reads 3 of 5 stars, and it is
                // empty when the slider is gone. The cast loses nothing because the slider keeps
                // to whole numbers. The 5 is written into the text, so it has to change along with
                // SetMaxValue.
                Bind(root, stars, [popup] {
                    auto* s = popup->rateSlider.Get();
                    return s ? std::to_string(static_cast<int>(s->value())) + " of 5 stars" : std::string();
                });
                popup->button1 = ButtonWithLabel(panel, "RateButton", "Rate", {400, 110}, {0, -290});
                root.SetActive(false);
            }};
}

engine::ObjectTemplate WelcomeBonusScreenTemplate() {
    return {"WelcomeBonusScreen", [](engine::GameObject& root) {
                Stretch(root);
                root.AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.7f});
                // The screen's animation shows the bonus for a moment, then sends the icons off.
                auto controller = std::make_shared<engine::AnimatorController>();
                controller->name = "WelcomeBonusScreen";
                // The clip is 1.5 seconds long and its event comes at 1.2, so the bonus can be
                // read first and the clip still runs 0.3 seconds after the icons are sent.
                auto clip = std::make_shared<engine::AnimationClip>("WelcomeBonusShow", 1.5f);
                engine::AnimationEvent collect;
                collect.time = 1.2f;
                collect.functionName = "StartCollectAnim";
                clip->AddEvent(collect);
                controller->AddState("WelcomeBonusShow", clip);
                // Starting in the clip's own state plays it as soon as the animator runs; the
                // landing screen rests in an idle state instead.
                controller->defaultState = "WelcomeBonusShow";
                root.AddComponent<engine::Animator>()->runtimeAnimatorController = controller;
                auto* screen = root.AddComponent<WelcomeBonusScreen>();
                auto* panel = Box("Panel", &root, {900, 700}, {0, 0});
                panel->AddComponent<engine::Image>()->SetColor(kPanel);
                LocalizedLabel(Box("Title", panel, {800, 120}, {0, 220}), "Text", "TXT_WELCOME_BONUS_TITLE",
                               "Welcome!", 72);
                auto* rolls = LocalizedLabel(Box("Rolls", panel, {800, 160}, {0, 20}), "Text",
                                             "TXT_WELCOME_BONUS_ROLLS", "Here are {RL} free rolls to start with.", 48);
                // LocalizedLabel returns the text and not the Localize it added, so the component
                // is fetched back from the label's object. The {RL} in the text is a placeholder,
                // and OnUpdateRollsText is the hook called on localizing.
                auto* localize = rolls->gameObject()->GetComponent<engine::Localize>();
                localize->onLocalize.Add(screen, &WelcomeBonusScreen::OnUpdateRollsText);
                screen->rollsTexts.push_back(localize);
                screen->rollsCountCollectAnim = 10;
                // An empty box with no image: it only marks where the icons start, 180 below the
                // panel's middle, and moves with the panel.
                screen->rollsCollectAnimStartTransform = Box("IconsStart", panel, {10, 10}, {0, -180})->transform();
                root.SetActive(false);
            }};
}

void Configure(UIManager& ui) {
    Put(ui.screensData, UIScreenId::Landing, LandingScreenTemplate());
    Put(ui.screensData, UIScreenId::WelcomeBonus, WelcomeBonusScreenTemplate());
    Put(ui.screensData, UIScreenId::Profile, ProfileScreenTemplate());
    Put(ui.screensData, UIScreenId::Settings, SettingsScreenTemplate());
    Put(ui.popupsData, UIPopupId::RateUsPopup, RateUsPopupTemplate());
}


}  // namespace LandingTemplates
