/*
 * Builds the screens, popups and list rows of the rewards store, the membership card and the order
 * history, and registers screens and popups with the UI manager by id. Each template's builder
 * receives a root, adds the controlling component, lays out the children, stores their pointers in
 * that component's fields and routes taps to its methods. Small helpers supply the repeated parts,
 * such as titled frames, hidden markers and progress bars. Content that varies starts blank or
 * hidden, for the component to fill in or show. Screen and popup roots are switched off at the end
 * of their builders.
 */
#include "game/scenes/rewards_templates.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/localize.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/vertical_layout_group.h"
#include "game/scenes/view_blocks.h"
#include "game/store/membership_card_button.h"
#include "game/store/membership_card_popups.h"
#include "game/store/order_detail_paypal_popup.h"
#include "game/store/order_detail_redeem_popup.h"
#include "game/store/order_detail_screen.h"
#include "game/store/order_detail_status_popup.h"
#include "game/store/order_history_button.h"
#include "game/store/order_history_screen.h"
#include "game/store/reward_redeem_confirm_popup.h"
#include "game/store/reward_redeem_screen.h"
#include "game/store/rewards_screen.h"
#include "game/ui/ui_manager.h"

namespace RewardsTemplates {

namespace {

using namespace GameScenes::Views;
using engine::GameObject;
using engine::Vector2;
using UIScreenId = GlobalEnums::UIScreenId;
using UIPopupId = GlobalEnums::UIPopupId;
using RewardStatus = GlobalEnums::RewardStatus;
using CashOrderStatus = GlobalEnums::CashOrderStatus;

// Sets the template for an id, keeping one row for it. With no match a row is appended; with a
// match only the template changes and the row keeps its place, so running Configure twice leaves
// the registry the same length. If an id were already present twice, only the first row would be
// updated.
template <class Data, class Id>
void Put(std::vector<Data>& registry, Id id, engine::ObjectTemplate view) {
    for (auto& data : registry)
        if (data.id == id) {
            // The two row types name their template field differently. The choice is made at
            // compile time, so the branch naming a field the type lacks is never compiled for it.
            if constexpr (std::is_same_v<Data, UIScreenData>)
                data.screenTemplate = std::move(view);
            else
                data.popupTemplate = std::move(view);
            // Returning here matters: the view has been moved from and must not reach the append
            // below.
            return;
        }
    registry.push_back({id, std::move(view)});
}

// Expects a root without a background image of its own, since it stretches the root and adds one.
// The title goes through rich text, so markup characters in it would be interpreted and not shown.
GameObject* ScreenFrame(GameObject& root, const std::string& title) {
    Stretch(root);
    root.AddComponent<engine::Image>()->SetColor(kBackground);
    Label(Box("Title", &root, {1000, 140}, {0, 820}), "Text", "<b>" + title + "</b>", 72, kButton);
    return &root;
}

// Returns the button so that a caller can keep it, or its game object, for switching on and off
// later. Callers that need neither ignore the result.
engine::Button* Action(GameObject* parent, const std::string& name, const std::string& text, Vector2 size,
                       Vector2 at, std::function<void()> action) {
    auto* button = ButtonWithLabel(parent, name, text, size, at);
    button->AddListener(std::move(action));
    return button;
}

// A label that shows a translation with its placeholders filled by the view's hook.
engine::Localize* Localized(GameObject* parent, const std::string& name, const std::string& term, float size) {
    // The label starts empty because its words come from the term. Localize sits on the label's
    // own object, and the caller must still attach its hook to onLocalize when the translation has
    // placeholders to fill.
    auto* label = Label(parent, name, "", size);
    auto* localize = label->gameObject()->AddComponent<engine::Localize>();
    localize->SetTerm(term);
    return localize;
}

// A marker is a box that is either shown whole or hidden whole. It starts hidden, so several
// alternatives can be stacked in one spot and nothing appears until its owner activates one.
GameObject* Marker(GameObject* parent, const std::string& name, const std::string& text, Vector2 size, Vector2 at,
                   engine::Color color = kButton) {
    auto* box = Box(name, parent, size, at);
    Label(box, "Text", text, 36, color);
    box->SetActive(false);
    return box;
}

engine::Image* Picture(GameObject* parent, Vector2 size, Vector2 at) {
    auto* image = Box("Picture", parent, size, at)->AddComponent<engine::Image>();
    image->SetColor(kDark);
    // The picture ignores touches, so a tap on it reaches the card or row underneath instead of
    // stopping here.
    image->raycastTarget = false;
    return image;
}

engine::Slider* ProgressBar(GameObject* parent, Vector2 size, Vector2 at) {
    auto* box = Box("Progress", parent, size, at);
    box->AddComponent<engine::Image>()->SetColor(kBackground);
    auto* slider = box->AddComponent<engine::Slider>();
    auto* fill = Box("Fill", box, {0, 0}, {0, 0});
    // The fill is anchored to the left edge over the bar's full height with no width, so an unset
    // bar looks empty. The slider receives this rectangle as the part to stretch.
    fill->GetComponent<engine::RectTransform>()->SetPlacement({0, 0}, {0, 1}, {0, 0}, {0, 0});
    fill->AddComponent<engine::Image>()->SetColor(kButton);
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    // The bar only reports progress; the player must not be able to drag it.
    slider->interactable = false;
    return slider;
}

GameObject* VerticalList(GameObject* parent, const std::string& name, Vector2 size, Vector2 at) {
    auto* list = Box(name, parent, size, at);
    auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    // Children keep the size they bring with them, as width and height are neither controlled nor
    // expanded. A row template therefore has to set its own size, or it would have none in the
    // list. Rows are centred from the top with 16 units between them: cards 180 high start 196
    // apart.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetSpacing(16);
    return list;
}

// Builds an input with its typed text and its hint as two separate labels. The optional last
// argument also gives the caller the typed-text label; pass null when it isn't needed.
engine::InputField* TextField(GameObject* parent, const std::string& name, const std::string& hint, Vector2 at,
                              engine::Text** shown) {
    auto* field = Box(name, parent, {760, 100}, at);
    field->AddComponent<engine::Image>()->SetColor(engine::Color::White());
    auto* input = field->AddComponent<engine::InputField>();
    input->textComponent = Label(field, "Text", "", 38, kDark);
    // The address shows as typed, never as markup.
    input->textComponent->SetRichText(false);
    auto* placeholder = Label(field, "Placeholder", hint, 38, {0.4f, 0.4f, 0.4f, 1});
    input->placeholder = placeholder;
    if (shown) *shown = input->textComponent.Get();
    return input;
}

// A popup with a title, a message and OK: what the assets give the store's notices.
engine::ObjectTemplate NoticePopupTemplate(std::string name, std::string title, std::string message) {
    // Title and message are copied into the builder because it runs after this function's
    // arguments are gone. The plain UIPopup component is enough here, since closing is the one
    // action offered.
    return {std::move(name), [title, message](GameObject& root) {
                auto* popup = root.AddComponent<UIPopup>();
                auto* panel = PopupFrame(root, {900, 600});
                Label(Box("Title", panel, {800, 120}, {0, 190}), "Text", title, 60);
                Label(Box("Message", panel, {800, 180}, {0, 20}), "Text", message, 40);
                Action(panel, "Close", "OK", {400, 110}, {0, -200}, [popup] { popup->OnCloseButton(); });
                root.SetActive(false);
            }};
}

// ---------------------------------------------------------------- membership card

engine::ObjectTemplate RevealedPopupTemplate() {
    return {"MembershipCardRevealedPopup", [](GameObject& root) {
                auto* popup = root.AddComponent<MembershipCardRevealedPopup>();
                auto* panel = PopupFrame(root, {900, 900});
                Label(Box("Title", panel, {800, 120}, {0, 350}), "Text", "Your membership card", 60);
                for (int i = 0; i < 6; ++i) {
                    // Six places form three columns and two rows: the remainder of i by 3 picks
                    // the column and the quotient picks the row. For i = 4 that gives column 1,
                    // row 1, so x = -260 + 260 = 0 and y = 170 - 180 = -10. Steps of 260 and 180
                    // leave gaps of 40 and 30 between boxes of 220 by 150.
                    const Vector2 at{-260.0f + 260.0f * static_cast<float>(i % 3), 170.0f - 180.0f * static_cast<float>(i / 3)};
                    Box("Slot" + std::to_string(i + 1), panel, {220, 150}, at)
                        ->AddComponent<engine::Image>()
                        ->SetColor(kBackground);
                    // The piece is created after its slot at the same position, so it covers the
                    // slot once shown, while a missing piece leaves the empty slot visible. The
                    // vector follows creation order: index 0 is Piece1 and index 5 is Piece6, and
                    // the popup relies on that if it addresses pieces by number.
                    popup->puzzlePieces.emplace_back(
                        Marker(panel, "Piece" + std::to_string(i + 1), "Piece " + std::to_string(i + 1), {220, 150}, at));
                }
                auto* count = Localized(Box("Pieces", panel, {800, 80}, {0, -130}), "Text", "TXT_MC_PIECES", 44);
                // The translation holds the sentence and the popup's hook supplies the number of
                // pieces. The label is also kept in a field so that the popup can reach it after
                // construction.
                count->onLocalize.Add(popup, &MembershipCardRevealedPopup::OnUpdatePuzzlePiecesCountText);
                popup->puzzlePiecesCountText = count;
                Action(panel, "Close", "Continue", {400, 110}, {0, -350}, [popup] { popup->OnCloseButton(); });
                root.SetActive(false);
            }};
}

engine::ObjectTemplate CompleteRevealPopupTemplate() {
    return {"MembershipCardCompleteRevealPopup", [](GameObject& root) {
                auto* popup = root.AddComponent<MembershipCardCompleteRevealPopup>();
                auto* panel = PopupFrame(root, {900, 700});
                Label(Box("Title", panel, {800, 120}, {0, 240}), "Text", "Membership card complete!", 60);
                Label(Box("Message", panel, {800, 120}, {0, 100}), "Text", "Redeem a gift card before it expires.", 40);
                // This is a plain text that the popup writes directly, whereas the other
                // completion popup below uses a translated label with a hook. The two fields share
                // a name but not a type.
                popup->expireTimeText = Label(Box("ExpireTime", panel, {800, 90}, {0, -30}), "Text", "", 48, kButton);
                Action(panel, "Continue", "Continue", {400, 110}, {0, -240}, [popup] { popup->OnContinueButton(); });
                root.SetActive(false);
            }};
}

engine::ObjectTemplate CompletePopupTemplate() {
    return {"MembershipCardCompletePopup", [](GameObject& root) {
                auto* popup = root.AddComponent<MembershipCardCompletePopup>();
                auto* panel = PopupFrame(root, {900, 600});
                Label(Box("Title", panel, {800, 120}, {0, 190}), "Text", "Membership card complete", 60);
                auto* expires = Localized(Box("ExpireTime", panel, {800, 90}, {0, 30}), "Text", "TXT_MC_EXPIRES", 44);
                // The hook belongs to the popup, so the expiry is supplied whenever the label is
                // localized and isn't baked into the template.
                expires->onLocalize.Add(popup, &MembershipCardCompletePopup::OnUpdateExpireTimeText);
                popup->expireTimeText = expires;
                Action(panel, "Close", "Close", {400, 110}, {0, -190}, [popup] { popup->OnCloseButton(); });
                root.SetActive(false);
            }};
}

// ---------------------------------------------------------------- rewards store

// A gift card: picture, face value and token price; the whole card is its button.
RewardButton* BuildRewardCard(GameObject& card) {
    // Shared by the store's list and the redeem screen, so a layout change shows in both. The
    // caller must already have given the object its rectangle and size, because this only adds
    // components and children. The image on the card itself gives the button an area to be tapped.
    card.AddComponent<engine::Image>()->SetColor(kPanel);
    auto* tap = card.AddComponent<engine::Button>();
    auto* button = card.AddComponent<RewardButton>();
    button->button = tap;
    button->itemImage = Picture(&card, {180, 150}, {-330, 0});
    button->rewardPriceAmountText = Label(Box("FaceValue", &card, {300, 100}, {-60, 0}), "Text", "", 56, kButton);
    button->tokenPriceText = Label(Box("TokenPrice", &card, {200, 100}, {190, 0}), "Text", "", 44);
    Label(Box("Tokens", &card, {140, 100}, {350, 0}), "Text", "tokens", 36);
    tap->AddListener([button] { button->OnButton(); });
    return button;
}

engine::ObjectTemplate RewardCardTemplate() {
    return {"RewardButton", [](GameObject& root) {
                // The list doesn't size its children, so the card sets 900 by 180 itself. The root
                // is left active, unlike the screens, so a card made from this template is visible
                // as soon as its parent is.
                root.AddComponent<engine::RectTransform>()->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {900, 180}, {0, 0});
                BuildRewardCard(root);
            }};
}

engine::ObjectTemplate RewardsScreenTemplate() {
    return {"RewardsScreen", [](GameObject& root) {
                ScreenFrame(root, "Rewards");
                auto* screen = root.AddComponent<RewardsScreen>();
                // The store has a closed and an open look, each with its own background and
                // contents. The closed background and sign start hidden and the open parts start
                // visible, so a change of state has to switch both groups.
                auto* closedBkg = Box("StoreClosedBkg", &root, {1000, 1200}, {0, 0});
                closedBkg->AddComponent<engine::Image>()->SetColor(kDark);
                screen->storeClosedBkg = closedBkg;
                screen->storeClosedSign = Marker(&root, "StoreClosedSign", "The rewards store is closed for now.",
                                                 {900, 120}, {0, 200}, engine::Color::White());
                closedBkg->SetActive(false);
                auto* openBkg = Box("StoreOpenBkg", &root, {1000, 1200}, {0, 0});
                openBkg->AddComponent<engine::Image>()->SetColor(kBackground);
                screen->storeOpenBkg = openBkg;
                auto* open = Box("StoreOpen", &root, {1000, 1400}, {0, 0});
                screen->storeOpenObjectsHolder = open;
                // The list is 800 high, which fits four cards: 4 x 180 + 3 x 16 = 768. A fifth
                // would need 964 and run past the area, since nothing here scrolls or clips.
                screen->itemsParent = VerticalList(open, "Items", {1000, 800}, {0, 150});
                screen->rewardButtonTemplate = RewardCardTemplate();

                // The slot: its locked control, covered by the full look for a valid complete card.
                auto* slot = Box("MembershipCardSlot", open, {900, 130}, {0, -400});
                slot->AddComponent<engine::Image>()->SetColor(kPanel);
                // The locked control stays in the slot the whole time. It takes the tap, and leads
                // to OnLockedButton, when the full look is hidden.
                Action(slot, "LockedCard", "Membership card: not complete", {900, 130}, {0, 0},
                       [screen] { screen->OnLockedButton(); });
                // Same size and position as the locked control and created after it, so while
                // active it hides that control and receives its taps. Moving it before the locked
                // control would put it underneath.
                auto* full = Box("MembershipCardSlotFull", slot, {900, 130}, {0, 0});
                full->AddComponent<engine::Image>()->SetColor(kButton);
                full->AddComponent<engine::Button>()->AddListener([screen] { screen->OnMembershipCardButton(); });
                Label(full, "Text", "Membership card: complete", 44, kDark);
                screen->membershipCardSlot = slot;
                screen->membershipCardSlotFull = full;
                // Both messages occupy the same place and start hidden; showing one means hiding
                // the other, or their words overlap.
                screen->membershipCardNeededMessage =
                    Marker(open, "CardNeeded", "Complete your membership card to redeem a gift card.", {900, 90},
                           {0, -520});
                screen->membershipCardCompletedMessage =
                    Marker(open, "CardCompleted", "Your membership card is complete: pick a gift card!", {900, 90},
                           {0, -520});
                screen->GetRollsFloatingButtonHolder = Marker(&root, "GetRolls", "Get rolls", {300, 90}, {350, -650});
                Action(&root, "Close", "Back", {400, 110}, {0, -760}, [screen] { screen->OnCloseButton(); });
                root.SetActive(false);
            }};
}

// ---------------------------------------------------------------- redemption

engine::ObjectTemplate RewardRedeemScreenTemplate() {
    return {"RewardRedeemScreen", [](GameObject& root) {
                ScreenFrame(root, "Redeem");
                auto* screen = root.AddComponent<RewardRedeemScreen>();
                auto* card = Box("RewardCard", &root, {900, 180}, {0, 560});
                // The card is the same component as in the store's list, including its tap
                // listener, and the screen keeps it so that it can display the chosen reward.
                screen->rewardCard = BuildRewardCard(*card);
                auto* terms = Box("Terms", &root, {1000, 700}, {0, 80});
                screen->richText = Label(terms, "Text", "", 34);
                // Redeem and Keep rolling share one position, so they are alternatives and at most
                // one should be active. The screen stores their game objects, not the buttons,
                // because it has to switch the whole control and not just whether it can be
                // pressed.
                screen->redeemButton =
                    Action(&root, "Redeem", "Redeem", {500, 120}, {0, -480}, [screen] { screen->OnRedeemButton(); })
                        ->gameObject();
                screen->keepRollingButton = Action(&root, "KeepRolling", "Keep rolling", {500, 120}, {0, -480},
                                                   [screen] { screen->OnKeepRollingButton(); })
                                                ->gameObject();
                Action(&root, "Close", "Back", {400, 110}, {0, -760}, [screen] { screen->OnCloseButton(); });
                root.SetActive(false);
            }};
}

engine::ObjectTemplate RedeemEmailPopupTemplate() {
    return {"OrderDetailRedeemPopup", [](GameObject& root) {
                auto* popup = root.AddComponent<OrderDetailRedeemPopup>();
                auto* panel = PopupFrame(root, {960, 900});
                Label(Box("Title", panel, {860, 100}, {0, 350}), "Text", "Where should we send it?", 56);
                popup->itemNameText = Label(Box("ItemName", panel, {860, 80}, {0, 250}), "Text", "", 44, kButton);
                // One local receives the typed-text label of both fields in turn. Its value must
                // be copied into the popup before the second call overwrites it, or both members
                // would point at the confirmation field.
                engine::Text* shown = nullptr;
                auto* email = TextField(panel, "Email", "E-mail address", {0, 110}, &shown);
                popup->emailText = shown;
                auto* confirm = TextField(panel, "ConfirmEmail", "E-mail address again", {0, -20}, &shown);
                popup->confirmEmailText = shown;
                // Each field reports to its own handler, so the popup knows which of the two
                // entries changed. Comparing them and writing the result into the validation text
                // is left to the popup.
                email->onValueChanged.AddListener([popup](const std::string& t) { popup->OnEmailValueChange(t); });
                confirm->onValueChanged.AddListener(
                    [popup](const std::string& t) { popup->OnConfirmEmailValueChange(t); });
                popup->emailInput = email;
                popup->confirmEmailInput = confirm;
                popup->validateText = Label(Box("Validate", panel, {860, 70}, {0, -130}), "Text", "", 36);
                // The popup keeps the button itself here, not its game object, so that it can
                // control whether Continue may be pressed while staying on screen.
                popup->continueButton = Action(panel, "Continue", "Continue", {420, 110}, {0, -260},
                                               [popup] { popup->OnContinueButton(); });
                Action(panel, "Close", "Close", {260, 100}, {330, 390}, [popup] { popup->OnCloseButton(); });
                root.SetActive(false);
            }};
}

engine::ObjectTemplate RedeemConfirmPopupTemplate() {
    return {"RewardRedeemConfirmPopup", [](GameObject& root) {
                auto* popup = root.AddComponent<RewardRedeemConfirmPopup>();
                auto* panel = PopupFrame(root, {960, 1000});
                Label(Box("Title", panel, {860, 100}, {0, 400}), "Text", "Confirm your order", 56);
                popup->itemNameText = Label(Box("ItemName", panel, {860, 80}, {0, 300}), "Text", "", 44, kButton);
                // The four lines differ only in name, term and height. They stand 80 apart, from
                // 200 down to -40, and each box is 70 high, so 10 units stay free between them.
                auto label = [panel](const std::string& name, const std::string& term, float y) {
                    return Localized(Box(name, panel, {860, 70}, {0, y}), "Text", term, 40);
                };
                popup->tokenPriceText = label("TokenPrice", "TXT_REDEEM_TOKEN_PRICE", 200);
                popup->currentBalanceText = label("CurrentBalance", "TXT_REDEEM_CURRENT_BALANCE", 120);
                popup->itemPurchasedPriceText = label("ItemPrice", "TXT_REDEEM_ITEM_PRICE", 40);
                popup->remainingBalanceText = label("RemainingBalance", "TXT_REDEEM_REMAINING_BALANCE", -40);
                // The token price and the item price are two sentences about the same amount, so
                // both use one hook. The balance before and the balance after the purchase have a
                // hook each. The hooks are attached after the fields are assigned, through those
                // same fields.
                popup->tokenPriceText->onLocalize.Add(popup, &RewardRedeemConfirmPopup::OnUpdateTokenPriceText);
                popup->itemPurchasedPriceText->onLocalize.Add(popup, &RewardRedeemConfirmPopup::OnUpdateTokenPriceText);
                popup->currentBalanceText->onLocalize.Add(popup, &RewardRedeemConfirmPopup::OnUpdateCurrentBalanceText);
                popup->remainingBalanceText->onLocalize.Add(popup,
                                                            &RewardRedeemConfirmPopup::OnUpdateRemainingBalanceText);

                auto* row = Box("ConfirmToggle", panel, {760, 100}, {0, -160});
                row->AddComponent<engine::Image>()->SetColor(kBackground);
                // The toggle sits on the whole row, so tapping the words works as well as tapping
                // the box. The mark is given to the toggle as its graphic, which ties its
                // visibility to the on state.
                auto* toggle = row->AddComponent<engine::Toggle>();
                Label(row, "Label", "I confirm this order", 40);
                auto* check = Box("Check", row, {60, 60}, {320, 0});
                auto* mark = check->AddComponent<engine::Image>();
                mark->SetColor(kButton);
                toggle->graphic = mark;
                popup->confirmToggle = toggle;
                popup->confirmButton =
                    Action(panel, "Confirm", "Confirm", {420, 110}, {0, -310}, [popup] { popup->OnConfirmButton(); });
                Action(panel, "Close", "Close", {260, 100}, {330, 440}, [popup] { popup->OnCloseButton(); });
                root.SetActive(false);
            }};
}

// ---------------------------------------------------------------- order history

engine::ObjectTemplate GiftCardRowTemplate() {
    return {"GiftCardOrderHistoryButton", [](GameObject& root) {
                // As with the store's cards, the row brings its own size because the list doesn't
                // assign one. At 140 high with 16 between, eight rows take 1232 of the list's 1300
                // units and a ninth would need 1388.
                root.AddComponent<engine::RectTransform>()->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {900, 140}, {0, 0});
                root.AddComponent<engine::Image>()->SetColor(kPanel);
                auto* tap = root.AddComponent<engine::Button>();
                auto* row = root.AddComponent<GiftCardOrderHistoryButton>();
                row->button = tap;
                row->itemImage = Picture(&root, {150, 120}, {-360, 0});
                row->itemName = Label(Box("Name", &root, {420, 100}, {-60, 0}), "Text", "", 40);
                // Each status is paired with the word the player sees, which isn't always the
                // status's own name: Unclaimed reads "Claim" and Flagged reads "On hold". A status
                // absent from this table has no marker, so a new one needs an entry here to be
                // visible in the row.
                const std::pair<RewardStatus, const char*> markers[] = {
                    {RewardStatus::Sending, "Sending"},   {RewardStatus::Unclaimed, "Claim"},
                    {RewardStatus::Claimed, "Claimed"},   {RewardStatus::Flagged, "On hold"},
                    {RewardStatus::Refunded, "Refunded"}, {RewardStatus::Failed, "Failed"}};
                // The markers are stacked in one spot and start hidden. The row gets them as
                // pairs, so it can show the one whose status matches and hide the others. The
                // object's name comes from the displayed word, so Unclaimed is found as
                // "StatusClaim".
                for (const auto& [status, text] : markers)
                    row->statusLayerList.push_back(
                        {status, Marker(&root, std::string("Status") + text, text, {240, 100}, {320, 0})});
                tap->AddListener([row] { row->OnButton(); });
            }};
}

