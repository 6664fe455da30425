#include "game/scenes/ads_templates.h"

#include <string>
#include <utility>

#include "engine/assets/asset_registry.h"
#include "engine/data/enum_names.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/vertical_layout_group.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/scenes/view_blocks.h"
#include "game/store/ad_view_button.h"
#include "game/store/free_daily_rolls_button.h"
#include "game/store/get_rolls_floating_button.h"
#include "game/store/more_rolls_button.h"
#include "game/store/more_rolls_screen.h"
#include "game/store/offers_complete_popup.h"
#include "game/store/watch_ad_2x_after_double_popup.h"
#include "game/ui/generic_two_button_popup.h"

namespace AdsTemplates {

namespace {

using namespace GameScenes::Views;
using ButtonId = GlobalEnums::MoreRollsButtonId;
using BadgeType = GlobalEnums::MoreRollsBadgeType;
using UIPopupId = GlobalEnums::UIPopupId;
using UIScreenId = GlobalEnums::UIScreenId;

// Equals the number of entries in MoreRollsConfig, counting the inactive survey, so switching that
// one on still leaves a holder for each option. Change the two together.
constexpr int kHubHolders = 5;

// Creates the label with no text and puts the Localize component on the same object. An empty term
// is allowed and is used for rows whose texts are chosen later from the option's config.
engine::Localize* LocalizedLabel(engine::GameObject* parent, const std::string& name, const std::string& term,
                                 float size, engine::Color color = engine::Color::White()) {
    auto* localize = Label(parent, name, "", size, color)->gameObject()->AddComponent<engine::Localize>();
    localize->SetTerm(term);
    return localize;
}

engine::Image* Picture(engine::GameObject* parent, const std::string& name, engine::Vector2 size,
                       engine::Vector2 position, engine::Color color) {
    auto* image = Box(name, parent, size, position)->AddComponent<engine::Image>();
    image->SetColor(color);
    // A picture lies on top of the button it decorates, so it must not catch the taps meant for
    // that button.
    image->raycastTarget = false;
    return image;
}

// A flat picture standing in for the icon art this machine does not have.
void AddStandInIcon(const std::string& address, engine::Color color) {
    auto* assets = engine::AssetRegistry::Current();
    // With no registry there is nowhere to put the sprite, and an empty address could not be asked
    // for, so both cases leave without registering.
    if (!assets || address.empty()) return;
    auto texture = std::make_shared<engine::Texture2D>();
    texture->name = address;
    // One pixel is enough for a flat colour. The rgba buffer below must hold width * height * 4
    // bytes, here 1 * 1 * 4 = 4.
    texture->width = texture->height = 1;
    const engine::Color32 c(color);
    texture->rgba = {c.r, c.g, c.b, c.a};
    auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 1, 1), {0.5f, 0.5f}, 1);
    sprite->name = address;
    // The icon field of an option in MoreRollsConfig is the key here, so the address must match it
    // letter for letter for the picture to be found.
    assets->AddSprite(address, sprite);
}

// ---------------------------------------------------------------- post-roll offers

// A two-button offer; the texts of its art come with it, except where the offer sets its own.
engine::GameObject* OfferParts(engine::GameObject& root, GenericTwoButtonPopup& popup, const std::string& art,
                               const std::string& pitch, bool offerSetsTexts) {
    // Builds the frame, texts and two buttons for each offer popup. The popup component is passed
    // in so that a class derived from GenericTwoButtonPopup can use the same parts, and the panel
    // is returned so that the caller can add more to it.
    auto* panel = PopupFrame(root, {900, 900});
    auto* title = Label(Box("Title", panel, {800, 120}, {0, 330}), "Text", art, 60, kButton);
    auto* message = Label(Box("Message", panel, {800, 220}, {0, 140}), "Text", pitch, 40);
    // With the flag set, the popup gets hold of both labels and can write its own texts. Without
    // it, the two references stay unset and the labels keep the fixed art and pitch texts.
    if (offerSetsTexts) {
        popup.titleText = title;
        popup.messageText = message;
    }
    // One variable receives the label of both buttons in turn, so it has to be stored in
    // button1Text before the second call overwrites it.
    engine::Text* label = nullptr;
    popup.button1 = ButtonWithLabel(panel, "Accept", "", {460, 120}, {0, -150}, &label);
    popup.button1Text = label;
    popup.button2 = ButtonWithLabel(panel, "Decline", "", {460, 110}, {0, -300}, &label);
    popup.button2Text = label;
    // The finished popup stays hidden until something activates it. Parts that a caller adds to
    // the panel afterwards are therefore added under an inactive root.
    root.SetActive(false);
    return panel;
}

