/*
 * Builds the rolls store and its purchase popups in code, as named templates whose builder lambdas
 * fill in a root object when they run. Each builder adds the controlling component, lays out the
 * visuals, stores pointers to them in the component's fields and connects button taps to its
 * handlers. Product buttons are templates too: the store screen and the keep-playing popup hold a
 * copy of the recipe beside empty slots. Configure registers the screen and popups with the UI
 * manager. The three floating-button builders work differently, creating their objects at once
 * under an object the caller supplies.
 */
#include "game/scenes/store_templates.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "engine/ui/rect_transform.h"
#include "game/scenes/ads_templates.h"
#include "game/scenes/hud_templates.h"
#include "game/scenes/view_blocks.h"
#include "game/store/instant_rolls_button.h"
#include "game/store/instant_rolls_screen.h"
#include "game/store/keep_playing_iap_popup.h"
#include "game/store/offer_floating_buttons.h"
#include "game/store/out_of_rolls_iap_popup.h"
#include "game/store/purchase_successful_popup.h"

namespace StoreTemplates {

namespace {

using namespace GameScenes::Views;
using CurrencyType = GlobalEnums::CurrencyType;
using LayoutType = GlobalEnums::LayoutType;
using StoreOfferType = GlobalEnums::StoreOfferType;
using UIPopupId = GlobalEnums::UIPopupId;
using UIScreenId = GlobalEnums::UIScreenId;

// Shared by the promotion label on deal badges and the offer frame of product buttons, so a change
// here recolours both.
const engine::Color kOfferGold{1.0f, 0.84f, 0.3f, 1};

// Puts the Localize component on the label's own object and returns it, so the popup can keep that
// instead of the Text. Callers create the label with empty text and leave its wording to the term.
engine::Localize* Localized(engine::Text* label, const std::string& term) {
    auto* localize = label->gameObject()->AddComponent<engine::Localize>();
    localize->SetTerm(term);
    return localize;
}

// Adds an image that ignores raycasts. This matters inside product buttons, where the icon,
// sticker and frames lie over the button's area and would otherwise take its taps.
engine::Image* Picture(engine::GameObject* parent, const std::string& name, engine::Vector2 size,
                       engine::Vector2 position, engine::Color color) {
    auto* image = Box(name, parent, size, position)->AddComponent<engine::Image>();
    image->SetColor(color);
    image->raycastTarget = false;
    return image;
}

// A price badge: its tinted background, the price, the struck list price and the offer's label.
BadgeElement Badge(engine::GameObject* parent, StoreOfferType type, engine::Vector2 size, engine::Vector2 position) {
    // The struct holds plain pointers into objects owned by the hierarchy, so returning it by
    // value copies no UI. A badge must not be used after its button object is destroyed.
    BadgeElement badge;
    badge.type = type;
    auto* holder = Box(type == StoreOfferType::Price ? "PriceBadge" : "DealBadge", parent, size, position);
    badge.badgeHolder = holder;
    badge.backgroundColor = holder->AddComponent<engine::Image>();
    badge.backgroundColor->raycastTarget = false;
    badge.priceText = Label(Box("Price", holder, {size.x, 50}, {0, 0}), "Text", "", 40);
    // Only a deal has the list price and promotion, placed 45 below and 45 above the price. On a
    // Price badge these two fields are not assigned here, so code that handles both types must
    // check the type before using them.
    if (type == StoreOfferType::SpecialDeal) {
        badge.oldPriceText = Label(Box("OldPrice", holder, {size.x, 40}, {0, -45}), "Text", "", 30);
        badge.promoText = Label(Box("Promotion", holder, {size.x, 40}, {0, 45}), "Text", "", 30, kOfferGold);
    }
    // Badges start hidden because a product button places both kinds at the same spot, where they
    // would overlap if shown together.
    holder->SetActive(false);
    return badge;
}

// ---------------------------------------------------------------- the store screen

engine::ObjectTemplate InstantRollsScreenTemplate() {
    // Unlike the popup builders below, this one leaves its root active.
    return {"InstantRollsScreen", [](engine::GameObject& root) {
                Stretch(root);
                root.AddComponent<engine::Image>()->SetColor(kBackground);
                auto* screen = root.AddComponent<InstantRollsScreen>();
                HudTemplates::BuildMenusHud(*screen, {CurrencyType::ROLLS});
                Label(Box("Title", &root, {900, 120}, {0, 560}), "Text", "Store", 72, kButton);
                // Only the recipe is stored, and the slots made below start empty. Slot names
                // count across each row: row 1, column 0 gives Slot2 at x -250, y 280 - 420 =
                // -140. The order of buttonsHoldersList therefore matches the slot numbers, 0 to
                // 5.
                screen->instantRollsButtonTemplate = InstantRollsButtonTemplate(false);
                // Two columns of three, in display order.
                for (int row = 0; row < 3; ++row)
                    for (int column = 0; column < 2; ++column)
                        screen->buttonsHoldersList.emplace_back(
                            Box("Slot" + std::to_string(row * 2 + column), &root, {480, 380},
                                {column == 0 ? -250.0f : 250.0f, 280.0f - row * 420.0f}));
                auto* offers = Box("GetRollsHolder", &root, {300, 100}, {0, -760});
                // The floating button is built inside the holder before the holder is hidden, and
                // the screen receives the holder, so switching that one object shows or hides the
                // whole button.
                AdsTemplates::BuildGetRollsFloatingButton(offers);
                offers->SetActive(false);
                screen->GetRollsFloatingButtonHolder = offers;
            }};
}

// ---------------------------------------------------------------- popups

engine::ObjectTemplate KeepPlayingIapPopupTemplate() {
    return {"KeepPlayingIapPopup", [](engine::GameObject& root) {
                auto* popup = root.AddComponent<KeepPlayingIapPopup>();
                auto* panel = PopupFrame(root, {1040, 1400});
                Label(Box("Title", panel, {900, 120}, {0, 600}), "Text", "Keep playing!", 64, kButton);
                Label(Box("Message", panel, {900, 80}, {0, 500}), "Text", "You are out of rolls.", 40);
                // Both shapes are supplied because the two layouts have different slots: 320 by
                // 380 for the horizontal one, 900 by 220 for the vertical one, which matches the
                // wide button exactly.
                popup->instantRollsButtonTemplate = InstantRollsButtonTemplate(false);
                popup->instantRollsButtonWideTemplate = InstantRollsButtonTemplate(true);
                // Builds one complete set of slots and refill text per layout type, in the same
                // area of the panel. Both holders are left active here, so they overlap until one
                // is hidden.
                for (auto type : {LayoutType::Horizontal, LayoutType::Vertical}) {
                    PopupLayout layout;
                    layout.layoutType = type;
                    const bool vertical = type == LayoutType::Vertical;
                    auto* holder = Box(vertical ? "VerticalLayout" : "HorizontalLayout", panel, {1000, 1000}, {0, -20});
                    layout.layoutHolder = holder;
                    // Vertical slots step down by 250 from y 300, giving 300, 50 and -200, which
                    // leaves 30 between slots 220 high. Horizontal slots step right by 330 from x
                    // -330, giving -330, 0 and 330, with 10 between slots 320 wide.
                    for (int i = 0; i < 3; ++i)
                        layout.buttonsHoldersList.emplace_back(
                            vertical ? Box("Slot" + std::to_string(i), holder, {900, 220}, {0, 300.0f - i * 250.0f})
                                     : Box("Slot" + std::to_string(i), holder, {320, 380}, {-330.0f + i * 330.0f, 150}));
                    auto* refill = Label(Box("FreeRolls", holder, {900, 60}, {0, vertical ? -440.0f : -200.0f}), "Text",
                                         "", 36);
                    layout.freeRollsTexts.emplace_back(Localized(refill, "TXT_KEEP_PLAYING_FREE_ROLLS"));
                    // Moved in only once it is complete, since the local layout must not be read
                    // after the move.
                    popup->layouts.push_back(std::move(layout));
                }
                auto* close = ButtonWithLabel(panel, "Close", "No thanks", {400, 110}, {0, -600});
                // The lambda copies the pointer because the local variable is gone by the time a
                // tap arrives. The popup component sits on the root above this button, so the two
                // belong to the same object tree.
                close->AddListener([popup] { popup->OnCloseButton(); });
                root.SetActive(false);
            }};
}

// The single-offer popup's parts, shared by the out-of-rolls special and the starter pack.
void SingleOfferParts(engine::GameObject& root, OutOfRollsIapPopup* popup, const std::string& title,
                      const std::string& closeLabel) {
    auto* panel = PopupFrame(root, {900, 1100});
    Label(Box("Title", panel, {800, 120}, {0, 440}), "Text", title, 64, kButton);
    // White with zero alpha keeps the picture invisible until its colour is changed, so no blank
    // square shows before a product image is set.
    popup->productImage = Picture(panel, "ProductImage", {260, 260}, {0, 220}, {1, 1, 1, 0});
    popup->amountText = Localized(Label(Box("Amount", panel, {800, 80}, {0, 40}), "Text", "", 52), "TXT_OFFER_ROLLS_AMOUNT");
    popup->oldPriceText = Label(Box("OldPrice", panel, {400, 60}, {0, -50}), "Text", "", 36);
    popup->timeLeftText = Localized(Label(Box("TimeLeft", panel, {800, 60}, {0, -130}), "Text", "", 36),
                                   "TXT_OFFER_TIME_LEFT");
    // ButtonWithLabel hands back its inner label through the last argument, so priceText can be
    // assigned only after that call. The label starts empty, ready for the price.
    engine::Text* price = nullptr;
    popup->button = ButtonWithLabel(panel, "Buy", "", {440, 120}, {0, -270}, &price);
    popup->priceText = price;
    popup->button->AddListener([popup] { popup->OnBuyButton(); });
    auto* close = ButtonWithLabel(panel, "Close", closeLabel, {400, 110}, {0, -430});
    close->AddListener([popup] { popup->OnCloseButton(); });
    root.SetActive(false);
}

engine::ObjectTemplate OutOfRollsIapPopupTemplate() {
    return {"OutOfRollsIapPopup", [](engine::GameObject& root) {
                SingleOfferParts(root, root.AddComponent<OutOfRollsIapPopup>(), "Special offer", "No thanks");
            }};
}

// Passing this component to SingleOfferParts requires StarterPackIapPopup to derive from
// OutOfRollsIapPopup. The listeners there call the handlers through the base pointer, so a handler
// redefined in the derived class is reached only if it is virtual.
engine::ObjectTemplate StarterPackIapPopupTemplate() {
    return {"StarterPackIapPopup", [](engine::GameObject& root) {
                SingleOfferParts(root, root.AddComponent<StarterPackIapPopup>(), "Starter pack", "Later");
            }};
}

engine::ObjectTemplate PurchaseSuccessfulPopupTemplate() {
    return {"PurchaseSuccessfulPopup", [](engine::GameObject& root) {
                auto* popup = root.AddComponent<PurchaseSuccessfulPopup>();
                auto* panel = PopupFrame(root, {900, 800});
                popup->titleText = Label(Box("Title", panel, {800, 120}, {0, 260}), "Text", "", 64, kButton);
                popup->messageText = Label(Box("Message", panel, {800, 200}, {0, 80}), "Text", "", 40);
                popup->closeButton = ButtonWithLabel(panel, "Close", "Close", {260, 100}, {300, 340});
                popup->continueButton = ButtonWithLabel(panel, "Continue", "Continue", {460, 120}, {0, -250});
                popup->continueButton->AddListener([popup] { popup->OnContinueButton(); });
                root.SetActive(false);
            }};
}

}  // namespace

// ---------------------------------------------------------------- product buttons

engine::ObjectTemplate InstantRollsButtonTemplate(bool wide) {
    // The flag is captured by value because the builder runs after this function has returned.
    return {wide ? "InstantRollsButtonWide" : "InstantRollsButton", [wide](engine::GameObject& root) {
                const engine::Vector2 size = wide ? engine::Vector2{900, 220} : engine::Vector2{300, 380};
                // The root comes from the template, not from Box, so it needs its own rect. Its
                // size is fixed by shape and does not follow the slot that holds it.
                root.AddComponent<engine::RectTransform>()->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, size, {0, 0});
                auto* frame = root.AddComponent<engine::Image>();
                frame->SetColor(kPanel);
                auto* button = root.AddComponent<InstantRollsButton>();
                // The layout type names the popup layout the button fits, not its own proportions:
                // the wide button is stacked in the vertical layout, the narrow one stands in the
                // horizontal row.
                button->layoutType = wide ? LayoutType::Vertical : LayoutType::Horizontal;
                button->button = root.AddComponent<engine::Button>();
                button->button->AddListener([button] { button->OnButtonClick(); });
                button->offerFrameImage = Picture(&root, "OfferFrame", size, {0, 0}, kOfferGold);
                button->offerNoFrameImage = Picture(&root, "PlainFrame", size, {0, 0}, kPanel);
                // Every position from here on has two variants. The wide button reads left to
                // right, with the icon at x -340, amount at -80, unit at 90 and badge at 300. The
                // narrow one reads downwards, with the icon at y 90, amount at -30 and badge at
                // -120.
                const engine::Vector2 iconAt = wide ? engine::Vector2{-340, 0} : engine::Vector2{0, 90};
                button->iconImage = Picture(&root, "Icon", {140, 140}, iconAt, {1, 1, 1, 1});
                button->promoImage = Picture(&root, "Sticker", {90, 90}, wide ? engine::Vector2{-420, 80} : engine::Vector2{-100, 150},
                                             {1, 1, 1, 1});
                auto* content = Box("Amount", &root, {260, 60}, wide ? engine::Vector2{-80, 0} : engine::Vector2{-40, -30});
                button->contentText = Label(content, "Text", "", 48);
                Label(Box("Unit", &root, {140, 60}, wide ? engine::Vector2{90, 0} : engine::Vector2{90, -30}), "Text",
                      "rolls", 36);
                const engine::Vector2 badgeSize{260, 140};
                const engine::Vector2 badgeAt = wide ? engine::Vector2{300, 0} : engine::Vector2{0, -120};
                button->badgeElements.push_back(Badge(&root, StoreOfferType::Price, badgeSize, badgeAt));
                button->badgeElements.push_back(Badge(&root, StoreOfferType::SpecialDeal, badgeSize, badgeAt));
            }};
}