engine::ObjectTemplate CashRowTemplate() {
    return {"CashOrderHistoryButton", [](GameObject& root) {
                root.AddComponent<engine::RectTransform>()->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {900, 140}, {0, 0});
                root.AddComponent<engine::Image>()->SetColor(kPanel);
                auto* tap = root.AddComponent<engine::Button>();
                auto* row = root.AddComponent<CashOrderHistoryButton>();
                row->button = tap;
                row->itemImage = Picture(&root, {150, 120}, {-360, 0});
                row->itemName = Label(Box("Name", &root, {420, 100}, {-60, 0}), "Text", "", 40);
                // Cash orders have their own status type and wording, so the gift card table can't
                // be reused: REQUESTED reads "Sending", REDEEMED reads "Claim" because the player
                // still has to act, and CLAIMED reads "Paid". There is no refunded entry for cash.
                const std::pair<CashOrderStatus, const char*> markers[] = {
                    {CashOrderStatus::REQUESTED, "Sending"}, {CashOrderStatus::REDEEMED, "Claim"},
                    {CashOrderStatus::CLAIMED, "Paid"},      {CashOrderStatus::FLAGGED, "On hold"},
                    {CashOrderStatus::FAILED, "Failed"}};
                for (const auto& [status, text] : markers)
                    row->statusLayerList.push_back(
                        {status, Marker(&root, std::string("Status") + text, text, {240, 100}, {320, 0})});
                tap->AddListener([row] { row->OnButton(); });
            }};
}