engine::ObjectTemplate OfferPopupTemplate(std::string name, std::string art, std::string pitch,
                                          bool offerSetsTexts = false) {
    // The builder runs after this function has returned, possibly many times, so it keeps its own
    // copies of the texts instead of references to the parameters.
    return {std::move(name), [art, pitch, offerSetsTexts](engine::GameObject& root) {
                OfferParts(root, *root.AddComponent<GenericTwoButtonPopup>(), art, pitch, offerSetsTexts);
            }};
}

engine::ObjectTemplate DoubleOfferPopupTemplate() {
    return {"WatchAd2xAfterDoublePopup", [](engine::GameObject& root) {
                // The popup class differs from the other offers because this one has a countdown.
                // OfferParts still takes it as its base class, which fills the common buttons.
                auto* popup = root.AddComponent<WatchAd2xAfterDoublePopup>();
                auto* panel = OfferParts(root, *popup, "You rolled a double!",
                                         "Watch a short video to double the tokens of this roll.", false);
                auto* track = Box("Countdown", panel, {700, 30}, {0, 20});
                track->AddComponent<engine::Image>()->SetColor(kDark);
                auto* fill = engine::GameObject::Create("Fill", track);
                // Anchors from (0, 0) to (1, 1) with no extra size make the fill cover its track
                // exactly, 700 by 30. Resizing the track resizes the fill with it.
                fill->AddComponent<engine::RectTransform>()->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
                popup->slider = fill->AddComponent<AnimatedSlider>();
                popup->slider->SetColor(kButton);
                popup->slider->raycastTarget = false;
            }};
}

// ---------------------------------------------------------------- the free-rolls hub

engine::ObjectTemplate MoreRollsButtonTemplate() {
    // Builds one row of the hub without any content: the texts get empty terms and the icon no
    // sprite. FillOptions hands this template to the options object next to the holders the rows
    // belong in.
    return {
        "MoreRollsButton", [](engine::GameObject& root) {
            // The same size as the holders made in HubHolders, so a row fills its holder exactly.
            // Keep the two in step.
            const engine::Vector2 size{860, 170};
            root.AddComponent<engine::RectTransform>()->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, size,
                                                                     {0, 0});
            auto* option = root.AddComponent<MoreRollsButton>();
            // Background and button sit on the root itself, which makes the whole row the tap area
            // instead of a smaller button inside it.
            option->backgroundImage = root.AddComponent<engine::Image>();
            option->button = root.AddComponent<engine::Button>();
            option->iconImage = Picture(&root, "Icon", {120, 120}, {-350, 0}, engine::Color::White());
            option->titleText =
                LocalizedLabel(Box("Title", &root, {520, 60}, {-10, 35}), "Text", "", 44, kDark);
            option->descriptionText =
                LocalizedLabel(Box("Description", &root, {520, 60}, {-10, -40}), "Text", "", 32, kDark);
            // Each badge type that shows something gets a holder of its own. BadgeType::None has
            // no holder, so an option with that type has nothing to show here.
            for (auto type : {BadgeType::Sale, BadgeType::Multiplier, BadgeType::Ribbon, BadgeType::Price}) {
                MoreRollsButton::BadgeElement badge;
                badge.type = type;
                auto* holder =
                    Box("Badge" + std::string(engine::EnumToName(type)), &root, {200, 60}, {320, 50});
                holder->AddComponent<engine::Image>()->SetColor(kDark);
                badge.badgeHolder = holder;
                badge.badgeText = LocalizedLabel(holder, "Text", "", 30, kButton);
                // The four holders lie on the same spot, so they start hidden, and showing more
                // than one at a time would stack them over each other.
                holder->SetActive(false);
                option->badgeElements.push_back(std::move(badge));
            }
        }};
}

