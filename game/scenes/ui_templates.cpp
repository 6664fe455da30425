/*
 * Fills the UI manager with the templates from which its canvas, connecting spinner, screens and
 * popups are built. Each template made here pairs a name with a function that receives a root
 * object and adds components and children to it, so the objects appear only when that function
 * runs. The generic popups share one helper for frame, texts and close button, while the error
 * popup prepares texts and a picture for each error type. ConfigureUIManager first assigns the
 * base lists and then lets the other parts add to them, in an order that some of them depend on.
 */
#include "game/scenes/ui_templates.h"

#include <string>
#include <utility>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/caption.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/localize.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/minigames/atm_cashout_redeem_popups.h"
#include "game/minigames/daily_reward_watch_ad_popup.h"
#include "game/player/player_manager.h"
#include "game/scenes/account_popup_templates.h"
#include "game/scenes/ads_templates.h"
#include "game/scenes/competitions_templates.h"
#include "game/scenes/gameplay_templates.h"
#include "game/scenes/homepage_templates.h"
#include "game/scenes/hud_templates.h"
#include "game/scenes/landing_templates.h"
#include "game/scenes/rewards_templates.h"
#include "game/scenes/varnels_cash_templates.h"
#include "game/scenes/store_templates.h"
#include "game/scenes/view_blocks.h"
#include "game/ui/error_popup.h"
#include "game/ui/generic_one_button_input_text_popup.h"
#include "game/ui/generic_two_button_popup.h"
#include "game/ui/landing_screen.h"

namespace GameScenes {

namespace {

using namespace Views;
using UIPopupId = GlobalEnums::UIPopupId;
using UIScreenId = GlobalEnums::UIScreenId;
using RewardsTemplates::OrderDetailPaypalPopupTemplate;

// Shows the sign-in buttons while the landing screen offers them, and a loading line otherwise.
class SignInChoiceBinding : public engine::Component {
public:
    // The three references are set by LandingScreenTemplate right after the component is added;
    // until landing is set, Update does nothing.
    engine::Ref<LandingScreen> landing;
    engine::Ref<engine::GameObject> buttons;
    engine::Ref<engine::GameObject> loading;

protected:
    // Polls the flag on every update instead of waiting for a change event, which keeps the two
    // objects exact opposites. Once the screen is gone, both are left as they last were.
    void Update() override {
        auto* screen = landing.Get();
        if (!screen) return;
        if (auto* b = buttons.Get()) b->SetActive(screen->signInButtonsShown);
        if (auto* l = loading.Get()) l->SetActive(!screen->signInButtonsShown);
    }
};

// ---------------------------------------------------------------- canvas, spinner, screens

engine::ObjectTemplate CanvasTemplate() {
    return {"Canvas", [](engine::GameObject& root) {
                root.AddComponent<engine::Canvas>();
                auto* scaler = root.AddComponent<engine::CanvasScaler>();
                // Sizes and positions in the templates are meant for a portrait screen of 1080 by
                // 1920 units. The 0.5 gives width and height equal weight when the real screen has
                // another shape.
                scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
                scaler->referenceResolution = {1080, 1920};
                scaler->matchWidthOrHeight = 0.5f;
            }};
}

engine::ObjectTemplate ConnectingSpinnerTemplate() {
    return {"ConnectingSpinner", [](engine::GameObject& root) {
                Stretch(root);
                // Taps wait while a call is in flight.
                root.AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.4f});
                // The caption is marked as an indicator and carries no text of its own; the
                // visible words come from the label below.
                root.AddComponent<engine::Caption>()->indicator = true;
                Label(Box("Spinner", &root, {600, 100}, {0, 0}), "Text", "Connecting...", 44);
            }};
}

engine::ObjectTemplate LandingScreenTemplate() {
    return {"LandingScreen", [](engine::GameObject& root) {
                Stretch(root);
                root.AddComponent<engine::Image>()->SetColor(kBackground);
                auto* landing = root.AddComponent<LandingScreen>();
                Label(Box("Title", &root, {1000, 200}, {0, 500}), "Text", "<b>Varnels</b>", 120, kButton);
                // The sign-in buttons and the loading line share the spot at y -450, so they would
                // overlap if both were visible. SignInChoiceBinding keeps one of them hidden.
                auto* buttons = Box("SignInButtons", &root, {700, 140}, {0, -450});
                auto* guest = ButtonWithLabel(buttons, "GuestButton", "Play as guest", {700, 140}, {0, 0});
                // The listener holds a plain pointer, which works because the button hangs under
                // the very root that carries the landing component.
                guest->AddListener([landing] { landing->GuestSignIn(); });
                auto* loading = Box("Loading", &root, {700, 100}, {0, -450});
                Label(loading, "Text", "Loading...", 44);
                auto* binding = root.AddComponent<SignInChoiceBinding>();
                binding->landing = landing;
                binding->buttons = buttons;
                binding->loading = loading;
            }};
}