engine::ObjectTemplate OrderHistoryScreenTemplate() {
    return {"OrderHistoryScreen", [](GameObject& root) {
                ScreenFrame(root, "Order history");
                auto* screen = root.AddComponent<OrderHistoryScreen>();
                // The empty notice and the list are two alternatives and both start hidden, so
                // neither claims anything about the orders before the screen has chosen.
                screen->emptyLayer = Marker(&root, "Empty", "No orders yet: redeem your tokens for gift cards.",
                                            {900, 120}, {0, 300}, engine::Color::White());
                auto* list = Box("ItemsList", &root, {1000, 1300}, {0, 50});
                list->SetActive(false);
                screen->itemsListLayer = list;
                screen->itemsParent = VerticalList(list, "Items", {1000, 1300}, {0, 0});
                // Two row templates feed one list: gift card and cash orders keep separate
                // components but have the same size, so they line up when mixed.
                screen->giftCardOrderHistoryButtonTemplate = GiftCardRowTemplate();
                screen->cashOrderHistoryButtonTemplate = CashRowTemplate();
                Action(&root, "KeepRolling", "Keep rolling", {420, 110}, {-230, -760},
                       [screen] { screen->OnKeepRollingButton(); });
                Action(&root, "Close", "Close", {420, 110}, {230, -760}, [screen] { screen->OnCloseButton(); });
                root.SetActive(false);
            }};
}

