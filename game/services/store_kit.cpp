/*
 * Plays the part of a platform store on the device: it offers products, takes purchases and keeps
 * each one in a file until the game confirms it. Initialize leads to Answer, which builds the
 * products, tells the listener and delivers again what was left unconfirmed. InitiatePurchase
 * picks an outcome that ends in Pay or Fail, directly or after the purchase sheet. Pay writes the
 * record first and delivers it afterwards, and ConfirmPendingPurchase takes it out of the file.
 * The file, not memory, decides what is still owed to the player, so the save before each delivery
 * has to stay there.
 */
#include "game/services/store_kit.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/app.h"
#include "engine/core/device_clock.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/load_save_manager.h"
#include "game/services/service_timers.h"

namespace {

// Keys are given without their prefix: "currency" reads the setting "store.currency".
std::string Setting(std::string_view key, std::string_view fallback = "") {
    return engine::Settings::GetString(std::string("store.") + std::string(key), fallback);
}

std::string Base64(const unsigned char* data, size_t size) {
    // Every three bytes, or part of three, become four characters: 32 bytes give 4 * (34 / 3) =
    // 44. The encoder also writes a closing zero, which lands on the string's own terminator.
    std::string out(4 * ((size + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
}

// HMAC-SHA256 of the payload as Base64: 32 bytes, so 44 characters. A failed HMAC gives an empty
// signature.
std::string Sign(const std::string& payload, const std::string& key) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), digest, &length))
        return {};
    return Base64(digest, length);
}

// Purchase numbers that never repeat across runs; not the game's seeded randomness.
std::string NewTransactionId() {
    std::random_device source;
    // The longest text is 24 characters and its zero, so 40 is ample. Small numbers are padded, 7
    // becoming "0007", which keeps the length constant.
    char text[40];
    std::snprintf(text, sizeof text, "SIM.%04u-%04u-%04u-%05u", source() % 10000, source() % 10000,
                  source() % 10000, source() % 100000);
    return text;
}

// Looks for an id in a comma-separated list, ignoring spaces around the items. In "a, b" the first
// item ends at index 1, the next starts at 2 as " b" and is trimmed to "b". Empty items are
// skipped, so an empty id never matches.
bool Listed(const std::string& list, std::string_view id) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string item = list.substr(start, end - start);
        // For an item of spaces alone the search gives npos and the erase empties it; the next
        // line then computes npos + 1 = 0, which is still a valid position.
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        if (!item.empty() && item == id) return true;
        start = end + 1;
    }
    return false;
}

// What the platform's console lists for the packs the local backend sells: their titles and the
// store's own prices. Settings override them; other products get the default price.
struct ConsoleEntry {
    const char* id;
    const char* title;
    double price;
};
constexpr ConsoleEntry kConsole[] = {
    {"pellory.varnels.prod.storesmallball", "100 Rolls", 1.99},
    {"pellory.varnels.prod.storemediumball", "250 Rolls", 4.99},
    {"pellory.varnels.prod.storesmallegg", "600 Rolls", 9.99},
    {"pellory.varnels.prod.storemediumegg", "1300 Rolls", 19.99},
    {"pellory.varnels.prod.storelargeegg", "3500 Rolls", 49.99},
    {"pellory.varnels.prod.storemegaegg", "8000 Rolls", 99.99},
    {"pellory.varnels.prod.keepplayingsmall", "50 Rolls", 0.99},
    {"pellory.varnels.prod.keepplayingmedium", "150 Rolls", 2.99},
    {"pellory.varnels.prod.keepplayinglarge", "400 Rolls", 6.99},
    {"pellory.varnels.prod.outofrollsspecial", "300 Rolls Special Offer", 2.99},
    {"pellory.varnels.prod.starterpack", "Starter Pack", 1.99},
};

// The pointer leads into the constant table and stays valid throughout; null means the id has no
// entry and the caller must fall back.
const ConsoleEntry* ConsoleEntryOf(std::string_view id) {
    for (const auto& entry : kConsole)
        if (id == entry.id) return &entry;
    return nullptr;
}