// Rows are 170 high and 190 apart, which leaves a gap of 20. With top = 400 the centres fall at
// 400, 210, 20, -170 and -360, so the last row ends at -445, above the popup's close button, whose
// upper edge is at -550.
std::vector<engine::Ref<engine::GameObject>> HubHolders(engine::GameObject* parent, float top) {
    std::vector<engine::Ref<engine::GameObject>> holders;
    for (int i = 0; i < kHubHolders; ++i)
        holders.emplace_back(Box("Option" + std::to_string(i), parent, {860, 170}, {0, top - i * 190.0f}));
    return holders;
}

// Gives the popup and the screen the same rows and the same config, so a change to the options
// shows up in both.
void FillOptions(MoreRollsOptions& options, std::vector<engine::Ref<engine::GameObject>> holders) {
    options.buttonsHoldersList = std::move(holders);
    options.moreRollsButtonTemplate = MoreRollsButtonTemplate();
    // Storing a plain pointer is fine because MoreRollsConfig returns a static object that
    // outlives the views. A config built locally could not be passed this way.
    options.moreRollsConfigDataSO = &MoreRollsConfig();
}

engine::ObjectTemplate GetMoreRollsPopupTemplate() {
    return {"GetMoreRollsPopup", [](engine::GameObject& root) {
                auto* popup = root.AddComponent<GetMoreRollsPopup>();
                auto* panel = PopupFrame(root, {960, 1400});
                Label(Box("Title", panel, {860, 120}, {0, 600}), "Text", "Get more rolls", 64, kButton);
                // The options object is filled before the root is switched off and so before the
                // popup is first shown; its holders already exist by then.
                FillOptions(popup->options, HubHolders(panel, 400));
                auto* close = ButtonWithLabel(panel, "Close", "Close", {300, 100}, {0, -600});
                close->AddListener([popup] { popup->OnCloseButton(); });
                root.SetActive(false);
            }};
}

engine::ObjectTemplate MoreRollsScreenTemplate() {
    return {"MoreRollsScreen", [](engine::GameObject& root) {
                // Unlike the popups, the screen covers its parent, paints its own background and
                // is left active at the end of the build.
                Stretch(root);
                root.AddComponent<engine::Image>()->SetColor(kBackground);
                auto* screen = root.AddComponent<MoreRollsScreen>();
                Label(Box("Title", &root, {900, 120}, {0, 700}), "Text", "More rolls", 72, kButton);
                FillOptions(screen->options, HubHolders(&root, 450));
                auto* back = ButtonWithLabel(&root, "Back", "Back", {300, 100}, {0, -700});
                // The button is a child of the screen's own root, so the captured pointer is used
                // only while both exist together.
                back->AddListener([screen] { screen->OnCloseButton(); });
            }};
}

// ---------------------------------------------------------------- offer-wall rewards

engine::ObjectTemplate OfferWallItemTemplate() {
    // One line of the rewards list, title on the left and amount on the right. Its height of 90 is
    // repeated in offerWallItemHeight of the popup below and has to change with it.
    return {"OfferWallItem", [](engine::GameObject& root) {
                root.AddComponent<engine::RectTransform>()->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f},
                                                                         {760, 90}, {0, 0});
                auto* item = root.AddComponent<OfferWallItem>();
                item->title = Label(Box("Title", &root, {520, 80}, {-110, 0}), "Text", "", 38);
                item->amount = Label(Box("Amount", &root, {220, 80}, {260, 0}), "Text", "", 38, kButton);
            }};
}

