// Purchases: starting one at the platform store, validating every purchase the store delivers with
// the server (for the account that bought it), confirming it to the store once the server has
// answered for it, and the announcements of each outcome.
#include "game/store/iap_manager.h"

#include <openssl/evp.h>

#include <charconv>
#include <cmath>

#include "game/core/debug_logs.h"
#include "game/net/game_network_manager.h"
#include "game/net/requests/store_requests.h"
#include "game/player/player_manager.h"
#include "game/services/apps_flyer_plugin.h"
#include "game/services/plugins_manager.h"

namespace {

using Code = GlobalEnums::IapProductValidateCode;

// The receipt's own bytes (UTF-8 as the store wrote it), as standard Base64 with padding.
std::string ReceiptBase64(const std::string& receipt) {
    // Every started group of 3 bytes takes 4 characters, so 4 bytes give 4 * (6 / 3) = 8.
    // EVP_EncodeBlock also writes a terminating zero, which lands on the string's own terminator
    // and needs no extra room.
    std::string out(4 * ((receipt.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(receipt.data()),
                                        static_cast<int>(receipt.size()));
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
}

// to_chars gives the shortest text that reads back as the same double and ignores the locale, so
// 4.99 becomes "4.99" even where a comma is the decimal sign.
std::string DecimalText(double value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

// Codes with which the server refuses a purchase for good: asking again cannot change them.
bool IsRefusal(const std::optional<Code>& code) {
    // An empty optional equals neither code, so an entry whose code could not be read is not taken
    // for a refusal.
    return code == Code::IAP_PRODUCT_NOT_FOUND || code == Code::IAP_PRODUCT_INVALID_CURRENCY;
}

}  // namespace

void IAPManager::OnEnable() {
    // A duplicate component never subscribes, so the pending purchases are revisited by one
    // manager only.
    if (!IsInstance()) return;
    if (auto* player = PlayerManager::Instance()) {
        player->OnGetGameDataComplete.Add(this, &IAPManager::OnGameData);
        subscribedPlayer_ = player;
    }
}

void IAPManager::OnDisable() {
    if (auto* player = subscribedPlayer_.Get()) player->OnGetGameDataComplete.Remove(this, &IAPManager::OnGameData);
    subscribedPlayer_.Reset();
}

void IAPManager::OnDestroy() {
    kit_->ForgetListener();
}

// ------------------------------------------------------------------ buying

void IAPManager::BuyConsumable(const std::string& productId) {
    // Raised before any check, so listeners hear the start first even when an error event follows
    // at once.
    OnIapBuyStart.Raise();
    purchase_product_id = productId;
    if (!IsInitialized()) {
        OnIapBuyErrorNotInitialized.Raise();
        return;
    }
    const auto* product = m_StoreController->WithID(productId);
    if (!product || !product->availableToPurchase) {
        OnIapBuyError.Raise(productId);
        return;
    }
    // The store keeps the buyer with the purchase, so it is credited to them whoever plays later.
    auto* player = PlayerManager::Instance();
    // Without a player the purchase carries an empty account id, which Validate accepts for
    // whoever is signed in.
    m_StoreController->InitiatePurchase(*product, player ? player->GetPlayerId() : std::string());
}

void IAPManager::OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailure reason) {
    if (reason == StorePurchaseFailure::UserCancelled) {
        OnIapBuyCanceled.Raise();
        return;
    }
    DebugLogs::Log("IAP: purchase of " + product.id + " failed, reason " + std::to_string(static_cast<int>(reason)));
    OnIapBuyError.Raise(product.id);
}

// ------------------------------------------------------------------ delivered purchases

IAPManager::PendingPurchase* IAPManager::FindPending(const std::string& transactionId) {
    // The pointer returned points into pending_ and is valid only until that vector grows or loses
    // an entry. Code that runs later keeps the transaction id and searches again.
    for (auto& purchase : pending_)
        if (purchase.product.transactionID == transactionId) return &purchase;
    return nullptr;
}

PurchaseProcessingResult IAPManager::ProcessPurchase(const StorePurchase& purchase) {
    const auto& product = purchase.product;
    DebugLogs::Log("IAP: purchase delivered: " + product.id +
                   (product.id == purchase_product_id ? "" : " (not the purchase started last)"));
    auto* kept = FindPending(product.transactionID);
    // A transaction delivered again reuses its entry, so a request in flight or a scheduled retry
    // is not doubled, and the retries already used still count.
    if (!kept) {
        PendingPurchase fresh;
        fresh.product = product;
        fresh.accountId = purchase.accountId;
        pending_.push_back(std::move(fresh));
        kept = &pending_.back();
    }
    // A new delivery lets the player hear of a failure again and lifts the wait for the next
    // start.
    kept->announce = true;
    kept->waitsForNextStart = false;
    Validate(*kept);
    // Pending until the server's answer confirms it: a crash before then delivers it again.
    return PurchaseProcessingResult::Pending;
}

// Sends at most one request per purchase at a time. When it returns without sending, the entry
// stays in pending_, and ValidateWaiting tries it again after the next game data.
void IAPManager::Validate(PendingPurchase& purchase) {
    if (purchase.inFlight || purchase.retryScheduled) return;
    auto* player = PlayerManager::Instance();
    auto* network = GameNetworkManager::Instance();
    if (!player || !network) return;
    const std::string current = player->GetPlayerId();
    // A purchase made by player A is held back while B is signed in; one without an account id
    // goes to the current player.
    if (current.empty() || (!purchase.accountId.empty() && purchase.accountId != current)) {
        DebugLogs::Log("IAP: purchase of " + purchase.product.id + " waits for the account that bought it");
        return;
    }
    purchase.inFlight = true;
    // The reply handlers compare sentFor with the player signed in by then, and ValidateWaiting
    // compares sentEpoch to spot requests that will not be answered.
    purchase.sentFor = current;
    purchase.sentEpoch = player->AccountEpoch();
    const std::string transactionId = purchase.product.transactionID;
    // The callbacks carry the transaction id, not the entry's address, because pending_ may
    // reallocate or drop the entry before the answer arrives.
    engine::Ref<IAPManager> self = this;
    network->IapValidatePurchase(
        [self, transactionId](const std::shared_ptr<NetworkRequest>& request) {
            if (auto* manager = self.Get()) manager->OnValidateReply(transactionId, request);
        },
        [self, transactionId](const std::shared_ptr<NetworkRequest>& request) {
            if (auto* manager = self.Get()) manager->OnValidateError(transactionId, request);
        },
        purchase.product.id, ReceiptBase64(purchase.product.receipt));
}

void IAPManager::ValidateWaiting() {
    auto* player = PlayerManager::Instance();
    const uint64_t epoch = player ? player->AccountEpoch() : 0;
    // Ids are collected first and each is looked up again, so a change to pending_ during Validate
    // cannot break the iteration.
    std::vector<std::string> ids;
    for (auto& purchase : pending_) {
        // A request of an account the device has since forgotten is never answered.
        if (purchase.inFlight && purchase.sentEpoch != epoch) purchase.inFlight = false;
        if (!purchase.waitsForNextStart) ids.push_back(purchase.product.transactionID);
    }
    for (const auto& id : ids)
        if (auto* purchase = FindPending(id)) Validate(*purchase);
}

void IAPManager::OnGameData() {
    ValidateWaiting();
}

// Takes over the balance, then walks the reward entries: each one credited now or earlier is
// confirmed to the store and dropped from pending_. At least one such entry makes the whole answer
// a success; otherwise it goes to ValidationFailed.
void IAPManager::OnValidateReply(const std::string& transactionId, const std::shared_ptr<NetworkRequest>& request) {
    auto* player = PlayerManager::Instance();
    auto* purchase = FindPending(transactionId);
    if (!purchase) {
        DebugLogs::Log("IAP: a validation answer for a purchase no longer pending");
        return;
    }
    // Cleared before the account check, so an answer ignored there leaves the purchase free to be
    // sent again by ValidateWaiting.
    purchase->inFlight = false;
    // The answer of an account no longer signed in waits until it is again.
    if (!player || player->GetPlayerId() != purchase->sentFor) return;
    // A copy, because the erase in the loop below can destroy the entry that purchase points to.
    const StoreProduct validated = purchase->product;

    auto* call = dynamic_cast<IapValidatePurchaseRequest*>(request.get());
    std::optional<IapValidatePurchaseRequest::ResponseHelper> reply;
    // An empty or unreadable body leaves no reply and so no rewards, which counts as a failure to
    // retry, not a refusal.
    if (call && !call->GetResponsePayload().empty()) reply = call->ReadResponse<IapValidatePurchaseRequest::ResponseHelper>();
    if (reply) player->UpdatePlayerInventoryData(reply->balance);
    purchaseRewards = reply ? reply->rewards : std::vector<IapRewardProductData>{};

    int rolls = 0;
    bool answered = false;
    // An answer without entries is no refusal. With entries, a single code other than the two
    // refusals clears the flag, so a product not found beside an unreadable code is still retried.
    bool refused = !purchaseRewards.empty();
    if (IsInitialized()) {
        for (const auto& entry : purchaseRewards) {
            const auto code = entry.GetCode();
            const bool processed = code == Code::PROCESSED;
            if (!IsRefusal(code)) refused = false;
            // An earlier credit also settles the purchase but adds no rolls: 50 rolls processed
            // now beside 30 already processed announce 50.
            if (!processed && code != Code::ALL_READY_PROCESSED) continue;
            answered = true;
            if (processed) rolls += PlayerManager::GetRewardAmount(entry.reward, GlobalEnums::CurrencyType::ROLLS);
            if (!entry.productId || entry.productId->empty()) continue;
            // The purchase this answer is for, or the pending purchase the store holds for another product.
            StoreProduct confirmed;
            if (*entry.productId == validated.id) {
                confirmed = validated;
            } else if (const auto* known = m_StoreController->WithID(*entry.productId)) {
                confirmed = *known;
            } else {
                continue;
            }
            m_StoreController->ConfirmPendingPurchase(confirmed);
            // Matched by transaction, not product, so another pending purchase of the same product
            // stays. From here on, purchase may dangle.
            std::erase_if(pending_, [&](const PendingPurchase& p) {
                return p.product.transactionID == confirmed.transactionID;
            });
            // The server credited it just now; an earlier credit was reported then.
            if (processed) ReportPurchase(confirmed, *entry.productId);
        }
    }
    if (!answered) {
        // Nothing was credited or found credited: the purchase stays pending.
        ValidationFailed(transactionId, refused);
        return;
    }
    OnIapValidatePurchaseSuccess.Raise(rolls);
}

void IAPManager::OnValidateError(const std::string& transactionId, const std::shared_ptr<NetworkRequest>& request) {
    auto* purchase = FindPending(transactionId);
    if (!purchase) return;
    // As with a reply, the flag is cleared even when another account is signed in; that purchase
    // then waits without a retry or an announcement.
    purchase->inFlight = false;
    auto* player = PlayerManager::Instance();
    if (!player || player->GetPlayerId() != purchase->sentFor) return;
    const auto status = request ? request->GetResponseCode() : 0;
    // A 404 is a refusal, while 401, 503 or a missing request (status 0) may pass and is retried.
    ValidationFailed(transactionId, status >= 400 && status < 500 && status != 401);
}

// Either schedules a retry or parks the purchase, which stays in pending_ both ways. The player
// hears only the first failure after a delivery, since announce is cleared here and set again by
// ProcessPurchase; silent retries follow.
void IAPManager::ValidationFailed(const std::string& transactionId, bool refused) {
    bool announce = true;
    if (auto* purchase = FindPending(transactionId)) {
        announce = purchase->announce;
        purchase->announce = false;
        if (!refused && purchase->retries < kMaxRetries) {
            // With retries at 0, 1, 2 and 3 the waits are 5, 15, 45 and 135 seconds. A fifth
            // failure finds retries at 4 and parks the purchase.
            const double wait = kFirstRetrySeconds * std::pow(3.0, purchase->retries);
            ++purchase->retries;
            // While set, Validate returns at once, so new game data or another delivery cannot
            // send ahead of the timer.
            purchase->retryScheduled = true;
            DebugLogs::Log("IAP: validation of " + purchase->product.id + " failed, tried again in " +
                           std::to_string(static_cast<int>(wait)) + " s");
            StartCoroutine(RetryAfter(wait, transactionId));
        } else {
            purchase->waitsForNextStart = true;
            DebugLogs::Log("IAP: validation of " + purchase->product.id + " failed, pending until the next start");
        }
    }
    if (announce) OnIapValidatePurchaseFailed.Raise();
}

// The id is taken by value because the coroutine resumes after the caller's string may be gone.
// The purchase may have been confirmed during the wait, in which case nothing is sent.
engine::Coroutine IAPManager::RetryAfter(double seconds, std::string transactionId) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (auto* purchase = FindPending(transactionId)) {
        // Must come before Validate, which would otherwise return without sending.
        purchase->retryScheduled = false;
        Validate(*purchase);
    }
}

// Runs only for entries the server processed just now, so revenue is not counted again when a
// purchase is found already credited. Without the plugin the report is dropped, and the purchase
// itself is unaffected.
void IAPManager::ReportPurchase(const StoreProduct& product, const std::string& productId) {
    auto* plugins = PluginsManager::Instance();
    auto* attribution =
        plugins ? plugins->GetPluginAs<AppsFlyerPlugin>(PluginsManager::PluginType::AppsFlyer) : nullptr;
    if (!attribution) return;
    attribution->SendEvent("af_purchase", {{"af_currency", product.metadata.isoCurrencyCode},
                                           {"af_revenue", DecimalText(product.metadata.localizedPrice)},
                                           {"af_order_id", product.transactionID},
                                           {"af_content_id", productId}});
}
