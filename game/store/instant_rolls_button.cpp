/*
 * Turns a catalogue entry into a product button that can be seen and clicked, and blocks the
 * button while a purchase runs. FillSlots instantiates the template into the slots and hands each
 * new button its product through SetConfig, which keeps a copy and draws it with CreateButton. A
 * click works from that same copy: it asks IAPManager for the purchase, then reports the click to
 * analytics. Enabling and disabling the button hook and unhook its lock on the manager's purchase
 * events, so a purchase begun from another button locks this one too.
 */
#include "game/store/instant_rolls_button.h"

#include <map>

#include "engine/core/app.h"

#include "engine/math/color_utility.h"
#include "game/core/string_constants.h"
#include "game/core/texture_cache_manager.h"
#include "game/player/player_manager.h"
#include "game/services/remote_config.h"
#include "game/store/iap_manager.h"
#include "game/store/store_view_texts.h"

namespace {

using StoreOfferType = GlobalEnums::StoreOfferType;

// The transparent std::less<> lets Lookup search with a string_view without building a string
// first.
const std::map<std::string, std::string, std::less<>>& IapMap() {
    static const std::map<std::string, std::string, std::less<>> labels = {
        {"pellory.varnels.prod.keepplayingsmall", "Small"},
        {"pellory.varnels.prod.keepplayingmedium", "Medium"},
        {"pellory.varnels.prod.keepplayinglarge", "Large"},
        {"pellory.varnels.prod.storesmallball", "Small Ball Rolls"},
        {"pellory.varnels.prod.storemediumball", "Medium Ball Rolls"},
        {"pellory.varnels.prod.storesmallegg", "Small Egg Rolls"},
        {"pellory.varnels.prod.storemediumegg", "Medium Egg Rolls"},
        {"pellory.varnels.prod.storelargeegg", "Large Egg Rolls"},
        {"pellory.varnels.prod.storemegaegg", "Mega Egg Rolls"},
    };
    return labels;
}

// OnButtonClick compares against the "Keep Playing" label to decide whether to add the layout, so
// a change to that text must be made in both places.
const std::map<std::string, std::string, std::less<>>& ViewMap() {
    static const std::map<std::string, std::string, std::less<>> labels = {
        {"MAIN_STORE", "More Rolls"},
        {"OUT_OF_ROLLS", "Out Of Rolls Popup"},
        {"KEEP_PLAYING", "Keep Playing"},
    };
    return labels;
}

std::string Lookup(const std::map<std::string, std::string, std::less<>>& table, std::string_view key) {
    auto it = table.find(key);
    return it == table.end() ? std::string() : it->second;
}

// Text that does not parse as a colour gives white.
engine::Color Html(std::string_view text) {
    return engine::ColorUtility::TryParseHtmlString(text).value_or(engine::Color::White());
}

void SetAlpha(engine::Image* image, float alpha) {
    if (!image) return;
    auto color = image->color();
    color.a = alpha;
    image->SetColor(color);
}

// Hidden until its picture has come (or failed to: then it shows what it had).
void LoadPicture(engine::Image* image, const std::string& address) {
    // The early return comes before the alpha is cleared, so an empty address leaves the image
    // visible with the picture it already has.
    auto* textures = TextureCacheManager::Instance();
    if (!image || address.empty() || !textures) return;
    SetAlpha(image, 0);
    textures->SetTextureForSprite(image, address, [](engine::Image* target) { SetAlpha(target, 1); });
}

void SetShown(engine::Component* component, bool shown) {
    if (component) component->gameObject()->SetActive(shown);
}

}  // namespace

// The match is exact and case-sensitive. "NONE" falls through to the empty string, which
// CreateButton then writes over the badge's promo text.
std::string InstantRollsButton::GetOfferType(std::string_view promotion) {
    if (promotion == "POPULAR") return "Popular";
    if (promotion == "BEST_OFFER") return "Best Offer";
    if (promotion == "MEGA_OFFER") return "Mega Offer";
    return {};
}