// ---------------------------------------------------------------- order details

engine::ObjectTemplate OrderDetailScreenTemplate() {
    return {"OrderDetailScreen", [](GameObject& root) {
                ScreenFrame(root, "Your gift card");
                auto* screen = root.AddComponent<OrderDetailScreen>();
                screen->itemImage = Picture(&root, {300, 200}, {0, 620});
                screen->itemNameText = Label(Box("ItemName", &root, {1000, 80}, {0, 480}), "Text", "", 48, kButton);
                // This panel marks the area for the page and is passed on as a rectangle, not as
                // an image. It ignores touches, so it doesn't take input meant for what is
                // displayed there.
                auto* page = Box("WebViewController", &root, {1000, 1000}, {0, -60});
                page->AddComponent<engine::Image>()->SetColor(kPanel);
                page->GetComponent<engine::Image>()->raycastTarget = false;
                screen->webViewController = page->GetComponent<engine::RectTransform>();
                Action(&root, "Close", "Back", {400, 110}, {0, -760}, [screen] { screen->OnCloseButton(); });
                root.SetActive(false);
            }};
}

engine::ObjectTemplate OrderDetailStatusPopupTemplate() {
    return {"OrderDetailStatusPopup", [](GameObject& root) {
                auto* popup = root.AddComponent<OrderDetailStatusPopup>();
                auto* panel = PopupFrame(root, {960, 1100});
                popup->itemImage = Picture(panel, {240, 160}, {0, 400});
                popup->itemNameText = Label(Box("ItemName", panel, {860, 80}, {0, 270}), "Text", "", 48, kButton);
                popup->orderNumberText = Label(Box("OrderNumber", panel, {860, 60}, {0, 190}), "Text", "", 38);
                popup->orderPlacedText = Label(Box("OrderPlaced", panel, {860, 60}, {0, 130}), "Text", "", 38);
                auto* price = Localized(Box("TokenPrice", panel, {860, 60}, {0, 70}), "Text", "TXT_ORDER_TOKEN_PRICE", 38);
                // The price is worded by the translation and filled in by the popup, while order
                // number and date above are plain texts that the popup writes whole.
                price->onLocalize.Add(popup, &OrderDetailStatusPopup::OnUpdateTokenPriceText);
                popup->tokenPriceText = price;
                // Four status markers share one position, so one at a time should be active. Each
                // has its own field instead of a list as in the history rows, so a new status
                // needs a new field in the popup as well.
                popup->statusSending = Marker(panel, "StatusSending", "Sending", {400, 70}, {0, -10});
                popup->statusFlagged = Marker(panel, "StatusFlagged", "On hold", {400, 70}, {0, -10});
                popup->statusRefunded = Marker(panel, "StatusRefunded", "Refunded", {400, 70}, {0, -10});
                popup->statusFailed = Marker(panel, "StatusFailed", "Failed", {400, 70}, {0, -10});
                popup->slider = ProgressBar(panel, {760, 40}, {0, -80});
                auto* descriptions = Box("Description", panel, {860, 120}, {0, -170});
                // The holder lets the popup hide the whole description area in one step. It has
                // texts for sending, flagged and refunded; a failed order has a status marker but
                // no description.
                popup->descriptionHolder = descriptions;
                popup->descriptionSending = Marker(descriptions, "Sending", "Your gift card is on its way.",
                                                   {860, 120}, {0, 0}, engine::Color::White());
                popup->descriptionFlagged = Marker(descriptions, "Flagged", "Your order is being checked.",
                                                   {860, 120}, {0, 0}, engine::Color::White());
                popup->descriptionRefunded = Marker(descriptions, "Refunded", "Your tokens were refunded.",
                                                    {860, 120}, {0, 0}, engine::Color::White());
                // The box is kept beside its label so that the entire line can be hidden when
                // there is no address to show.
                auto* emailTo = Box("EmailTo", panel, {860, 70}, {0, -260});
                auto* email = Localized(emailTo, "Text", "TXT_ORDER_EMAIL_TO", 36);
                email->onLocalize.Add(popup, &OrderDetailStatusPopup::OnUpdateEmailToText);
                popup->emailToHolder = emailTo;
                popup->emailToText = email;
                // The button is wrapped in a holder of equal size, and it is the holder that the
                // popup shows or hides. The button's own state can then change independently of
                // its visibility.
                auto* refund = Box("Refund", panel, {420, 110}, {0, -380});
                Action(refund, "RefundButton", "Refund", {420, 110}, {0, 0}, [popup] { popup->OnRefundButton(); });
                popup->refundButtonHolder = refund;
                Action(panel, "Close", "Close", {260, 100}, {330, 490}, [popup] { popup->OnCloseButton(); });
                root.SetActive(false);
            }};
}

}  // namespace