// ---------------------------------------------------------------- floating buttons

engine::GameObject* BuildStoreFloatingButton(engine::GameObject* parent, engine::Vector2 position) {
    // The button sits in a holder that starts hidden. The holder is returned, so the caller must
    // activate it for the button to appear.
    auto* holder = Box("StoreButtonHolder", parent, {200, 100}, position);
    auto* button = ButtonWithLabel(holder, "StoreButton", "Store", {200, 100}, {0, 0});
    auto* floating = button->gameObject()->AddComponent<IAPStoreFloatingButton>();
    button->AddListener([floating] { floating->OnButton(); });
    holder->SetActive(false);
    return holder;
}

// Returns the button and not its holder. The holder starts inactive, so activating the button
// alone does not show it; its parent must be activated as well.
engine::Button* BuildStarterPackFloatingButton(engine::GameObject* parent, engine::Vector2 position) {
    auto* holder = Box("StarterPackHolder", parent, {240, 140}, position);
    engine::Text* label = nullptr;
    auto* button = ButtonWithLabel(holder, "StarterPackButton", "Starter pack", {240, 140}, {0, 20}, &label);
    label->SetFontSize(34);
    auto* floating = button->gameObject()->AddComponent<StarterPackFloatingButton>();
    floating->button = button;
    floating->timeLeftText = Label(Box("TimeLeft", button->gameObject(), {240, 40}, {0, -50}), "Text", "", 30, kDark);
    button->AddListener([floating] { floating->OnButton(); });
    holder->SetActive(false);
    return button;
}