// The order of the tests matters, because an id can contain two of the words. One ending in
// "keepplayinglarge" stops at the first test and gets #339FD9, while "storelargeegg" reaches the
// second and gets #BE49A7.
engine::Color InstantRollsButton::GetOfferColor(std::string_view productId) {
    if (productId.find("keepplaying") != std::string_view::npos) return Html("#339FD9");
    if (productId.find("large") != std::string_view::npos) return Html("#BE49A7");
    if (productId.find("mega") != std::string_view::npos) return Html("#8249DF");
    return Html("#339FD9");
}

std::string InstantRollsButton::ProductLabel(std::string_view productId) { return Lookup(IapMap(), productId); }
std::string InstantRollsButton::ViewLabel(std::string_view gameView) { return Lookup(ViewMap(), gameView); }

void InstantRollsButton::SetConfig(const IapProductData& product) {
    configData = product;
    CreateButton();
}

void InstantRollsButton::CreateButton() {
    if (!configData) return;
    const auto& product = *configData;
    LoadPicture(iconImage.Get(), product.imageURL.value_or(""));
    const std::string promotion = product.promotion.value_or("");
    if (auto* promo = promoImage.Get()) {
        // "NONE" is a promotion name like the others here: the sticker shows.
        promo->gameObject()->SetActive(!promotion.empty());
        if (!promotion.empty()) {
            const auto& url = layoutType == GlobalEnums::LayoutType::Vertical ? product.promoStickerVerticalLayoutURL
                                                                              : product.promoStickerHorizontalLayoutURL;
            LoadPicture(promo, url.value_or(""));
        }
    }
    // A sticker alone does not make an offer: with promotion "NONE" and list price 0 the sticker
    // object is on, yet the plain frame and the Price badge are used. "NONE" with a list price of
    // 9.99 is an offer, and so is "POPULAR" without one.
    const bool offer = (!promotion.empty() && promotion != "NONE") || product.listPrice > 0;
    SetShown(offerFrameImage.Get(), offer);
    SetShown(offerNoFrameImage.Get(), !offer);
    // An amount of 0 leaves the text as it was, so nothing is shown as "0".
    if (product.rewardAmount != 0)
        if (auto* content = contentText.Get()) content->SetText(std::to_string(product.rewardAmount));

    for (auto& badge : badgeElements)
        if (auto* holder = badge.badgeHolder.Get()) holder->SetActive(false);
    // The first badge of the wanted type wins. All holders were switched off above, so a button
    // without such a badge ends up showing no price badge.
    const auto wanted = offer ? StoreOfferType::SpecialDeal : StoreOfferType::Price;
    BadgeElement* badge = nullptr;
    for (auto& candidate : badgeElements)
        if (candidate.type == wanted) {
            badge = &candidate;
            break;
        }
    if (!badge) return;
    if (auto* price = badge->priceText.Get()) price->SetText(StoreViewTexts::Price(product.finalPrice));
    // An offer made by its promotion alone has no list price, so the crossed-out text is hidden
    // rather than filled.
    if (auto* old = badge->oldPriceText.Get()) {
        old->gameObject()->SetActive(product.listPrice > 0);
        if (product.listPrice > 0) old->SetText(StoreViewTexts::OldPrice(product.listPrice));
    }
    if (auto* label = badge->promoText.Get()) label->SetText(GetOfferType(promotion));
    if (auto* background = badge->backgroundColor.Get()) background->SetColor(GetOfferColor(product.id.value_or("")));
    if (auto* holder = badge->badgeHolder.Get()) holder->SetActive(true);
}