// Until the gameplay screen has its own face: the world being played and the rolls left.
engine::ObjectTemplate GameplayScreenTemplate() {
    return {"GameplayScreen", [](engine::GameObject& root) {
                Stretch(root);
                root.AddComponent<engine::Image>()->SetColor(kBackground);
                root.AddComponent<GameplayScreen>();
                auto* world = Label(Box("World", &root, {1000, 120}, {0, 600}), "Text", "", 64, kButton);
                // The text comes from a function rather than a fixed string, so it can follow the
                // player's entered world. Without a player manager it is empty.
                Bind(root, world, [] {
                    auto* player = PlayerManager::Instance();
                    return player ? player->GetWorldFriendlyName(player->enteredWorldId) : std::string();
                });
                auto* rolls = Label(Box("Rolls", &root, {1000, 100}, {0, 450}), "Text", "", 48);
                // A balance of 12 rolls reads "Rolls: 12". With no player manager the line is
                // blank, which keeps a missing player distinct from a balance of zero.
                Bind(root, rolls, [] {
                    auto* player = PlayerManager::Instance();
                    return player ? "Rolls: " + std::to_string(player->playerData.balance.rolls)
                                  : std::string();
                });
            }};
}

// ---------------------------------------------------------------- generic popups

// Title, message and the close button of every generic popup.
engine::GameObject* GenericParts(engine::GameObject& root, GenericPopup& popup) {
    auto* panel = PopupFrame(root, {900, 900});
    popup.titleText = Label(Box("Title", panel, {800, 120}, {0, 330}), "Text", "", 64);
    popup.messageText = Label(Box("Message", panel, {800, 300}, {0, 100}), "Text", "", 40);
    popup.closeButton = ButtonWithLabel(panel, "Close", "Close", {260, 100}, {300, 390});
    return panel;
}

engine::ObjectTemplate GenericPopupTemplate(std::string name) {
    // The name belongs to the template alone and is moved into it; the build function needs
    // nothing from outside and captures nothing.
    return {std::move(name), [](engine::GameObject& root) {
                GenericParts(root, *root.AddComponent<GenericPopup>());
                // Hiding the root is the last step, after its parts are in place, so a freshly
                // built popup does not show until something activates it. The other popup
                // templates here end the same way.
                root.SetActive(false);
            }};
}

engine::ObjectTemplate GenericOneButtonPopupTemplate(std::string name) {
    return {std::move(name), [](engine::GameObject& root) {
                auto* popup = root.AddComponent<GenericOneButtonPopup>();
                auto* panel = GenericParts(root, *popup);
                engine::Text* label = nullptr;
                // ButtonWithLabel returns the button and passes its label out through the last
                // argument. The popup needs both, because the label starts empty and its words are
                // only known when the popup is used.
                popup->button1 = ButtonWithLabel(panel, "Button1", "", {500, 110}, {0, -200}, &label);
                popup->button1Text = label;
                root.SetActive(false);
            }};
}

engine::ObjectTemplate GenericTwoButtonPopupTemplate(std::string name) {
    return {std::move(name), [](engine::GameObject& root) {
                auto* popup = root.AddComponent<GenericTwoButtonPopup>();
                auto* panel = GenericParts(root, *popup);
                engine::Text* label = nullptr;
                popup->button1 = ButtonWithLabel(panel, "Button1", "", {380, 110}, {-200, -250}, &label);
                // The first label must be stored before the next call, which writes the second
                // button's label into the same variable. Swapping these lines would leave
                // button1Text pointing at the wrong text.
                popup->button1Text = label;
                popup->button2 = ButtonWithLabel(panel, "Button2", "", {380, 110}, {200, -250}, &label);
                popup->button2Text = label;
                root.SetActive(false);
            }};
}

engine::ObjectTemplate GenericOneButtonInputTextPopupTemplate(std::string name) {
    return {std::move(name), [](engine::GameObject& root) {
                auto* popup = root.AddComponent<GenericOneButtonInputTextPopup>();
                auto* panel = GenericParts(root, *popup);
                // The typed text is drawn by a label inside the white box, in the dark colour
                // because the usual white would vanish on it. The input field has to be told which
                // label that is, and the popup keeps the field to read from.
                auto* field = Box("Input", panel, {700, 100}, {0, -120});
                field->AddComponent<engine::Image>()->SetColor(engine::Color::White());
                auto* input = field->AddComponent<engine::InputField>();
                input->textComponent = Label(field, "Text", "", 40, kDark);
                popup->inputText = input;
                engine::Text* label = nullptr;
                // The button sits at y -300, lower than the -200 of the one-button popup, to leave
                // room for the input box at -120.
                popup->button1 = ButtonWithLabel(panel, "Button1", "", {500, 110}, {0, -300}, &label);
                popup->button1Text = label;
                root.SetActive(false);
            }};
}