// Two decimals at all times, so 5 reads "5.00".
std::string PriceText(double price) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", price);
    return text;
}

// Both anchors sit at the parent's middle, so position is an offset from the centre, not from a
// corner.
engine::GameObject* Box(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                        engine::Vector2 position) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>()->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    return go;
}

engine::Text* Label(engine::GameObject* parent, const std::string& text, float size) {
    auto* go = engine::GameObject::Create("Text", parent);
    go->AddComponent<engine::RectTransform>()->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The text covers its whole parent, so it has to let taps through to the button it labels.
    label->raycastTarget = false;
    return label;
}

}  // namespace

// ---------------------------------------------------------------- initialisation

void StoreKit::Initialize(StoreListener& listener, StoreConfiguration configuration) {
    std::string call = "Initialize";
    for (size_t i = 0; i < configuration.consumableProductIds.size(); ++i)
        call += (i ? "," : " ") + configuration.consumableProductIds[i];
    calls_.push_back(std::move(call));
    // A plain pointer that owns nothing: the listener must live as long as the kit can still call
    // it.
    listener_ = &listener;
    Later(0, [this, configuration = std::move(configuration)] { Answer(configuration); });
}

// Runs for every start, but only the first successful one builds products and delivers old
// purchases. An empty product list is refused even when the store is already up.
void StoreKit::Answer(StoreConfiguration configuration) {
    if (!listener_) return;
    if (!engine::Settings::GetBool("store.initialises", true)) {
        listener_->OnInitializeFailed(StoreInitializationFailure::PurchasingUnavailable);
        return;
    }
    if (configuration.consumableProductIds.empty()) {
        listener_->OnInitializeFailed(StoreInitializationFailure::NoProductsAvailable);
        return;
    }
    // A store that is up already answers a second start with what it has.
    const bool first = !initialized_;
    if (first) {
        products_.clear();
        // The lookup drops repeated ids: a, b, a gives two products.
        for (const auto& id : configuration.consumableProductIds)
            if (!WithID(id)) products_.push_back(MakeProduct(id));
        // Set before the listener hears of it, since InitiatePurchase refuses everything while
        // this is false.
        initialized_ = true;
    }
    // The kit itself fills both of the roles handed to the listener. It must be owned by a
    // shared_ptr, or shared_from_this throws.
    auto self = shared_from_this();
    listener_->OnInitialized(self, self);
    if (!first) return;
    // Every purchase never confirmed comes again, before anything new can be bought. A payment that
    // was still to come has gone through meanwhile.
    auto file = LoadFile();
    bool changed = false;
    for (auto& purchase : file.purchases)
        if (purchase.state != "paid") {
            purchase.state = "paid";
            changed = true;
        }
    // Must be saved before delivering: ConfirmPendingPurchase reads the file again and removes
    // only "paid" records, so one still marked "deferred" there would survive its confirmation.
    if (changed) SaveFile(file);
    // The loop walks its own loaded copy, so confirmations made during Deliver can rewrite the
    // file without disturbing it.
    for (const auto& purchase : file.purchases) Deliver(purchase);
}

// Works for ids outside the console table too, which Deliver needs for purchases whose product is
// no longer offered.
StoreProduct StoreKit::MakeProduct(const std::string& id) const {
    StoreProduct product;
    product.id = id;
    product.availableToPurchase = !Listed(Setting("unavailableProducts"), id);
    const auto* listed = ConsoleEntryOf(id);
    product.metadata.isoCurrencyCode = Setting("currency", "USD");
    // The price setting for the id wins, then the table, then "store.defaultPrice", then 0.99. An
    // unlisted id with no settings therefore shows "USD 0.99".
    product.metadata.localizedPrice = engine::Settings::GetFloat(
        "store.price." + id, listed ? listed->price : engine::Settings::GetFloat("store.defaultPrice", 0.99));
    product.metadata.localizedPriceString =
        product.metadata.isoCurrencyCode + " " + PriceText(product.metadata.localizedPrice);
    const auto dot = id.rfind('.');
    // Without a setting or table entry the title is what follows the last dot, so "a.b.gems" gives
    // "gems"; an id with no dot is used whole.
    product.metadata.localizedTitle =
        Setting("title." + id, listed ? listed->title : dot == std::string::npos ? id : id.substr(dot + 1));
    return product;
}