engine::ObjectTemplate OffersCompletePopupTemplate() {
    return {
        "OffersCompletePopup", [](engine::GameObject& root) {
            auto* popup = root.AddComponent<OffersCompletePopup>();
            auto* panel = PopupFrame(root, {900, 1200});
            Label(Box("Title", panel, {800, 120}, {0, 500}), "Text", "Offers completed!", 60, kButton);
            auto* view = Box("ScrollView", panel, {800, 540}, {0, 120});
            auto* scroll = view->AddComponent<engine::ScrollRect>();
            auto* viewport = Box("Viewport", view, {800, 540}, {0, 0});
            auto* content = engine::GameObject::Create("Content", viewport);
            // The content hangs from the viewport's top edge and takes its full width. With a
            // centred pivot, the offset of -270 is half the height of 540, so both top edges meet;
            // a new height needs a new offset.
            content->AddComponent<engine::RectTransform>()->SetPlacement({0, 1}, {1, 1}, {0, 540}, {0, -270});
            content->AddComponent<engine::VerticalLayoutGroup>();
            scroll->viewport = engine::RectTransform::Of(viewport->transform());
            scroll->content = engine::RectTransform::Of(content->transform());
            popup->scrollRect = scroll;
            popup->scrollViewContent = content;
            // The popup keeps the item's template, not a finished item, so that it can make one
            // line per reward.
            popup->offerWallItem = OfferWallItemTemplate();
            // Must equal the height set in OfferWallItemTemplate. At 90 a line, the 540 high
            // viewport has room for six lines before scrolling is needed.
            popup->offerWallItemHeight = 90;
            Label(Box("TotalCaption", panel, {400, 80}, {-160, -250}), "Text", "Total", 44);
            popup->totalRolls = Label(Box("Total", panel, {400, 80}, {160, -250}), "Text", "", 48, kButton);
            popup->collectButton = ButtonWithLabel(panel, "Collect", "Collect", {440, 120}, {0, -450});
            popup->collectButton->AddListener([popup] { popup->OnClaimRewards(); });
            root.SetActive(false);
        }};
}

// ---------------------------------------------------------------- free daily rolls

engine::ObjectTemplate FreeDailyRollsNotAvailablePopupTemplate() {
    return {"FreeDailyRollsNotAvailablePopup", [](engine::GameObject& root) {
                auto* popup = root.AddComponent<FreeDailyRollsNotAvailablePopup>();
                auto* panel = PopupFrame(root, {900, 700});
                Label(Box("Title", panel, {800, 120}, {0, 230}), "Text", "Free daily rolls", 60, kButton);
                popup->remainingTimeText = LocalizedLabel(Box("RemainingTime", panel, {800, 160}, {0, 40}),
                                                          "Text", "TXT_FREE_DAILY_ROLLS_NOT_AVAILABLE", 42);
                auto* close = ButtonWithLabel(panel, "Close", "OK", {360, 110}, {0, -230});
                close->AddListener([popup] { popup->OnCloseButton(); });
                root.SetActive(false);
            }};
}

// The gameplay screen's template, with its mascot button.
void AddGameplayWidgets(engine::GameObject& root) {
    // Expects a root on which the screen's own builder has already run. Without a GameplayScreen
    // there, nothing is added.
    auto* screen = root.GetComponent<GameplayScreen>();
    if (!screen) return;
    auto* button = BuildAdViewButton(&root, {-400, -560});
    screen->mrZindleButton = button;
    // The listener holds a Ref and asks it on each tap, so a tap that arrives after the screen is
    // gone does nothing.
    engine::Ref<GameplayScreen> owner(screen);
    button->button->AddListener([owner] {
        if (auto* s = owner.Get()) s->OnMrZindleLowOnRollsTap();
    });
}

template <class Data, class Id>
void Put(std::vector<Data>& list, Id id, engine::ObjectTemplate view) {
    // Existing entries with the same id go first, so the list ends up with exactly one entry for
    // it. A replaced view moves to the end of the list, so its position must not matter.
    std::erase_if(list, [id](const Data& d) { return d.id == id; });
    // The braces fill the entry's members by position, so Data has to start with the id, followed
    // by the template.
    list.push_back({id, std::move(view)});
}

}  // namespace