// Defined outside the unnamed namespace, unlike the other popup builders, so code elsewhere can
// obtain this template by calling the function directly.
engine::ObjectTemplate OrderDetailPaypalPopupTemplate() {
    return {"OrderDetailPaypalPopup", [](GameObject& root) {
                auto* popup = root.AddComponent<OrderDetailPaypalPopup>();
                auto* panel = PopupFrame(root, {960, 1100});
                popup->itemImage = Picture(panel, {240, 160}, {0, 400});
                popup->itemNameText = Label(Box("ItemName", panel, {860, 80}, {0, 270}), "Text", "PayPal payout", 48, kButton);
                // The captions "Order" and "Placed" are hidden markers, while the values beside
                // them are visible but empty texts. The popup therefore has to activate a caption
                // as well as write its value for a line to read properly.
                popup->orderNumberLabelText = Marker(panel, "OrderNumberLabel", "Order", {300, 60}, {-250, 190},
                                                     engine::Color::White());
                popup->orderNumberText = Label(Box("OrderNumber", panel, {500, 60}, {150, 190}), "Text", "", 38);
                popup->orderPlacedLabelText = Marker(panel, "OrderPlacedLabel", "Placed", {300, 60}, {-250, 130},
                                                     engine::Color::White());
                popup->orderPlacedText = Label(Box("OrderPlaced", panel, {500, 60}, {150, 130}), "Text", "", 38);
                // Five states share one place, one marker per state. Compared with gift card
                // orders, a payout has a redeemed and a claimed state and no refunded one.
                popup->statusSending = Marker(panel, "StatusSending", "Sending", {400, 70}, {0, 50});
                popup->statusRedeemed = Marker(panel, "StatusRedeemed", "Ready to claim", {400, 70}, {0, 50});
                popup->statusClaimed = Marker(panel, "StatusClaimed", "Paid", {400, 70}, {0, 50});
                popup->statusFlagged = Marker(panel, "StatusFlagged", "On hold", {400, 70}, {0, 50});
                popup->statusFailed = Marker(panel, "StatusFailed", "Failed", {400, 70}, {0, 50});
                popup->slider = ProgressBar(panel, {760, 40}, {0, -30});
                auto* descriptions = Box("Description", panel, {860, 120}, {0, -130});
                // Four of the five states have a description in the shared area; a failed payout
                // has only its status marker and the Retry control.
                popup->descriptionHolder = descriptions;
                const auto white = engine::Color::White();
                popup->descriptionSending =
                    Marker(descriptions, "Sending", "Your payout is being prepared.", {860, 120}, {0, 0}, white);
                popup->descriptionRedeemed =
                    Marker(descriptions, "Redeemed", "Your payout is ready: claim it.", {860, 120}, {0, 0}, white);
                popup->descriptionClaimed =
                    Marker(descriptions, "Claimed", "Your payout was sent to PayPal.", {860, 120}, {0, 0}, white);
                popup->descriptionFlagged =
                    Marker(descriptions, "Flagged", "Your payout is being checked.", {860, 120}, {0, 0}, white);
                auto* email = Label(Box("EmailTo", panel, {860, 70}, {0, -230}), "Text", "", 36);
                // The address is data and not wording, so markup is off: characters such as angle
                // brackets appear as they are. This label is a plain text, unlike the translated
                // one in the gift card popup.
                email->SetRichText(false);
                popup->emailToText = email;
                // Retry is held in its own box so that the popup can offer it or remove it as a
                // unit.
                auto* retry = Box("Retry", panel, {420, 110}, {0, -360});
                Action(retry, "RetryButton", "Retry", {420, 110}, {0, 0}, [popup] { popup->OnRetryButton(); });
                popup->retryButtonHolder = retry;
                Action(panel, "Close", "Close", {260, 100}, {330, 490}, [popup] { popup->OnCloseButton(); });
                root.SetActive(false);
            }};
}