// The pointer leads into products_ and is good only until that vector changes; null means the
// product is not offered.
const StoreProduct* StoreKit::WithID(std::string_view productId) const {
    for (const auto& product : products_)
        if (product.id == productId) return &product;
    return nullptr;
}

// ---------------------------------------------------------------- purchases

StorePurchaseOutcome StoreKit::NextOutcome() {
    // Scripted outcomes go first and are used up one by one; after that the setting decides, and
    // an unknown value means the sheet.
    if (!scripted_.empty()) {
        auto outcome = scripted_.front();
        scripted_.pop_front();
        return outcome;
    }
    const std::string setting = Setting("purchase", "sheet");
    if (setting == "paid") return StorePurchaseOutcome::Paid;
    if (setting == "cancelled") return StorePurchaseOutcome::Cancelled;
    if (setting == "failed") return StorePurchaseOutcome::Failed;
    if (setting == "deferred") return StorePurchaseOutcome::Deferred;
    return StorePurchaseOutcome::Sheet;
}

// Takes only the id from the caller's product; availability, price and title come from the kit's
// own entry. Refusals are reported to the listener through Fail, so the caller gets no return
// value to check.
void StoreKit::InitiatePurchase(const StoreProduct& product, const std::string& accountId) {
    calls_.push_back("InitiatePurchase " + product.id);
    const std::string id = product.id;
    const auto* known = WithID(id);
    if (!initialized_) return Fail(id, StorePurchaseFailure::PurchasingUnavailable);
    if (!known || !known->availableToPurchase) return Fail(id, StorePurchaseFailure::ProductUnavailable);
    // One sheet at a time. This and the checks above come before NextOutcome, so a refused
    // purchase does not use up a scripted outcome.
    if (sheetPurchase_) return Fail(id, StorePurchaseFailure::ExistingPurchasePending);
    switch (NextOutcome()) {
        case StorePurchaseOutcome::Sheet:
            // Remembers what the sheet is for, since the player answers after this call has
            // returned. While it is set, further purchases are refused.
            sheetPurchase_ = std::make_pair(id, accountId);
            ShowSheet(*known);
            return;
        case StorePurchaseOutcome::Paid:
            return Pay(id, accountId, false);
        case StorePurchaseOutcome::Deferred:
            return Pay(id, accountId, true);
        case StorePurchaseOutcome::Cancelled:
            return Fail(id, StorePurchaseFailure::UserCancelled);
        case StorePurchaseOutcome::Failed:
            return Fail(id, StorePurchaseFailure::PaymentDeclined);
    }
}

void StoreKit::Pay(const std::string& productId, const std::string& accountId, bool deferred) {
    StoreKitPurchaseRecord purchase;
    purchase.transactionId = NewTransactionId();
    purchase.productId = productId;
    purchase.accountId = accountId;
    purchase.purchaseTime = engine::DeviceClock::NowUnixMilliseconds();
    const auto* product = WithID(productId);
    // Made after the id, product, account and time are filled in, because the signature covers
    // them. The state is left out, so a deferred purchase keeps its receipt once paid.
    purchase.receipt = MakeReceipt(purchase, product ? product->metadata.localizedTitle : productId,
                                   Setting("receiptKey", kDefaultReceiptKey));
    purchase.state = deferred ? "deferred" : "paid";
    // Kept before anyone hears of it: a purchase paid is never lost to a crash.
    auto file = LoadFile();
    file.purchases.push_back(purchase);
    SaveFile(file);
    if (!deferred) {
        // The record is captured by value, so this delivery does not depend on the file having
        // been written.
        Later(0, [this, purchase] { Deliver(purchase); });
        return;
    }
    // If the game ends before this runs, the record stays "deferred" in the file and the next
    // first start marks it paid and delivers it.
    Later(engine::Settings::GetFloat("store.deferSeconds", 10), [this, id = purchase.transactionId] {
        // Read afresh, as other purchases may have been added or confirmed during the wait. A
        // record that is gone or no longer "deferred" is not delivered from here.
        auto file = LoadFile();
        for (auto& kept : file.purchases)
            if (kept.transactionId == id && kept.state == "deferred") {
                kept.state = "paid";
                // Saved as paid before delivery, so that a confirmation made inside Deliver finds
                // a record it may remove.
                SaveFile(file);
                Deliver(kept);
                return;
            }
    });
}