// ---------------------------------------------------------------- the error popup

engine::Text* LocalizedLabel(engine::GameObject* parent, const std::string& name, const std::string& term,
                             float size, ErrorPopup* hook, engine::Color color = engine::Color::White()) {
    // The text is created empty because its words come from the term, through the Localize
    // component on the same object.
    auto* label = Label(parent, name, "", size, color);
    auto* localize = label->gameObject()->AddComponent<engine::Localize>();
    // The hook goes on before the term is set, so that if setting the term localizes at once, the
    // popup already takes part in that first text. Passing null leaves the label with its plain
    // localized text.
    if (hook) localize->onLocalize.Add(hook, &ErrorPopup::OnUpdateAccountBlockedText);
    localize->SetTerm(term);
    return label;
}

engine::ObjectTemplate ErrorPopupTemplate() {
    return {"ErrorPopup", [](engine::GameObject& root) {
                auto* popup = root.AddComponent<ErrorPopup>();
                auto* panel = PopupFrame(root, {900, 900});
                popup->closeButton = ButtonWithLabel(panel, "Close", "Close", {260, 100}, {300, 390});
                // One button serves all error types. Its own label is empty, since the loop below
                // adds a separate label for each type on top of it.
                auto* action = ButtonWithLabel(panel, "Action", "", {460, 110}, {0, -330});
                action->AddListener([popup] { popup->OnActionButton(); });
                // Each error type has its own texts and picture; the popup shows one type's at a time.
                for (auto type : ErrorPopup::kTypes) {
                    // The stem goes into the object names, so the boxes of different types stay
                    // distinguishable under the same panel. The same type also yields the three
                    // term keys for title, message and action.
                    const std::string stem = ErrorPopup::TermStem(type);
                    ErrorConfig config;
                    config.type = type;
                    config.title = LocalizedLabel(Box("Title_" + stem, panel, {800, 120}, {0, 300}), "Text",
                                                  ErrorPopup::TermKey(type, "TITLE"), 64, popup);
                    config.message = LocalizedLabel(Box("Message_" + stem, panel, {800, 300}, {0, 40}),
                                                    "Text", ErrorPopup::TermKey(type, "MESSAGE"), 40, popup);
                    // The action label is a child of the shared button and passes no hook, so
                    // OnUpdateAccountBlockedText is attached to titles and messages only. It is
                    // dark to suit the button's face.
                    config.action = LocalizedLabel(action->gameObject(), "Label_" + stem,
                                                   ErrorPopup::TermKey(type, "ACTION"), 44, nullptr, kDark);
                    auto* visual = Box("Visual_" + stem, panel, {160, 160}, {0, -170});
                    config.visual = visual->AddComponent<engine::Image>();
                    // The pictures of all types lie on the same spot and are there to be looked at
                    // only, so they must not take touches.
                    config.visual->raycastTarget = false;
                    popup->items.push_back(std::move(config));
                }
                root.SetActive(false);
            }};
}

// ---------------------------------------------------------------- popups other parts give a face later

// A popup with fixed texts and a button that closes it.
engine::ObjectTemplate StandInPopupTemplate(std::string name, std::string title, std::string message,
                                            std::string closeLabel = "OK") {
    // The texts are captured by copy because the function runs later, when the parameters of this
    // call no longer exist.
    return {std::move(name), [title, message, closeLabel](engine::GameObject& root) {
                auto* popup = root.AddComponent<UIPopup>();
                auto* panel = PopupFrame(root, {900, 700});
                Label(Box("Title", panel, {800, 120}, {0, 230}), "Text", title, 60);
                Label(Box("Message", panel, {800, 200}, {0, 40}), "Text", message, 40);
                auto* close = ButtonWithLabel(panel, "Close", closeLabel, {400, 110}, {0, -230});
                // Closing goes through the popup's own OnCloseButton rather than by hiding the
                // root directly, so the popup's closing steps are kept.
                close->AddListener([popup] { popup->OnCloseButton(); });
                root.SetActive(false);
            }};
}

engine::ObjectTemplate RedeemPopupTemplate() {
    return {"ATMCashoutRedeemPopup", [](engine::GameObject& root) {
                auto* popup = root.AddComponent<ATMCashoutRedeemPopups>();
                auto* panel = PopupFrame(root, {900, 700});
                Label(Box("Title", panel, {800, 120}, {0, 230}), "Text", "Redeem your prize", 60);
                auto* close = ButtonWithLabel(panel, "Close", "Close", {400, 110}, {0, -230});
                close->AddListener([popup] { popup->OnCloseButton(); });
                root.SetActive(false);
            }};
}