// Adds the card tracker under an existing object and returns its component, so the caller can
// place it on any screen and keep a pointer to it. The objects belong to the parent's hierarchy;
// the caller doesn't own or delete the result.
MembershipCardButton* BuildMembershipCardTracker(GameObject& parent, Vector2 position) {
    auto* holder = Box("MembershipCardHolder", &parent, {240, 150}, position);
    // The tracker fills a holder of the same size, so the position is set on the holder and the
    // tracker itself stays at the origin. It can then be moved or hidden without losing its place.
    auto* tracker = Box("MembershipCard", holder, {240, 150}, {0, 0});
    tracker->AddComponent<engine::Image>()->SetColor(kPanel);
    auto* tap = tracker->AddComponent<engine::Button>();
    auto* card = tracker->AddComponent<MembershipCardButton>();
    card->button = tap;
    // The collecting look and the complete look cover the same area. Collecting starts visible
    // with its bar and complete starts hidden with its countdown, so the switch must change both
    // layouts.
    auto* available = Box("Available", tracker, {240, 150}, {0, 0});
    Label(Box("Text", available, {240, 60}, {0, 35}), "Text", "Card", 36);
    card->progressSlider = ProgressBar(available, {200, 30}, {0, -35});
    card->availableLayout = available;
    auto* complete = Box("Complete", tracker, {240, 150}, {0, 0});
    Label(Box("Text", complete, {240, 60}, {0, 35}), "Text", "Card complete", 32, kButton);
    card->completeTimerText = Label(Box("Timer", complete, {240, 60}, {0, -35}), "Text", "", 32);
    complete->SetActive(false);
    card->completeLayout = complete;
    // One button on the tracker serves both looks, so OnMCButton has to tell from the card's state
    // what a tap means.
    tap->AddListener([card] { card->OnMCButton(); });
    return card;
}

