#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/data/record.h"
#include "game/services/call_tail.h"

// What the game needs of the platform's in-app purchase store: initialisation with the consumable
// products to sell and a listener, a product collection searchable by id, purchases, the
// confirmation of a delivered purchase, and the listener's four reports.

// The store's own facts about a product (its price is the store's, in the player's currency).
struct StoreProductMetadata {
    std::string isoCurrencyCode;
    double localizedPrice = 0;
    std::string localizedPriceString;
    std::string localizedTitle;
};

// One product as the store knows it. The receipt and transaction id are those of the product's
// purchase delivered last; empty while none was.
struct StoreProduct {
    std::string id;
    bool availableToPurchase = false;
    StoreProductMetadata metadata;
    std::string receipt;
    std::string transactionID;
};

// A paid purchase handed to the listener: the product with the purchase's receipt and
// transaction id, and the account the game named when it started the purchase.
struct StorePurchase {
    StoreProduct product;
    std::string accountId;
};

enum class StoreInitializationFailure { PurchasingUnavailable = 0, NoProductsAvailable = 1 };
enum class StorePurchaseFailure {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    UserCancelled = 3,
    PaymentDeclined = 4,
    Unknown = 5,
};
// Pending: the game has not finished with the purchase; the store keeps it until it is confirmed
// and delivers it again at each initialisation until then.
enum class PurchaseProcessingResult { Complete = 0, Pending = 1 };

struct StoreConfiguration {
    std::vector<std::string> consumableProductIds;
};

class StoreController {
public:
    virtual ~StoreController() = default;
    virtual const std::vector<StoreProduct>& AllProducts() const = 0;
    // None when the store does not know the id.
    virtual const StoreProduct* WithID(std::string_view productId) const = 0;
    // accountId travels with the purchase and comes back with its delivery.
    virtual void InitiatePurchase(const StoreProduct& product, const std::string& accountId) = 0;
    // Ends the purchase of the product's transaction id: it is not delivered again.
    virtual void ConfirmPendingPurchase(const StoreProduct& product) = 0;
};

// The platform's optional extensions; the game uses none, the store hands them over anyway.
class StoreExtensionProvider {
public:
    virtual ~StoreExtensionProvider() = default;
};

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitializeFailed(StoreInitializationFailure reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const StorePurchase& purchase) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailure reason) = 0;
    virtual void OnInitialized(std::shared_ptr<StoreController> controller,
                               std::shared_ptr<StoreExtensionProvider> extensions) = 0;
};

// One purchase the store holds until the game confirms it, as kept in the data directory.
struct StoreKitPurchaseRecord {
    std::string transactionId;
    std::string productId;
    std::string receipt;
    std::string accountId;
    std::string state;  // "paid", or "deferred" while the payment is still to come
    int64_t purchaseTime = 0;  // milliseconds since 1970
    ENGINE_RECORD(StoreKitPurchaseRecord, transactionId, productId, receipt, accountId, state, purchaseTime)
};
struct StoreKitPurchasesFile {
    std::vector<StoreKitPurchaseRecord> purchases;
    ENGINE_RECORD(StoreKitPurchasesFile, purchases)
};

enum class StorePurchaseOutcome {
    Sheet,      // the purchase sheet asks the player: Confirm pays, Cancel cancels
    Paid,       // paid without asking
    Cancelled,  // the player cancelled
    Failed,     // the payment was declined
    Deferred,   // the payment comes later: the purchase is delivered once it has
};

// Stand-in for the platform's purchase store. Nothing leaves the machine: a purchase is "paid" on
// the purchase sheet (a view of its own over the game, Confirm / Cancel) or as scripted, and its
// receipt is signed with the store's key, which the local backend checks. Paid purchases are kept
// in the data directory until they are confirmed and are delivered again at each initialisation.
// Every report arrives on a later frame. Outcomes: queued by a test with Script, else from the
// settings under "store.":
//   "store.initialises"          the store starts (default true); off, it reports a failure
//   "store.purchase"             "sheet" (default), "paid", "cancelled", "failed" or "deferred"
//   "store.deferSeconds"         how long a deferred payment takes (default 10)
//   "store.unavailableProducts"  ids the store will not sell, separated by commas
//   "store.currency"             the store's currency code (default "USD")
//   "store.price.<id>", "store.defaultPrice"   the store's price of a product (the local backend's
//                                packs have theirs; others 0.99)
//   "store.title.<id>"           the product's title on the sheet
//   "store.receiptKey"           the key receipts are signed with (a secret; the local backend's default)
class StoreKit : public StoreController,
                 public StoreExtensionProvider,
                 public std::enable_shared_from_this<StoreKit> {
public:
    static constexpr const char* kPurchasesFile = "store_purchases.dat";
    static constexpr const char* kDefaultReceiptKey = "VARNELSSTORELOCAL2026";

    // Starts the store; the listener hears of it on a later frame. The listener must outlive the
    // kit or be forgotten first.
    void Initialize(StoreListener& listener, StoreConfiguration configuration);
    void ForgetListener() { listener_ = nullptr; }
    bool Initialized() const { return initialized_; }

    const std::vector<StoreProduct>& AllProducts() const override { return products_; }
    const StoreProduct* WithID(std::string_view productId) const override;
    void InitiatePurchase(const StoreProduct& product, const std::string& accountId) override;
    void ConfirmPendingPurchase(const StoreProduct& product) override;

    // The outcome of the next purchase, over the settings' one.
    void Script(StorePurchaseOutcome outcome) { scripted_.push_back(outcome); }
    // The purchase sheet: shown while a purchase waits for the player.
    bool SheetShown() const { return sheet_.Get() != nullptr; }
    void ConfirmSheet();
    void CancelSheet();

    // Purchases kept until they are confirmed, as in the data directory.
    std::vector<StoreKitPurchaseRecord> PendingPurchases() const;
    // What the store was asked, in order (ids and transaction ids, never receipts).
    const CallTail<std::string>& Calls() const { return calls_; }

    // A receipt as this store writes it, signed with the key; public so tests can forge or
    // check one.
    static std::string MakeReceipt(const StoreKitPurchaseRecord& purchase, const std::string& title,
                                   const std::string& key);

private:
    void Later(double seconds, std::function<void()> work);
    void Answer(StoreConfiguration configuration);
    StorePurchaseOutcome NextOutcome();
    StoreProduct MakeProduct(const std::string& id) const;
    // Takes the purchase as paid: kept in the file first, then delivered.
    void Pay(const std::string& productId, const std::string& accountId, bool deferred);
    void Deliver(const StoreKitPurchaseRecord& purchase);
    void Fail(const std::string& productId, StorePurchaseFailure reason);
    void EndSheet(bool confirmed);
    void ShowSheet(const StoreProduct& product);

    StoreKitPurchasesFile LoadFile() const;
    void SaveFile(const StoreKitPurchasesFile& file) const;

    StoreListener* listener_ = nullptr;
    bool initialized_ = false;
    std::vector<StoreProduct> products_;
    std::deque<StorePurchaseOutcome> scripted_;
    CallTail<std::string> calls_;
    // The purchase the sheet asks about.
    std::optional<std::pair<std::string, std::string>> sheetPurchase_;  // product id, account id
    engine::Ref<engine::GameObject> sheet_;
};