void StoreKit::Deliver(const StoreKitPurchaseRecord& purchase) {
    // With no listener the record simply stays in the file for a later start.
    if (!listener_) return;
    StorePurchase delivered;
    const auto* known = WithID(purchase.productId);
    delivered.product = known ? *known : MakeProduct(purchase.productId);
    delivered.product.receipt = purchase.receipt;
    delivered.product.transactionID = purchase.transactionId;
    delivered.accountId = purchase.accountId;
    // The product's purchase delivered last is the one it tells of.
    for (auto& product : products_)
        if (product.id == purchase.productId) {
            product.receipt = purchase.receipt;
            product.transactionID = purchase.transactionId;
        }
    calls_.push_back("Deliver " + purchase.transactionId);
    // Complete confirms at once. With any other result the record stays, and unless the game calls
    // ConfirmPendingPurchase later, it is delivered again after the next start.
    if (listener_->ProcessPurchase(delivered) == PurchaseProcessingResult::Complete)
        ConfirmPendingPurchase(delivered.product);
}

// Goes by the transaction, not the product. If T1 and T2 of one product are both open, the kit's
// own product entry carries only the one delivered last, so each must be confirmed with the
// product it was delivered with. A repeated or unknown confirmation removes nothing and leaves the
// file unwritten.
void StoreKit::ConfirmPendingPurchase(const StoreProduct& product) {
    calls_.push_back("ConfirmPendingPurchase " + product.transactionID);
    auto file = LoadFile();
    const auto before = file.purchases.size();
    std::erase_if(file.purchases, [&](const StoreKitPurchaseRecord& p) {
        return p.transactionId == product.transactionID && p.state == "paid";
    });
    if (file.purchases.size() != before) SaveFile(file);
}

// Looks the product up when the timer fires, not when the failure happens. An unknown id gives the
// listener a blank product carrying just that id.
void StoreKit::Fail(const std::string& productId, StorePurchaseFailure reason) {
    Later(0, [this, productId, reason] {
        if (!listener_) return;
        const auto* known = WithID(productId);
        StoreProduct product = known ? *known : StoreProduct{};
        if (!known) product.id = productId;
        listener_->OnPurchaseFailed(product, reason);
    });
}

// Includes deferred purchases as well as paid ones awaiting confirmation.
std::vector<StoreKitPurchaseRecord> StoreKit::PendingPurchases() const {
    return LoadFile().purchases;
}

std::string StoreKit::MakeReceipt(const StoreKitPurchaseRecord& purchase, const std::string& title,
                                  const std::string& key) {
    const nlohmann::json payload = {{"orderId", purchase.transactionId},
                                    {"productId", purchase.productId},
                                    {"purchaseTime", purchase.purchaseTime},
                                    {"accountId", purchase.accountId},
                                    {"title", title}};
    // Turned into text once: the receipt embeds the very string that is signed. A checker must
    // verify that string as it stands, because writing the JSON out again could change its bytes.
    const std::string text = payload.dump();
    const nlohmann::json receipt = {{"store", "local"}, {"payload", text}, {"signature", Sign(text, key)}};
    return receipt.dump();
}

// The callbacks hold a plain this, so the kit's weak pointer goes with them as their owner;
// waiting work does not keep the kit alive.
void StoreKit::Later(double seconds, std::function<void()> work) {
    ServiceTimers::After(seconds, weak_from_this(), std::move(work));
}

