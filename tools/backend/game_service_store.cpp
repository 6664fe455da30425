// The in-app store of the stand-in server: the catalogue of roll packs and the validation of the
// platform store's receipts. A receipt the store issued (signed with its key) is credited once, by
// its order id; sent again it answers ALL_READY_PROCESSED and credits nothing.
#include "game_service.h"
#include "store_receipts.h"

namespace backend {

using nlohmann::json;

namespace {

// The id the client sees is this prefix plus a pack's name. FindPack strips it again, so an id
// with another prefix finds no pack and is credited nothing.
constexpr const char* kIdPrefix = "pellory.varnels.prod.";
constexpr std::int64_t kSpecialWindowSeconds = 6 * 3600;
constexpr std::int64_t kStarterPackSeconds = 3 * 86400;

// Decides in IapProducts whether a pack is listed and when its offer ends. StarterPack also makes
// ValidatePurchase record that the player has bought it.
enum class Offer { Always, RollingWindow, StarterPack };

// Crediting uses rolls alone; the prices are just passed to the client. Names must be unique,
// because FindPack stops at the first match.
struct Pack {
    const char* name;
    const char* view;
    int rolls;
    double finalPrice;
    double listPrice;
    const char* promotion;
    int weight;
    Offer offer;
};

const Pack kPacks[] = {
    {"storesmallball", "MAIN_STORE", 100, 1.99, 0, "", 1, Offer::Always},
    {"storemediumball", "MAIN_STORE", 250, 4.99, 0, "POPULAR", 2, Offer::Always},
    {"storesmallegg", "MAIN_STORE", 600, 9.99, 0, "", 3, Offer::Always},
    {"storemediumegg", "MAIN_STORE", 1300, 19.99, 0, "BEST_OFFER", 4, Offer::Always},
    {"storelargeegg", "MAIN_STORE", 3500, 49.99, 59.99, "", 5, Offer::Always},
    {"storemegaegg", "MAIN_STORE", 8000, 99.99, 129.99, "MEGA_OFFER", 6, Offer::Always},
    {"keepplayingsmall", "KEEP_PLAYING", 50, 0.99, 0, "", 1, Offer::Always},
    {"keepplayingmedium", "KEEP_PLAYING", 150, 2.99, 0, "POPULAR", 2, Offer::Always},
    {"keepplayinglarge", "KEEP_PLAYING", 400, 6.99, 0, "BEST_OFFER", 3, Offer::Always},
    {"outofrollsspecial", "OUT_OF_ROLLS", 300, 2.99, 5.99, "MEGA_OFFER", 1, Offer::RollingWindow},
    {"starterpack", "STARTER_PACK", 500, 1.99, 9.99, "BEST_OFFER", 1, Offer::StarterPack},
};

const Pack* FindPack(const std::string& productId)
{
    // With position 0, rfind can match only at the start, so this is a starts-with test: a bare
    // "starterpack" gives null.
    if (productId.rfind(kIdPrefix, 0) != 0) {
        return nullptr;
    }
    const std::string name = productId.substr(std::char_traits<char>::length(kIdPrefix));
    for (const auto& pack : kPacks) {
        if (name == pack.name) {
            return &pack;
        }
    }
    return nullptr;
}

// A missing key and a value of another type both give an empty string; without the type test a
// number under the key would make get throw.
std::string TextField(const json& body, const char* key)
{
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

json RewardEntry(const std::string& productId, int rolls, const char* code)
{
    return {{"productId", productId},
            {"quantity", 1},
            {"reward", {{"reason", "IAP_PURCHASE"}, {"currencyCode", "ROLLS"}, {"amount", rolls}}},
            {"code", code}};
}

} // namespace

// Rebuilds the list from the pack table on each call, in table order, so what a player sees
// depends on the requested view, the clock and the starter pack's state.
Reply GameService::IapProducts(const std::string& uid, const json& body)
{
    const std::string view = TextField(body, "gameView");
    std::lock_guard lock(mutex_);
    const auto now = Now();
    auto player = store_.LoadPlayer(uid);
    // ValidatePurchase saves this document under the player's uid when it credits a starter pack.
    const bool starterBought = docs_.Load("starterpack", uid).has_value();
    json products = json::array();
    for (const auto& pack : kPacks) {
        // A request without a gameView gets the packs of every view.
        if (!view.empty() && view != pack.view) {
            continue;
        }
        std::int64_t ends = 0;
        // The end moves on only when now crosses a six-hour mark. At now = 50000 the quotient is
        // 2, so ends = 4 * 21600 = 86400; it stays there until 64800, where it jumps to 108000.
        if (pack.offer == Offer::RollingWindow) {
            // Always between six and twelve hours left.
            ends = (now / kSpecialWindowSeconds + 2) * kSpecialWindowSeconds;
        } else if (pack.offer == Offer::StarterPack) {
            // Once per player, for three days from the account's second day.
            if (starterBought || !player) {
                continue;
            }
            // An account created at second 1000 is offered the pack from 87400 up to, but not
            // including, 346600.
            const std::int64_t opens = player->createdAt + GameRules::kDaySeconds;
            ends = opens + kStarterPackSeconds;
            if (now < opens || ends <= now) {
                continue;
            }
        }
        // The duration field carries the moment the offer ends, not a length; it is 0 for a pack
        // with no end.
        products.push_back({{"id", std::string(kIdPrefix) + pack.name},
                            {"status", "ACTIVE"},
                            {"listPrice", pack.listPrice},
                            {"finalPrice", pack.finalPrice},
                            {"rewardCurrency", "ROLLS"},
                            {"rewardAmount", pack.rolls},
                            {"promotion", pack.promotion},
                            {"weight", pack.weight},
                            {"duration", ends},
                            {"gameView", pack.view},
                            {"promoStickerHorizontalLayoutURL", ""},
                            {"promoStickerVerticalLayoutURL", ""},
                            {"imageURL", ""},
                            {"metadata", ""}});
    }
    return Reply{200, {{"code", 200}, {"iapProducts", std::move(products)}}};
}

// Tests the receipt itself before taking the lock, then decides under the lock between unknown
// product, already credited and new purchase.
Reply GameService::ValidatePurchase(const std::string& uid, const json& body)
{
    if (TextField(body, "marketplace") != "GOOGLE") {
        return ErrorReply(400, 400, "unknown marketplace");
    }
    const std::string productId = TextField(body, "productId");
    auto purchase = ReadStoreReceipt(TextField(body, "receipt"), settings_.storeKey);
    if (!purchase) {
        return ErrorReply(400, 400, "not a receipt of the store");
    }
    if (purchase->value("productId", std::string()) != productId) {
        return ErrorReply(400, 400, "the receipt is for another product");
    }
    const std::string account = purchase->value("accountId", std::string());
    // A receipt without an account passes here; the uid stored with the credited order then ties
    // it to one player.
    if (!account.empty() && account != uid) {
        return ErrorReply(403, 403, "the receipt belongs to another player");
    }
    const std::string orderId = (*purchase)["orderId"].get<std::string>();

    std::lock_guard lock(mutex_);
    const auto now = Now();
    const Pack* pack = FindPack(productId);
    json rewards = json::array();
    Transaction transaction(store_.Db());
    BalanceRow balance = FreshBalance(uid, now);
    // Nothing is saved for an unknown product, so the same receipt can still be credited once the
    // table has the pack.
    if (!pack) {
        rewards.push_back(RewardEntry(productId, 0, "IAP_PRODUCT_NOT_FOUND"));
    } else if (auto credited = docs_.Load("purchase", orderId)) {
        if (credited->value("uid", std::string()) != uid) {
            return ErrorReply(403, 403, "the receipt belongs to another player");
        }
        // Reports the rolls stored when the order was credited, which stay the same even if the
        // pack's size in the table changes later.
        rewards.push_back(RewardEntry(productId, credited->value("rolls", 0), "ALL_READY_PROCESSED"));
    } else {
        // The balance, the order's record and the starter mark are saved in one transaction: a
        // balance saved without the record would let the same receipt credit again.
        balance.rolls += pack->rolls;
        store_.SaveBalance(balance);
        docs_.Save("purchase", orderId, uid,
                   {{"uid", uid}, {"orderId", orderId}, {"productId", productId}, {"rolls", pack->rolls},
                    {"validatedAt", now}});
        if (pack->offer == Offer::StarterPack) {
            docs_.Save("starterpack", uid, uid, {{"orderId", orderId}, {"boughtAt", now}});
        }
        rewards.push_back(RewardEntry(productId, pack->rolls, "PROCESSED"));
    }
    transaction.Commit();
    // The outer code is 1000 for all three outcomes, so the caller has to read the code inside
    // rewards to tell them apart.
    return Reply{200,
                 {{"code", 1000},
                  {"uid", uid},
                  {"marketplace", "GOOGLE"},
                  {"rewards", std::move(rewards)},
                  {"balance", BalanceJson(balance)}}};
}

Reply GameService::AdminPurchases(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    json purchases = json::array();
    for (auto& purchase : docs_.List("purchase", uid)) {
        purchases.push_back(std::move(purchase));
    }
    return Reply{200, {{"code", 200}, {"purchases", std::move(purchases)}}};
}

} // namespace backend