const MoreRollsConfigDataSO& MoreRollsConfig() {
    // Built on the first call and shared from then on. Callers may keep its address but cannot
    // change it.
    static const MoreRollsConfigDataSO config = [] {
        // Takes the fields in a fixed order. Four of the arguments are strings in a row, icon,
        // title and description with the badge text at the end, so a swapped pair would still
        // compile.
        auto option = [](ButtonId id, bool active, engine::Color color, std::string icon, std::string title,
                         std::string description, BadgeType badge, std::string badgeText) {
            MoreRollsButtonConfigData data;
            data.buttonId = id;
            data.isActive = active;
            data.backgroundColor = color;
            data.icon = std::move(icon);
            data.titleTextId = std::move(title);
            data.descriptionTextId = std::move(description);
            data.badgeType = badge;
            data.badgeTextId = std::move(badgeText);
            return data;
        };
        MoreRollsConfigDataSO so;
        so.androidConfig.buttonsConfigList = {
            option(ButtonId::BuyRolls, true, {0.98f, 0.85f, 0.45f, 1}, "more_rolls/buy_rolls",
                   "TXT_MORE_ROLLS_BUY_TITLE", "TXT_MORE_ROLLS_BUY_DESC", BadgeType::Sale,
                   "TXT_MORE_ROLLS_BADGE_SALE"),
            option(ButtonId::SpecialOffers, true, {0.75f, 0.9f, 0.98f, 1}, "more_rolls/special_offers",
                   "TXT_MORE_ROLLS_OFFERS_TITLE", "TXT_MORE_ROLLS_OFFERS_DESC", BadgeType::Multiplier,
                   "TXT_MORE_ROLLS_BADGE_2X"),
            option(ButtonId::TakeASurvey, false, {0.85f, 0.85f, 0.85f, 1}, "more_rolls/survey",
                   "TXT_MORE_ROLLS_SURVEY_TITLE", "TXT_MORE_ROLLS_SURVEY_DESC", BadgeType::None, ""),
            option(ButtonId::WatchAVideo, true, {0.8f, 0.95f, 0.8f, 1}, "more_rolls/watch_video",
                   "TXT_MORE_ROLLS_VIDEO_TITLE", "TXT_MORE_ROLLS_VIDEO_DESC", BadgeType::None, ""),
            option(ButtonId::ConnectYourAccount, true, {0.9f, 0.8f, 0.98f, 1}, "more_rolls/connect",
                   "TXT_MORE_ROLLS_CONNECT_TITLE", "TXT_MORE_ROLLS_CONNECT_DESC", BadgeType::Ribbon,
                   "TXT_MORE_ROLLS_BADGE_CONNECT"),
        };
        // The copy is taken once the Android list is complete, so both platforms offer the same
        // options. A difference for iOS has to be made after this line.
        so.iOSConfig = so.androidConfig;
        return so;
    }();
    return config;
}

void BuildGetRollsFloatingButton(engine::GameObject* holder) {
    if (!holder) return;
    auto* rect = engine::RectTransform::Of(holder->transform());
    // The button takes the holder's own size, so it fills it. A holder without a RectTransform
    // gets 300 by 100 instead.
    const engine::Vector2 size = rect ? rect->sizeDelta() : engine::Vector2{300, 100};
    auto* button = ButtonWithLabel(holder, "GetRollsButton", "Free offers", size, {0, 0});
    auto* floating = button->gameObject()->AddComponent<GetRollsFloatingButton>();
    button->AddListener([floating] { floating->OnGetRollsButton(); });
}

// Two layouts of the same size lie on top of each other on one button, the countdown and the call
// to collect. The button starts with the countdown shown, so exactly one of the two is visible
// from the beginning.
FreeDailyRollsButton* BuildFreeDailyRollsButton(engine::GameObject* parent, engine::Vector2 position) {
    auto* go = Box("FreeDailyRolls", parent, {260, 150}, position);
    go->AddComponent<engine::Image>()->SetColor(kPanel);
    auto* daily = go->AddComponent<FreeDailyRollsButton>();
    daily->dailyRewardButton = go->AddComponent<engine::Button>();
    daily->dailyRewardButton->AddListener([daily] { daily->OnDailyRewardButton(); });
    auto* waiting = Box("NotAvailable", go, {260, 150}, {0, 0});
    Label(Box("Caption", waiting, {260, 60}, {0, 35}), "Text", "Daily rolls in", 30);
    daily->dailyRewardTime = Label(Box("Time", waiting, {260, 60}, {0, -30}), "Text", "", 36, kButton);
    // The component gets both layouts as whole objects, so it can swap the captions by switching
    // one on and the other off, with no need to know their labels.
    daily->dailyRewardNotAvailableLayout = waiting;
    auto* due = Box("Available", go, {260, 150}, {0, 0});
    Label(due, "Text", "Daily rolls!", 40, kButton);
    due->SetActive(false);
    daily->dailyRewardAvailableLayout = due;
    return daily;
}

