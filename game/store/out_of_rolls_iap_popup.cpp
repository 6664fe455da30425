/*
 * Sells one timed pack in a popup. Each showing subscribes to validated purchases, takes the first
 * product of the GameView view and fills the labels, while Update refreshes the countdown until
 * the offer ends and the popup hides. A validated purchase closes it through the virtual
 * OnValidated. The starter pack reuses this flow and replaces the view, the tracking and the step
 * after validation.
 */
#include "game/store/out_of_rolls_iap_popup.h"

#include <algorithm>

#include "game/core/server_time.h"
#include "game/core/texture_cache_manager.h"
#include "game/ui/text/text_placeholders.h"
#include "game/player/player_manager.h"
#include "game/store/iap_manager.h"
#include "game/store/store_view_texts.h"
#include "game/ui/ui_manager.h"

namespace {

void SetShown(engine::Component* component, bool shown) {
    if (component) component->gameObject()->SetActive(shown);
}

}  // namespace

// The handlers put the pack's values into the translation they are handed, so Fill and Update
// refresh these labels by calling OnLocalize.
void OutOfRollsIapPopup::Awake() {
    if (auto* localize = amountText.Get()) localize->onLocalize.Add(this, &OutOfRollsIapPopup::OnUpdateAmountAwarded);
    if (auto* localize = timeLeftText.Get()) localize->onLocalize.Add(this, &OutOfRollsIapPopup::OnUpdateTimeLeftText);
}

void OutOfRollsIapPopup::OnEnable() {
    if (auto* store = IAPManager::Instance()) {
        store->OnIapValidatePurchaseSuccess.Add(this, &OutOfRollsIapPopup::OnValidatedHere);
        // Kept so that OnDisable removes the handler from the very store it was added to, whatever
        // Instance() returns by then.
        subscribedStore_ = store;
        auto products = store->GetProductsForGameView(GameView());
        if (!products.empty()) iapProduct = products.front();
    }
    // Reset before anything is filled, so an end noted in an earlier showing cannot close this
    // one.
    offerEnded_ = false;
    // The condition is evaluated through this popup, so it follows iapProduct as it changes;
    // OnDisable ends the subscription.
    lock_.Subscribe(button.Get(), [this] { return iapProduct.has_value(); });
    Fill();
    OnShown();
}

void OutOfRollsIapPopup::OnDisable() {
    if (auto* store = subscribedStore_.Get())
        store->OnIapValidatePurchaseSuccess.Remove(this, &OutOfRollsIapPopup::OnValidatedHere);
    subscribedStore_.Reset();
    lock_.Unsubscribe();
}

void OutOfRollsIapPopup::Fill() {
    // No pack: no offer to read, and nothing to buy.
    const bool has = iapProduct.has_value();
    SetShown(priceText.Get(), has);
    // A list price of 0 means there is no former price, so the label is hidden as well as left
    // unfilled.
    SetShown(oldPriceText.Get(), has && iapProduct->listPrice > 0);
    SetShown(amountText.Get(), has);
    SetShown(timeLeftText.Get(), has);
    SetShown(productImage.Get(), has);
    if (!has) return;
    if (auto* price = priceText.Get()) price->SetText(StoreViewTexts::Price(iapProduct->finalPrice));
    // An offer without a list price has nothing to strike through.
    if (auto* old = oldPriceText.Get(); old && iapProduct->listPrice > 0)
        old->SetText(StoreViewTexts::OldPrice(iapProduct->listPrice));
    if (auto* amount = amountText.Get()) amount->OnLocalize(true);
    auto* image = productImage.Get();
    auto* textures = TextureCacheManager::Instance();
    const std::string url = iapProduct->imageURL.value_or("");
    if (image && textures && !url.empty())
        textures->SetTextureForSprite(image, url, [](engine::Image* target) {
            // A white tint leaves the picture's own colours unchanged. The callback uses the image
            // it is given, which may be null, and captures nothing.
            if (target) target->SetColor(engine::Color::White());
        });
}

// OnLocalize leads to OnUpdateTimeLeftText, which only raises offerEnded_. The hiding waits until
// that call has returned, so the popup is not hidden from inside its own label's handler.
void OutOfRollsIapPopup::Update() {
    if (!iapProduct) return;
    if (auto* left = timeLeftText.Get(); left && left->gameObject()->activeInHierarchy()) left->OnLocalize(true);
    if (offerEnded_) {
        offerEnded_ = false;
        // As if the player had closed it: the caller's close handling runs.
        if (auto* ui = UIManager::Instance()) ui->HidePopup(popupId, false);
    }
}

void OutOfRollsIapPopup::OnUpdateAmountAwarded(std::string& translation) {
    if (iapProduct) TextPlaceholders::Fill(translation, "{RL}", std::to_string(iapProduct->rewardAmount));
}

void OutOfRollsIapPopup::OnUpdateTimeLeftText(std::string& translation) {
    if (!iapProduct) return;
    // duration is compared with the server clock, so it is the moment the offer ends and not a
    // length. With duration 1000, a clock of 940 leaves 60; a clock of 1010 gives -10, which is
    // raised to 0 and ends the offer.
    const int64_t left = std::max<int64_t>(0, iapProduct->duration - ServerTime::Current());
    TextPlaceholders::Fill(translation, "{RL_TIME}", ServerTime::GetTimeAsString(left));
    if (left == 0) offerEnded_ = true;
}

// Only starts the purchase: the popup stays open until the validation arrives. The event records
// the tap, whatever becomes of the purchase.
void OutOfRollsIapPopup::OnBuyButton() {
    if (!iapProduct || !iapProduct->id) return;
    if (auto* store = IAPManager::Instance()) store->BuyConsumable(*iapProduct->id);
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Clicked Buy Now", PropertyTable{{"Type", std::string("Out of Rolls")},
                                                            {"Source", StoreViewTexts::OfferSource()}});
}

void OutOfRollsIapPopup::OnValidated(int) {
    OnCloseButton();
}

// ------------------------------------------------------------------ starter pack

void StarterPackIapPopup::OnShown() {
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Viewed Pop Up", PropertyTable{{"Source", std::string("Starter Pack Package")}});
}

void StarterPackIapPopup::OnBuyButton() {
    if (!iapProduct || !iapProduct->id) return;
    if (auto* store = IAPManager::Instance()) store->BuyConsumable(*iapProduct->id);
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Clicked Buy Now", PropertyTable{{"Source", std::string("Starter Pack Package")}});
}

// Replaces the base version, so it has to close the popup itself after asking for the fresh
// catalogue.
void StarterPackIapPopup::OnValidated(int) {
    // The pack bought may be gone from the catalogue now.
    if (auto* store = IAPManager::Instance()) store->GetProductsAPI(std::nullopt);
    OnCloseButton();
}
