/*
 * Runs two countdown buttons that lead back to limited offers. Each takes the first product the
 * store lists for its view, shows the time left every frame and hides its holder when that time
 * runs out. They differ in what else they listen to: the out-of-rolls button also goes away once
 * the player has rolls, while the starter pack looks its product up again when the store's product
 * list arrives. Nothing here shows a hidden holder again.
 */
#include "game/store/offer_floating_buttons.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/core/server_time.h"
#include "game/player/player_manager.h"
#include "game/store/iap_manager.h"
#include "game/store/store_view_texts.h"
#include "game/ui/ui_manager.h"

namespace {

using PopupId = GlobalEnums::UIPopupId;

// The parent is what gets hidden, and the component's own object stands in when there is no
// parent.
void HideParentOf(engine::Component& component) {
    auto* parent = component.transform()->parent();
    (parent ? parent->gameObject() : component.gameObject())->SetActive(false);
}

// No store and an empty list give the same empty result, so callers cannot tell them apart and
// treat both as no offer.
std::optional<IapProductData> FirstOfView(const char* view) {
    auto* store = IAPManager::Instance();
    if (!store) return std::nullopt;
    auto products = store->GetProductsForGameView(view);
    if (products.empty()) return std::nullopt;
    return products.front();
}

int64_t TimeLeft(const IapProductData& product) {
    // The field is used as an end time on the server's clock, not as a length: a value of 5000 at
    // server time 4400 leaves 600.
    return product.duration - ServerTime::Current();
}

}  // namespace

// ------------------------------------------------------------------ out of rolls

void OutOfRollsFloatingButton::OnEnable() {
    // An empty lookup does not overwrite the product, so one found on an earlier enable stays in
    // use.
    if (auto product = FirstOfView("OUT_OF_ROLLS")) iapProduct = product;
    if (auto* player = PlayerManager::Instance()) {
        player->OnUpdatePlayerInventory.Add(this, &OutOfRollsFloatingButton::OnUpdatePlayerInventory);
        subscribedPlayer_ = player;
    }
    UpdateTimeLeft();
}

void OutOfRollsFloatingButton::OnDisable() {
    if (auto* player = subscribedPlayer_.Get())
        player->OnUpdatePlayerInventory.Remove(this, &OutOfRollsFloatingButton::OnUpdatePlayerInventory);
    subscribedPlayer_.Reset();
}

void OutOfRollsFloatingButton::Update() { UpdateTimeLeft(); }

void OutOfRollsFloatingButton::UpdateTimeLeft() {
    // With no product there is no end time to compare, so the text and the holder are both left
    // alone.
    if (!iapProduct) return;
    const int64_t left = TimeLeft(*iapProduct);
    // Only the displayed value is clamped; the test below uses the raw difference, and exactly 0
    // already counts as over.
    if (auto* text = timeLeftText.Get()) text->SetText(ServerTime::GetTimeAsString(std::max<int64_t>(0, left)));
    if (left <= 0) HideHolder();
}

void OutOfRollsFloatingButton::OnUpdatePlayerInventory() {
    auto* player = PlayerManager::Instance();
    // Inventory updates can come for other reasons, so the balance itself decides. At zero rolls
    // the button stays.
    if (player && player->playerData.balance.rolls > 0) HideHolder();
}

void OutOfRollsFloatingButton::HideHolder() { HideParentOf(*this); }

void OutOfRollsFloatingButton::OnOutOfRollsButton() {
    auto* ui = UIManager::Instance();
    if (!ui) return;
    // Opened by the player, not by the sequence: closing it does not lead on to the free options.
    ui->showOutOfRollsIapPopupFromSequence = false;
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Viewed IAP Pop Up", PropertyTable{{"Type", std::string("Out of Rolls")},
                                                              {"Source", StoreViewTexts::OfferSource()}});
    ui->ShowPopup(PopupId::OutOfRollsIapPopup, true);
}

// ------------------------------------------------------------------ starter pack

void StarterPackFloatingButton::OnEnable() {
    if (auto* store = IAPManager::Instance()) {
        store->OnIapGetProductsComplete.Add(this, &StarterPackFloatingButton::UpdateIapProduct);
        subscribedStore_ = store;
    }
    // Later enables only subscribe again, since the product is kept and the store's event
    // refreshes it.
    if (firstShown_) return;
    firstShown_ = true;
    didSetIapProduct = false;
    UpdateIapProduct();
    // Run at once, so that the text is right, or the holder hidden, without waiting for the next
    // frame.
    Update();
}

void StarterPackFloatingButton::OnDisable() {
    if (auto* store = subscribedStore_.Get())
        store->OnIapGetProductsComplete.Remove(this, &StarterPackFloatingButton::UpdateIapProduct);
    subscribedStore_.Reset();
}

void StarterPackFloatingButton::UpdateIapProduct() {
    if (auto product = FirstOfView("STARTER_PACK")) iapProduct = product;
    // Set even when no product was found. This lets Update tell a lookup that found nothing, which
    // hides the holder, from one not made yet, which leaves it alone.
    didSetIapProduct = true;
}

void StarterPackFloatingButton::Update() {
    if (!iapProduct) {
        if (didSetIapProduct) HideHolder();
        return;
    }
    const int64_t left = TimeLeft(*iapProduct);
    if (auto* text = timeLeftText.Get()) text->SetText(ServerTime::GetTimeAsString(std::max<int64_t>(0, left)));
    if (left <= 0) HideHolder();
}

void StarterPackFloatingButton::HideHolder() { HideParentOf(*this); }

void StarterPackFloatingButton::OnButton() {
    if (auto* ui = UIManager::Instance()) ui->ShowPopup(PopupId::StarterPackIapPopup, true);
}