// ---------------------------------------------------------------- the file

StoreKitPurchasesFile StoreKit::LoadFile() const {
    // Neither a missing manager nor a missing file is an error here: both read as no purchases, so
    // callers need no special case.
    auto* files = LoadSaveManager::Instance();
    if (!files) return {};
    return files->Load<StoreKitPurchasesFile>(kPurchasesFile).value_or(StoreKitPurchasesFile{});
}

void StoreKit::SaveFile(const StoreKitPurchasesFile& file) const {
    auto* files = LoadSaveManager::Instance();
    if (!files) {
        engine::Log::Warning("Store: no data directory, purchases are not kept");
        return;
    }
    files->Save(kPurchasesFile, file);
}

// ---------------------------------------------------------------- the purchase sheet

void StoreKit::ShowSheet(const StoreProduct& product) {
    auto* root = engine::GameObject::Create("PurchaseSheetCanvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 32000;  // the platform's sheet is over everything the game draws
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    // The sheet must outlast a scene change, or its purchase would stay open with no button left
    // to end it and block every later one.
    engine::DontDestroyOnLoad(root);

    auto* view = engine::GameObject::Create("PurchaseSheet", root);
    view->AddComponent<engine::RectTransform>()->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The shade takes every tap meant for the game below.
    view->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.7f});
    auto* panel = Box("Panel", view, {1000, 800}, {0, -500});
    panel->AddComponent<engine::Image>()->SetColor({0.95f, 0.95f, 0.95f, 1});
    Label(Box("Heading", panel, {900, 100}, {0, 300}), "Confirm your purchase", 52)->SetColor({0.1f, 0.1f, 0.1f, 1});
    Label(Box("Product", panel, {900, 100}, {0, 170}), product.metadata.localizedTitle, 44)
        ->SetColor({0.1f, 0.1f, 0.1f, 1});
    Label(Box("Price", panel, {900, 100}, {0, 50}), product.metadata.localizedPriceString, 44)
        ->SetColor({0.1f, 0.1f, 0.1f, 1});
    // The buttons hold the kit weakly: a sheet left on screen neither keeps the kit alive nor
    // calls one that is gone.
    std::weak_ptr<StoreKit> self = weak_from_this();
    auto addButton = [&](const std::string& name, engine::Vector2 position, bool confirm) {
        auto* go = Box(name, panel, {380, 120}, position);
        go->AddComponent<engine::Image>()->SetColor(confirm ? engine::Color{0.1f, 0.55f, 0.3f, 1}
                                                            : engine::Color{0.6f, 0.6f, 0.6f, 1});
        go->AddComponent<engine::Button>()->AddListener([self, confirm] {
            if (auto kit = self.lock()) confirm ? kit->ConfirmSheet() : kit->CancelSheet();
        });
        Label(go, name, 48);
    };
    addButton("Cancel", {-220, -250}, false);
    addButton("Confirm", {220, -250}, true);
    sheet_ = root;
}

void StoreKit::ConfirmSheet() { EndSheet(true); }
void StoreKit::CancelSheet() { EndSheet(false); }

// Closes the sheet and settles its purchase at most once: a second tap, or a call with no sheet
// open, finds sheetPurchase_ empty and neither pays nor fails anything.
void StoreKit::EndSheet(bool confirmed) {
    if (auto* sheet = sheet_.Get()) engine::Destroy(sheet);
    sheet_ = nullptr;
    if (!sheetPurchase_) return;
    // Copies both values out, since the reset below destroys the stored pair. The reset comes
    // before Pay or Fail so that the next purchase is not refused as pending.
    auto [productId, accountId] = *sheetPurchase_;
    sheetPurchase_.reset();
    calls_.push_back(confirmed ? "Sheet confirmed" : "Sheet cancelled");
    if (confirmed)
        Pay(productId, accountId, false);
    else
        Fail(productId, StorePurchaseFailure::UserCancelled);
}