// The event counts clicks, not sales: it is sent without waiting for the purchase's outcome. A
// product id missing from the label table is still bought, but reported with an empty label.
void InstantRollsButton::OnButtonClick() {
    if (!configData || !configData->id) return;
    const std::string productId = *configData->id;
    if (auto* store = IAPManager::Instance()) store->BuyConsumable(productId);
    std::string source = ViewLabel(configData->gameView.value_or(""));
    if (source == "Keep Playing")
        source += RemoteConfig::GetString(StringConstants::RemoteConfigKeepPlayingPopupLayout) == "Vertical"
                      ? " Vertical"
                      : " Horizontal";
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Clicked IAP Product", PropertyTable{{"Product", ProductLabel(productId)}, {"Source", source}});
}

void InstantRollsButton::OnEnable() { lock_.Subscribe(button.Get()); }

void InstantRollsButton::OnDisable() { lock_.Unsubscribe(); }

void InstantRollsButton::FillSlots(const engine::ObjectTemplate& view,
                                   const std::vector<engine::Ref<engine::GameObject>>& slots,
                                   const std::vector<IapProductData>& products,
                                   std::vector<engine::Ref<InstantRollsButton>>& buttons) {
    // The old buttons go even when nothing can replace them, so a call with an empty template
    // serves to clear the slots.
    for (auto& ref : buttons)
        if (auto* old = ref.Get()) engine::DestroyImmediate(old->gameObject());
    buttons.clear();
    // Product and slot share one index. With three products and two slots, products 0 and 1 are
    // placed; a null slot 0 drops product 0 instead of moving it to slot 1. The buttons list then
    // has fewer entries than slots, so its indexes need not match theirs.
    for (size_t i = 0; i < products.size() && i < slots.size(); ++i) {
        auto* slot = slots[i].Get();
        if (!slot || !view) continue;
        auto* object = engine::Instantiate(view, slot);
        auto* made = object ? object->GetComponent<InstantRollsButton>() : nullptr;
        if (!made) continue;
        made->SetConfig(products[i]);
        buttons.emplace_back(made);
    }
}

// ------------------------------------------------------------------ the purchase lock

template <class Event, class Handler>
void PurchaseLock::Hook(Event& event, Handler handler) {
    // The closure holds the event by reference, so it may run only while the event's owner is
    // alive. Unsubscribe checks that through store_.
    const auto token = event.Add(std::move(handler));
    unhook_.push_back([&event, token] { event.Remove(token); });
}

// The handlers keep a bare pointer to this lock, so Unsubscribe must run before the lock is
// destroyed or moved. It must also come before another Subscribe, which would otherwise add a
// second set of handlers beside the first.
void PurchaseLock::Subscribe(engine::Button* button, std::function<bool()> available) {
    button_ = button;
    available_ = std::move(available);
    // Done before the store is looked up, so the button reflects `available` even when there is no
    // manager to hook to.
    Set(false);
    auto* store = IAPManager::Instance();
    if (!store) return;
    store_ = store;
    Hook(store->OnIapBuyStart, [this] { Set(true); });
    Hook(store->OnIapBuyError, [this](const std::string&) { Set(false); });
    Hook(store->OnIapBuyErrorNotInitialized, [this] { Set(false); });
    Hook(store->OnIapBuyCanceled, [this] { Set(false); });
    Hook(store->OnIapValidatePurchaseSuccess, [this](int) { Set(false); });
    Hook(store->OnIapValidatePurchaseFailed, [this] { Set(false); });
}

// The button keeps its current state here. A lock still set at this point is lifted by the next
// Subscribe, which starts from Set(false).
void PurchaseLock::Unsubscribe() {
    // The events go with the manager.
    if (store_.Get())
        for (auto& unhook : unhook_) unhook();
    unhook_.clear();
    store_.Reset();
}

// `available` is asked again at each unlock, not remembered, so its answer may differ after a
// purchase. Between purchase events nothing here re-evaluates it.
void PurchaseLock::Set(bool locked) {
    if (auto* b = button_.Get()) b->interactable = !locked && (!available_ || available_());
}