AdViewButton* BuildAdViewButton(engine::GameObject* parent, engine::Vector2 position) {
    auto* go = Box("LowOnRollsButton", parent, {240, 110}, position);
    auto* view = go->AddComponent<AdViewButton>();
    view->button = ButtonWithLabel(go, "WatchAd", "Free rolls", {240, 110}, {0, 0});
    // The bubble and both messages share one place, and siblings draw in the order they are made.
    // The bubble therefore has to come before the texts, or it would cover them.
    auto* bubble = Box("Message", go, {360, 90}, {0, 110});
    view->messageImage = bubble->AddComponent<engine::Image>();
    view->messageImage->SetColor(kPanel);
    view->messageImage->raycastTarget = false;
    view->moreRollsMessageText =
        LocalizedLabel(Box("MoreRolls", go, {360, 90}, {0, 110}), "Text", "TXT_AD_VIEW_MORE_ROLLS", 30);
    view->lowOnRollsMessageText =
        LocalizedLabel(Box("LowOnRolls", go, {360, 90}, {0, 110}), "Text", "TXT_AD_VIEW_LOW_ON_ROLLS", 30);
    go->SetActive(false);
    return view;
}

void Configure(UIManager& ui) {
    // Reads the Android list only, which is enough because the iOS config is a copy with the same
    // icon addresses.
    for (const auto& option : MoreRollsConfig().androidConfig.buttonsConfigList)
        AddStandInIcon(option.icon, option.backgroundColor);
    Put(ui.popupsData, UIPopupId::WatchAd2xCashAfterDoublePopup,
        OfferPopupTemplate("WatchAd2xCashAfterDoublePopup", "Double your cash!",
                           "Watch a short video to double the ATM cash of this roll."));
    Put(ui.popupsData, UIPopupId::WatchAd2xRolls,
        OfferPopupTemplate("WatchAd2xRolls", "Double your rolls!",
                           "Watch a short video to double the rolls of this roll."));
    Put(ui.popupsData, UIPopupId::WatchAd2xAfterDoublePopup, DoubleOfferPopupTemplate());
    Put(ui.popupsData, UIPopupId::RollSnakeEyesPopup,
        OfferPopupTemplate("RollSnakeEyesPopup", "Snake eyes!", "Watch a short video to roll again."));
    // The texts are empty and the last argument is true, because this offer writes its own title
    // and message through the references OfferParts sets.
    Put(ui.popupsData, UIPopupId::WatchAd2xNextRollPopup,
        OfferPopupTemplate("WatchAd2xNextRollPopup", "", "", true));
    Put(ui.popupsData, UIPopupId::AdDiceRollDeliveryPopup,
        OfferPopupTemplate("AdDiceRollDeliveryPopup", "Rolls delivery!",
                           "Running low? Watch a short video for a delivery of free rolls."));
    Put(ui.popupsData, UIPopupId::GetMoreRollsPopup, GetMoreRollsPopupTemplate());
    Put(ui.popupsData, UIPopupId::OfferWallRewardClaimPopup, OffersCompletePopupTemplate());
    Put(ui.popupsData, UIPopupId::FreeDailyRollsNotAvailablePopup, FreeDailyRollsNotAvailablePopupTemplate());
    Put(ui.screensData, UIScreenId::MoreRolls, MoreRollsScreenTemplate());
    for (auto& data : ui.screensData) {
        // Skips other screens, and a gameplay entry without a template, since there would be no
        // builder to wrap. This is why the gameplay template has to be in the list before this
        // function runs.
        if (data.id != UIScreenId::Gameplay || !data.screenTemplate) continue;
        // The old builder is copied before its slot is overwritten, and the new one captures that
        // copy. Reading the slot from inside the new builder would make it call itself. Each run
        // of Configure adds one more wrapper, so run it once per gameplay template.
        auto build = data.screenTemplate.build;
        data.screenTemplate.build = [build](engine::GameObject& root) {
            // The original builder goes first, as it creates the GameplayScreen that
            // AddGameplayWidgets looks for.
            build(root);
            AddGameplayWidgets(root);
        };
    }
}

}  // namespace AdsTemplates