// Fills an existing holder instead of creating one, and leaves its active state to the caller. A
// null holder is accepted and builds nothing.
void BuildOutOfRollsFloatingButton(engine::GameObject* holder) {
    if (!holder) return;
    auto* rect = engine::RectTransform::Of(holder->transform());
    // The button takes the holder's size, or 300 by 100 when the holder has no rect. sizeDelta is
    // the real size only when the holder's anchors coincide; with stretched anchors it is a
    // difference from the parent's size.
    const engine::Vector2 size = rect ? rect->sizeDelta() : engine::Vector2{300, 100};
    engine::Text* label = nullptr;
    auto* button = ButtonWithLabel(holder, "OutOfRollsButton", "Special offer", size, {0, 0}, &label);
    label->SetFontSize(34);
    auto* floating = button->gameObject()->AddComponent<OutOfRollsFloatingButton>();
    // The offset keeps the 40-high timer on the bottom edge at any size: a height of 100 gives -50
    // + 20 = -30, so the label spans -50 to -10.
    floating->timeLeftText = Label(Box("TimeLeft", button->gameObject(), {size.x, 40}, {0, -size.y / 2 + 20}), "Text",
                                   "", 28, kDark);
    button->AddListener([floating] { floating->OnOutOfRollsButton(); });
}

// Call this once, after any default popups have been registered. The screen is simply appended, so
// a second call would list it twice, and a popup entry added later under the same id would stand
// beside the one set here.
void Configure(UIManager& ui) {
    ui.screensData.push_back({UIScreenId::InstantRolls, InstantRollsScreenTemplate()});
    auto replace = [&ui](UIPopupId id, engine::ObjectTemplate view) {
        // Erasing every entry with the id first leaves exactly one afterwards. If none exists, the
        // new view is just added. The entry goes to the end of the list, so its earlier position
        // is not kept.
        std::erase_if(ui.popupsData, [id](const UIPopupData& d) { return d.id == id; });
        ui.popupsData.push_back({id, std::move(view)});
    };
    replace(UIPopupId::KeepPlayingIapPopup, KeepPlayingIapPopupTemplate());
    replace(UIPopupId::OutOfRollsIapPopup, OutOfRollsIapPopupTemplate());
    replace(UIPopupId::StarterPackIapPopup, StarterPackIapPopupTemplate());
    replace(UIPopupId::PurchaseSuccessfulPopup, PurchaseSuccessfulPopupTemplate());
}

}  // namespace StoreTemplates