engine::ObjectTemplate DailyRewardWatchAdPopupTemplate() {
    return {"DailyRewardWatchAdPopup", [](engine::GameObject& root) {
                auto* popup = root.AddComponent<DailyRewardWatchAdPopup>();
                auto* panel = PopupFrame(root, {900, 700});
                Label(Box("Title", panel, {800, 120}, {0, 230}), "Text", "Free rolls", 60);
                Label(Box("Message", panel, {800, 160}, {0, 60}), "Text",
                      "Watch a video for your daily rolls.", 40);
                // The two choices are 360 wide and centred 400 apart, which leaves a gap of 40
                // between them. Each reports to its own method, so refusing is told apart from
                // accepting.
                auto* accept = ButtonWithLabel(panel, "Accept", "Watch", {360, 110}, {-200, -230});
                accept->AddListener([popup] { popup->OnAcceptAdButton(); });
                auto* deny = ButtonWithLabel(panel, "Deny", "No thanks", {360, 110}, {200, -230});
                deny->AddListener([popup] { popup->OnDenyAdButton(); });
                root.SetActive(false);
            }};
}

}  // namespace

void ConfigureUIManager(UIManager& ui) {
    ui.canvasTemplate = CanvasTemplate();
    ui.connectingSpinnerTemplate = ConnectingSpinnerTemplate();
    // This assignment replaces the whole list. A screen appended earlier, for example by
    // TourneyTemplates::Configure, would be lost, so parts may add theirs only after this point.
    ui.screensData = {
        {UIScreenId::Landing, LandingScreenTemplate()},
        {UIScreenId::Gameplay, GameplayScreenTemplate()},
    };
    // Also a full replacement. Several ids share one layout: the generic, tourney and rate-us
    // popups are all two-button popups that differ only in id and object name, so a change to that
    // template reaches all three.
    ui.popupsData = {
        {UIPopupId::GenericPopup, GenericPopupTemplate("GenericPopup")},
        {UIPopupId::GenericOneButtonPopup, GenericOneButtonPopupTemplate("GenericOneButtonPopup")},
        {UIPopupId::GenericTwoButtonPopup, GenericTwoButtonPopupTemplate("GenericTwoButtonPopup")},
        {UIPopupId::GenericOneButtonInputTextPopup,
         GenericOneButtonInputTextPopupTemplate("GenericOneButtonInputTextPopup")},
        {UIPopupId::ErrorPopup, ErrorPopupTemplate()},
        {UIPopupId::TourneyGenericPopup, GenericTwoButtonPopupTemplate("TourneyGenericPopup")},
        {UIPopupId::RateUsPopup, GenericTwoButtonPopupTemplate("RateUsPopup")},
        {UIPopupId::IapNotInitializedPopup, StandInPopupTemplate("IapNotInitializedPopup", "Store not ready",
                                                                 "The store is not available yet.")},
        {UIPopupId::DailyRewardWatchAdPopup, DailyRewardWatchAdPopupTemplate()},
        {UIPopupId::ATMSecurityPopup, StandInPopupTemplate("ATMSecurityPopup", "Your ATM was attacked",
                                                           "Take your revenge on the Varnel.")},
        {UIPopupId::ATMCashoutRedeemPopup, RedeemPopupTemplate()},
        {UIPopupId::OrderDetailPaypalPopup, OrderDetailPaypalPopupTemplate()},
        {UIPopupId::AccountFoundPopup, AccountPopupTemplates::AccountFoundPopupTemplate()},
        {UIPopupId::ConnectPopup, AccountPopupTemplates::ConnectPopupTemplate()},
        {UIPopupId::DeleteAccountPopup, AccountPopupTemplates::DeleteAccountPopupTemplate()},
    };
    // From here on the parts work on the lists assigned above, and none of these calls may move
    // ahead of those assignments.
    HudTemplates::ConfigureCollectAnims(ui);
    LandingTemplates::Configure(ui);
    StoreTemplates::Configure(ui);
    // Before the homepage's: it adds its world widgets to the gameplay screen made here.
    GameplayTemplates::Configure(ui);
    HomepageTemplates::Configure(ui);
    CompetitionsTemplates::Configure(ui);
    RewardsTemplates::Configure(ui);
    // Appends its own screen and sets the templates of the leaderboard and prize-pool popups,
    // neither of which is in the list above.
    VarnelsCashTemplates::Configure(ui);
    // After the gameplay screen's: it adds the low-on-rolls button to it.
    AdsTemplates::Configure(ui);
}

}  // namespace GameScenes