// Registers four screens and eight popups by id. Since Put replaces a row that already exists,
// this can run after other entries were made: the ids listed here get these templates and the
// remaining rows stay untouched. Only templates are stored, so no screen or popup object is
// created by this call.
void Configure(UIManager& ui) {
    Put(ui.screensData, UIScreenId::Rewards, RewardsScreenTemplate());
    Put(ui.screensData, UIScreenId::RewardRedeem, RewardRedeemScreenTemplate());
    Put(ui.screensData, UIScreenId::OrderHistory, OrderHistoryScreenTemplate());
    Put(ui.screensData, UIScreenId::OrderDetail, OrderDetailScreenTemplate());
    Put(ui.popupsData, UIPopupId::MembershipCardRevealedPopup, RevealedPopupTemplate());
    Put(ui.popupsData, UIPopupId::MembershipCardCompleteRevealPopup, CompleteRevealPopupTemplate());
    Put(ui.popupsData, UIPopupId::MembershipCardCompletePopup, CompletePopupTemplate());
    Put(ui.popupsData, UIPopupId::RewardRedeemEmailPopup, RedeemEmailPopupTemplate());
    Put(ui.popupsData, UIPopupId::RewardRedeemConfirmPopup, RedeemConfirmPopupTemplate());
    Put(ui.popupsData, UIPopupId::OrderDetailStatusPopup, OrderDetailStatusPopupTemplate());
    // The two notices need no component of their own, so they share one builder and differ in name
    // and words alone.
    Put(ui.popupsData, UIPopupId::OrderRefundedPopup,
        NoticePopupTemplate("OrderRefundedPopup", "Order refunded", "Your tokens are back in your balance."));
    Put(ui.popupsData, UIPopupId::RewardsComingSoon,
        NoticePopupTemplate("RewardsComingSoon", "Coming soon", "New gift cards are on their way."));
}

}  // namespace RewardsTemplates
