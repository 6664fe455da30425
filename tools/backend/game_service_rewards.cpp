// The rewards catalogue, gift-card and PayPal orders, the membership card and the cash-out of the
// stand-in server.
//
// Gift cards cost tokens and need a complete, unexpired membership card. An order is placed as
// Sending and delivered (Unclaimed, with its credentials) when the history is next read, or, with
// manual delivery, when the development call moves it on; the player claims it (Claimed). A Failed
// order (set by a test) can be refunded (Refunded, tokens back). PayPal orders are created
// REQUESTED by cash prizes and cash-outs and paid out (REDEEMED) the same way; the player claims
// them (CLAIMED). A FAILED one (set by a test) can be retried (REQUESTED again).
#include "game_service.h"
#include "json_fields.h"

#include <algorithm>

namespace backend {

using nlohmann::json;

namespace {

// One card of the catalogue. prizeAmount is what RedeemReward takes from the player, and
// priceAmount is only reported as the card's value. The table below charges 100 tokens per dollar,
// so the $25 card costs 2500.
struct GiftCard {
    const char* rewardId;
    const char* productId;
    const char* name;
    double priceAmount; // dollars
    int prizeAmount;    // tokens
};

// Not in price order: the client sorts the catalogue.
constexpr GiftCard kGiftCards[] = {
    {"gc-books-10", "BOOKS10", "Book Store $10", 10, 1000},
    {"gc-games-25", "GAMES25", "Game Store $25", 25, 2500},
    {"gc-coffee-5", "COFFEE5", "Coffee Card $5", 5, 500},
};

// Gift orders store these numbers, whereas PayPal orders store status names. The player's path is
// 0 to 1 to 2, or 6 to 5 for a refund; AdminSetOrder may set any number from 0 to 6.
constexpr int kOrderSending = 0;
constexpr int kOrderUnclaimed = 1;
constexpr int kOrderClaimed = 2;
constexpr int kOrderRefunded = 5;
constexpr int kOrderFailed = 6;
constexpr int kCardRevealed = 2;
// AdminSetCard accepts the piece numbers 1 to 6 and drops repeats, so six entries mean one of each
// piece.
constexpr std::size_t kCardPieces = 6;
// 23 hours: 23 * 60 * 60 = 82800 seconds.
constexpr std::int64_t kCardValiditySeconds = 82800;
// A redemption of the same card to the same address this soon after the last is its re-send.
constexpr std::int64_t kRedeemResendSeconds = 30;
// Shares of the ATM cash, each equally likely; the multipliers below are drawn the same way.
constexpr int kCashoutPercents[] = {10, 20, 25, 50};
constexpr int kCashoutMultipliers[] = {1, 2, 3};
// A collect this soon after the last, with the ATM already emptied, is that collect's re-send.
constexpr std::int64_t kCollectResendSeconds = 120;
constexpr int kCashoutTokens = 25000;
constexpr int kCashoutRolls = 25;
constexpr std::size_t kWinnersShown = 20;

// The pointer leads into the constant table, so it stays valid and must not be freed. An unknown
// id gives nullptr, which the caller has to check.
const GiftCard* FindGiftCard(const std::string& rewardId)
{
    for (const auto& card : kGiftCards) {
        if (rewardId == card.rewardId) {
            return &card;
        }
    }
    return nullptr;
}

json CatalogItem(const GiftCard& card)
{
    return {{"rewardId", card.rewardId},
            {"productId", card.productId},
            {"rewardName", card.name},
            {"priceAmount", card.priceAmount},
            {"prizeAmount", card.prizeAmount},
            {"rewardLocation", json::array({"US"})},
            {"rewardImage", ""},
            {"rewardImageUrl", ""},
            {"brandDisclaimer", "<b>" + std::string(card.name) + "</b> is a gift card of the local stand-in."},
            {"termsAndConditions", "No cash value."},
            {"enabled", true},
            {"createdAt", "2026-01-01T00:00:00Z"}};
}

// An order as the redeem and refund answers carry it: the credentials travel in the claim and the history.
json WithoutCredentials(json order)
{
    // The order is taken by value, so only the copy loses its credentials and the stored order
    // keeps them. The field is emptied rather than removed, so the answer keeps its shape.
    order["credentials"] = json::object();
    return order;
}

// A gift card reaches the player: its number, PIN and where to spend it.
void DeliverGiftOrder(json& order, const std::string& cardNumber, int pin)
{
    // Changes the order in memory only; the caller has to save it. The order must already hold its
    // externalRefId, because the redemption address is built from it.
    order["status"] = kOrderUnclaimed;
    order["credentials"] = {{"Card number", cardNumber},
                            {"PIN", std::to_string(pin)},
                            {"Redemption URL", "https://gift.example.test/redeem/" + TextOf(order, "externalRefId")}};
    order["claimInstructions"] = "<p>Enter the card number and PIN at checkout.</p>";
}

// Looks at the status and the number of pieces, not at the expiry date, which RedeemReward
// compares on its own.
bool CardComplete(const json& card)
{
    return card.value("cardHolderStatus", 0) == kCardRevealed &&
           card.value("collectedPiecesSet", json::array()).size() == kCardPieces;
}

// The key of a PayPal order: player "p1" and time 1700 give "p1:1700". As the calling player's uid
// is part of it, a request that names only a creation time reaches that player's own orders.
std::string CashOrderId(const std::string& uid, std::int64_t createdAt)
{
    return uid + ":" + std::to_string(createdAt);
}

bool IsCashPrize(const std::string& type)
{
    return type == "ATM_CASH_PCT" || type == "ATM_JACKPOT";
}

} // namespace

// ---------------------------------------------------------------- shared helpers

json GameService::CardJson(const std::string& uid)
{
    // A player without a saved card gets an empty one, which is not stored here. Its
    // expirationDate of 0 counts as long expired.
    if (auto card = docs_.Load("card", uid)) {
        return *card;
    }
    return {{"expirationDate", 0}, {"cardHolderStatus", 0}, {"collectedPiecesSet", json::array()}};
}

json GameService::CreateCashOrder(const std::string& uid, int amount, const std::string& email, std::int64_t now)
{
    // The creation time is the order's key: two orders of one second get neighbouring seconds.
    std::int64_t createdAt = now;
    // With orders already stored at 1700 and 1701, a third one created at 1700 gets 1702. Without
    // this step, the later order would be saved under the key of the earlier one.
    while (docs_.Load("cashOrder", CashOrderId(uid, createdAt))) {
        ++createdAt;
    }
    json order = {{"uid", uid},          {"createdAt", createdAt}, {"amount", amount},
                  {"email", email},      {"status", "REQUESTED"}, {"orderNumber", docs_.NextNumber("order")},
                  {"failures", 0}};
    // The failure count is stored with the order, where PayPalOrder uses it to tell one retry from
    // the next, and is then removed from the copy handed back.
    docs_.Save("cashOrder", CashOrderId(uid, createdAt), uid, order);
    order.erase("failures");
    return order;
}

// There are three results: nullopt when cash is due but no address is given, a null json when
// there is no cash to pay, and otherwise the new PayPal order. The balance is changed only in
// memory, so the caller has to save it.
std::optional<json> GameService::PayPrizes(const std::string& uid, const json& rewards, const std::string& email,
                                           BalanceRow& balance, std::int64_t now)
{
    // The cash is added up in a pass of its own, so that a missing address is refused before
    // anything is credited.
    int cash = 0;
    for (const auto& reward : rewards) {
        if (reward.value("currencyCode", std::string()) == "ATM_CASH") {
            cash += reward.value("amount", 0);
        }
    }
    if (cash > 0 && email.empty()) {
        return std::nullopt;
    }
    for (const auto& reward : rewards) {
        const auto code = reward.value("currencyCode", std::string());
        const int amount = reward.value("amount", 0);
        if (code == "ROLLS") {
            balance.rolls += amount;
        } else if (code == "TOKENS") {
            balance.tokens += amount;
        } else if (code == "ATM_ENERGY") {
            // Energy stops at the maximum: with a maximum of 100, a reward of 20 on top of 90
            // gives 100, and the rest is lost.
            balance.atmEnergy = std::min(balance.atmEnergyMax, balance.atmEnergy + amount);
        }
    }
    // Several cash rewards become one order: 5 and 7 are paid as a single payout of 12.
    return cash > 0 ? CreateCashOrder(uid, cash, email, now) : json();
}

// ---------------------------------------------------------------- catalogue and gift-card orders

Reply GameService::RewardsCatalog()
{
    // Needs no lock, since it reads only the constant table.
    json catalog = json::array();
    for (const auto& card : kGiftCards) {
        catalog.push_back(CatalogItem(card));
    }
    return Reply{200, {{"code", 200}, {"storeOpen", true}, {"paypalImageURL", ""}, {"catalog", std::move(catalog)}}};
}

Reply GameService::RedeemReward(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    const auto rewardId = TextOf(body, "rewardId");
    const auto email = TextOf(body, "email");
    // The redemption carries no id of its own: a re-send is the same card to the same address moments later.
    if (auto last = docs_.Load("lastRedeem", uid); last && TextOf(*last, "rewardId") == rewardId &&
                                                   TextOf(*last, "email") == email &&
                                                   now - NumberOf(*last, "at") <= kRedeemResendSeconds) {
        // The stored answer is sent back unchanged, with the balance as it was after the first
        // redemption. This comes before the checks below, so a re-send neither pays twice nor
        // fails because the tokens are already spent.
        return Reply{200, (*last)["answer"]};
    }
    const auto* item = FindGiftCard(rewardId);
    if (!item) {
        return ErrorReply(404, 404, "unknown reward");
    }
    if (email.empty()) {
        return ErrorReply(400, 400, "a redemption needs an e-mail address");
    }
    const json card = CardJson(uid);
    // The card is valid only before its expiry second; at exactly expirationDate it is refused.
    if (!CardComplete(card) || now >= NumberOf(card, "expirationDate")) {
        return ErrorReply(409, 409, "a complete, valid membership card is needed");
    }
    Transaction transaction(store_.Db());
    BalanceRow balance = FreshBalance(uid, now);
    // Leaves without Commit; no order has been created and no tokens have been taken at this
    // point.
    if (balance.tokens < item->prizeAmount) {
        return ErrorReply(409, 409, "not enough tokens");
    }
    balance.tokens -= item->prizeAmount;
    // The reference is both the key of the stored order and the externalRefId that the player
    // sends to claim or refund it.
    const auto ref = RandomHex(12, false);
    // The price is copied into the order, so a refund pays back what was charged even if the table
    // has changed since.
    json order = {{"rewardId", item->rewardId},
                  {"productId", item->productId},
                  {"externalRefId", ref},
                  {"uid", uid},
                  {"email", email},
                  {"tokenPrice", item->prizeAmount},
                  {"rewardName", item->name},
                  {"redeemDateTimestamp", now},
                  {"orderNumber", docs_.NextNumber("order")},
                  {"credentials", json::object()},
                  {"claimInstructions", ""},
                  {"message", ""},
                  {"status", kOrderSending},
                  {"value", item->priceAmount}};
    docs_.Save("giftOrder", ref, uid, order);
    store_.SaveBalance(balance);
    json answer = {{"code", 200}, {"order", WithoutCredentials(order)}, {"balance", BalanceJson(balance)},
                   {"cardPuzzle", card}};
    // There is one record per player, replaced by each successful redemption. Refused attempts
    // leave it alone, and buying card A, then B, then A again within the time limit counts as
    // three purchases.
    docs_.Save("lastRedeem", uid, uid, {{"rewardId", rewardId}, {"email", email}, {"at", now}, {"answer", answer}});
    transaction.Commit();
    return Reply{200, std::move(answer)};
}

Reply GameService::ClaimRewardOrder(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    const auto ref = TextOf(body, "externalRefId");
    // Has to come before the status check: after the first claim the order is Claimed, so a
    // repeated request would otherwise get a 409 instead of its answer.
    if (auto first = docs_.FirstAnswer(uid, "claimOrder", ref)) {
        return Reply{200, *first};
    }
    auto order = docs_.Load("giftOrder", ref);
    // Another player's order gets the same answer as one that does not exist.
    if (!order || TextOf(*order, "uid") != uid) {
        return ErrorReply(404, 404, "unknown order");
    }
    // An order without a status reads as -1, which matches none of the states.
    if (order->value("status", -1) != kOrderUnclaimed) {
        return ErrorReply(409, 409, "the order is not waiting to be claimed");
    }
    Transaction transaction(store_.Db());
    (*order)["status"] = kOrderClaimed;
    docs_.Save("giftOrder", ref, uid, *order);
    // The claim hands over the card: its answer carries the credentials, as the history does.
    json answer = {{"code", 200}, {"order", *order}, {"dto", CardJson(uid)}};
    // Stored in the same transaction as the new status, so a claimed order also has the answer for
    // a repeated request.
    docs_.SaveFirstAnswer(uid, "claimOrder", ref, answer);
    transaction.Commit();
    return Reply{200, std::move(answer)};
}

Reply GameService::RefundRewardOrder(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    const auto ref = TextOf(body, "externalRefId");
    // A repeated refund gets the first answer and adds no tokens.
    if (auto first = docs_.FirstAnswer(uid, "refundOrder", ref)) {
        return Reply{200, *first};
    }
    auto order = docs_.Load("giftOrder", ref);
    if (!order || TextOf(*order, "uid") != uid) {
        return ErrorReply(404, 404, "unknown order");
    }
    if (order->value("status", -1) != kOrderFailed) {
        return ErrorReply(409, 409, "only a failed order is refunded");
    }
    Transaction transaction(store_.Db());
    BalanceRow balance = FreshBalance(uid, now);
    // Pays back the price recorded in the order, for example 500 for gc-coffee-5, on top of the
    // player's present balance.
    balance.tokens += order->value("tokenPrice", 0);
    (*order)["status"] = kOrderRefunded;
    docs_.Save("giftOrder", ref, uid, *order);
    store_.SaveBalance(balance);
    json answer = {{"code", 200}, {"order", WithoutCredentials(*order)}, {"balance", BalanceJson(balance)},
                   {"cardPuzzle", CardJson(uid)}};
    docs_.SaveFirstAnswer(uid, "refundOrder", ref, answer);
    transaction.Commit();
    return Reply{200, std::move(answer)};
}

Reply GameService::OrderHistory(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    // Reading the history also delivers what is due, so the call writes and needs a transaction.
    // With manual delivery on, it changes no order.
    Transaction transaction(store_.Db());
    json orders = json::array();
    for (auto order : docs_.List("giftOrder", uid)) {
        if (!settings_.manualOrderDelivery && order.value("status", -1) == kOrderSending) {
            DeliverGiftOrder(order, RandomHex(8, true), RandomInt(1000, 9999));
            // The save comes before the order is moved into the answer below. The player sees the
            // order as delivered in the same reply that delivered it.
            docs_.Save("giftOrder", TextOf(order, "externalRefId"), uid, order);
        }
        orders.push_back(std::move(order));
    }
    json cashOrders = json::array();
    for (auto order : docs_.List("cashOrder", uid)) {
        if (!settings_.manualOrderDelivery && TextOf(order, "status") == "REQUESTED") {
            order["status"] = "REDEEMED";
            // The key is rebuilt from the order's own creation time, so the save replaces that
            // order and does not add another.
            docs_.Save("cashOrder", CashOrderId(uid, NumberOf(order, "createdAt")), uid, order);
        }
        // Removed only after the save, so the stored order keeps its count.
        order.erase("failures");
        cashOrders.push_back(std::move(order));
    }
    transaction.Commit();
    return Reply{200, {{"code", 200}, {"orders", std::move(orders)}, {"cashOrders", std::move(cashOrders)}}};
}

Reply GameService::PayPalOrder(const std::string& uid, const json& body, bool retry)
{
    std::lock_guard lock(mutex_);
    const auto createdAt = NumberOf(body, "createdAt");
    const auto id = CashOrderId(uid, createdAt);
    auto order = docs_.Load("cashOrder", id);
    if (!order) {
        return ErrorReply(404, 404, "unknown PayPal order");
    }
    // A retry is of one failure: an order that fails again may be retried again.
    const std::string call = retry ? "paypalRetry" : "paypalClaim";
    // The first failure of order "p1:1700" is retried under "p1:1700#1" and the second under
    // "p1:1700#2", so the second retry is not met with the first one's answer. A claim uses the
    // plain id and is answered once.
    const std::string key = retry ? id + "#" + std::to_string(NumberOf(*order, "failures")) : id;
    if (auto first = docs_.FirstAnswer(uid, call, key)) {
        return Reply{200, *first};
    }
    const auto status = TextOf(*order, "status");
    // A retry needs a FAILED order and a claim needs a REDEEMED one. A successful retry sets the
    // order back to REQUESTED, from where it has to be paid out again before the claim.
    if (retry ? status != "FAILED" : status != "REDEEMED") {
        return ErrorReply(409, 409, retry ? "only a failed payout is retried" : "the payout is not ready to claim");
    }
    Transaction transaction(store_.Db());
    (*order)["status"] = retry ? "REQUESTED" : "CLAIMED";
    docs_.Save("cashOrder", id, uid, *order);
    const json answer = {{"code", 200}};
    docs_.SaveFirstAnswer(uid, call, key, answer);
    transaction.Commit();
    return Reply{200, answer};
}

// ---------------------------------------------------------------- membership card

Reply GameService::RollbackMembershipCard(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    json card = CardJson(uid);
    // A complete card starts its validity; it never lasts longer than the rule's 23 hours.
    if (CardComplete(card)) {
        // The requested date is kept only if it is the earlier one: at time 100000 the latest
        // possible expiry is 182800. An incomplete card is returned as it is and not saved.
        card["expirationDate"] = std::min(NumberOf(body, "expirationDate"), now + kCardValiditySeconds);
        docs_.Save("card", uid, uid, card);
    }
    return Reply{200, {{"code", 200}, {"dto", card}}};
}

// ---------------------------------------------------------------- cash-out

Reply GameService::CollectCashout(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    BalanceRow balance = FreshBalance(uid, now);
    // Without the test of the maximum, an energy of 0 out of 0 would pass as full.
    if (balance.atmEnergyMax <= 0 || balance.atmEnergy < balance.atmEnergyMax) {
        // The ATM was emptied by the last collect: a re-sent collect (soon after) gets its answer.
        const auto cashouts = docs_.List("cashout", uid);
        // The last entry of the list is taken as the latest cash-out. Its answer is repeated only
        // while the prize is not redeemed and less than 120 seconds have passed, so at exactly 120
        // the request is refused.
        if (!cashouts.empty() && !cashouts.back().value("redeemed", false) &&
            now - NumberOf(cashouts.back(), "createdAt") < kCollectResendSeconds) {
            return Reply{200, cashouts.back()["answer"]};
        }
        return ErrorReply(409, 409, "the ATM energy is not full");
    }
    Transaction transaction(store_.Db());
    // Keeps the cash from before the prize is taken out. The prize is worked out from it, and the
    // answer reports it as atmCashBeforeCashOut.
    const int before = balance.atmCash;
    std::string kind;
    const auto player = store_.LoadPlayer(uid);
    const bool tutorial = player && player->onBoardingStep == "CASHOUT_MINIGAME_STEP";
    // Queued prizes come before the tutorial's and the random one. The queue is shared by all
    // players, so the next successful collect takes the front entry, whoever sends it.
    if (!cashoutPrizes_.empty()) {
        kind = cashoutPrizes_.front();
        cashoutPrizes_.pop_front();
    } else if (tutorial) {
        // The tutorial's cash-out pays the tokens its last tip points at.
        kind = "TOKENS";
    } else {
        // Of the 100 equally likely values, 0 to 49 give a share of the cash, 50 to 61 tokens, 62
        // to 73 rolls, 74 to 83 a gift card and 84 to 99 the jackpot: 50, 12, 12, 10 and 16
        // percent.
        const int roll = RandomInt(0, 99);
        kind = roll < 50 ? "ATM_CASH_PCT" : roll < 62 ? "TOKENS" : roll < 74 ? "ROLLS" : roll < 84 ? "GIFT_CARD"
                                                                                     : "ATM_JACKPOT";
    }
    // Cash prizes need cash in the ATM; an empty one pays tokens.
    if ((kind == "ATM_CASH_PCT" || kind == "ATM_JACKPOT") && before <= 0) {
        kind = "TOKENS";
    }
    json reward;
    if (kind == "ATM_CASH_PCT") {
        const int percent = kCashoutPercents[RandomInt(0, static_cast<int>(std::size(kCashoutPercents)) - 1)];
        // The division rounds down: 25 percent of 205 is 51. For 3 in the ATM, 10 percent would be
        // 0, so the prize is raised to 1. There is at least 1 in the ATM here, so the cash cannot
        // go below 0.
        const int amount = std::max(1, before * percent / 100);
        reward = {{"type", kind}, {"amount", amount}, {"extraInfo", std::to_string(percent)}};
        balance.atmCash -= amount;
    } else if (kind == "ATM_JACKPOT") {
        // The whole ATM, multiplied; a multiplier of 1 is the jackpot itself.
        const int multiplier = kCashoutMultipliers[RandomInt(0, static_cast<int>(std::size(kCashoutMultipliers)) - 1)];
        // The prize may be larger than what the ATM held: 200 with a multiplier of 3 pays 600,
        // while the ATM just drops to 0.
        reward = {{"type", kind}, {"amount", before * multiplier}, {"extraInfo", std::to_string(multiplier)}};
        balance.atmCash = 0;
    } else if (kind == "GIFT_CARD") {
        const auto& card = kGiftCards[RandomInt(0, static_cast<int>(std::size(kGiftCards)) - 1)];
        // Nothing is added to the balance for a gift card; extraInfo names the card that was
        // drawn.
        reward = {{"type", kind}, {"amount", static_cast<int>(card.priceAmount)}, {"extraInfo", card.rewardId}};
    } else if (kind == "ROLLS") {
        reward = {{"type", kind}, {"amount", kCashoutRolls}, {"extraInfo", ""}};
        balance.rolls += kCashoutRolls;
        // Needed only in this branch, the one that changes the number of rolls, and before the
        // balance goes into the answer.
        ApplyRefill(balance, now);
    } else {
        reward = {{"type", "TOKENS"}, {"amount", kCashoutTokens}, {"extraInfo", ""}};
        balance.tokens += kCashoutTokens;
    }
    // Emptying the energy is what sends a second collect into the re-send branch above. It happens
    // before the answer is built, so the client sees the ATM as empty.
    balance.atmEnergy = 0;
    const auto miniGameId = RandomHex(8, false);
    json answer = {{"code", 200},
                   {"reward", reward},
                   {"balance", BalanceJson(balance)},
                   {"atmCashBeforeCashOut", before},
                   {"miniGameId", miniGameId}};
    // Tokens and rolls are already in the balance now. Cash has left the ATM, but it becomes a
    // PayPal order only when RedeemCashout is called with this id. The whole answer is kept for a
    // re-sent collect.
    docs_.Save("cashout", miniGameId, uid,
               {{"miniGameId", miniGameId},
                {"uid", uid},
                {"reward", reward},
                {"redeemed", false},
                {"createdAt", now},
                {"answer", answer}});
    store_.SaveBalance(balance);
    // Called before Commit, so the tutorial's move to CROWN_STEP is saved along with the prize
    // that finishes the step.
    OnboardingAfterCashout(uid);
    transaction.Commit();
    return Reply{200, std::move(answer)};
}

Reply GameService::RedeemCashout(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    const auto now = Now();
    const auto miniGameId = TextOf(body, "miniGameId");
    if (auto first = docs_.FirstAnswer(uid, "cashoutRedeem", miniGameId)) {
        return Reply{200, *first};
    }
    auto cashout = docs_.Load("cashout", miniGameId);
    if (!cashout || TextOf(*cashout, "uid") != uid) {
        return ErrorReply(404, 404, "unknown cash-out");
    }
    // The prize comes from the stored cash-out, not from the request, so the client cannot change
    // its type or amount.
    const json reward = (*cashout)["reward"];
    const auto type = TextOf(reward, "type");
    const auto email = TextOf(body, "email");
    // Tokens and rolls were credited on collect and need no address; for them this call only marks
    // the cash-out as redeemed.
    const bool paidToAddress = IsCashPrize(type) || type == "GIFT_CARD";
    if (paidToAddress && email.empty()) {
        return ErrorReply(400, 400, "a cash or gift-card prize needs an e-mail address");
    }
    Transaction transaction(store_.Db());
    if (IsCashPrize(type)) {
        CreateCashOrder(uid, reward.value("amount", 0), email, now);
    }
    if (paidToAddress) {
        // The address the prize went to stays on the player's record, PayPal and gift cards apart.
        auto addresses = docs_.Load("redeemAddress", uid).value_or(json{{"uid", uid}});
        addresses[IsCashPrize(type) ? "paypalInfo" : "playerRedeemEmail"] = email;
        docs_.Save("redeemAddress", uid, uid, addresses);
        (*cashout)["email"] = email;
    }
    (*cashout)["redeemed"] = true;
    // Once redeemed is set, CollectCashout no longer repeats this cash-out's answer.
    docs_.Save("cashout", miniGameId, uid, *cashout);
    const json answer = {{"code", 200}};
    // Kept under the cash-out's id, so a repeated request stops at the first check and creates no
    // second PayPal order.
    docs_.SaveFirstAnswer(uid, "cashoutRedeem", miniGameId, answer);
    transaction.Commit();
    return Reply{200, answer};
}

bool GameService::QueueCashoutPrize(const std::string& type)
{
    static constexpr const char* kKinds[] = {"TOKENS", "ROLLS", "GIFT_CARD", "ATM_CASH_PCT", "ATM_JACKPOT"};
    // Unknown names are refused here because CollectCashout would treat them as tokens. The list
    // is constant, so this check needs no lock.
    if (std::find(std::begin(kKinds), std::end(kKinds), type) == std::end(kKinds)) {
        return false;
    }
    std::lock_guard lock(mutex_);
    cashoutPrizes_.push_back(type);
    return true;
}

Reply GameService::CashoutWinners()
{
    std::lock_guard lock(mutex_);
    auto orders = docs_.ListAll("cashOrder");
    // Newest first; orders of the same second keep the order in which they were listed.
    std::stable_sort(orders.begin(), orders.end(), [](const json& a, const json& b) {
        return NumberOf(a, "createdAt") > NumberOf(b, "createdAt");
    });
    json winners = json::array();
    for (const auto& order : orders) {
        if (winners.size() >= kWinnersShown) {
            break;
        }
        // An order whose player can no longer be loaded is still shown, with empty name, picture
        // and country.
        const auto player = store_.LoadPlayer(TextOf(order, "uid"));
        winners.push_back({{"firstName", player ? player->firstName : std::string()},
                           {"profileImageUrl", player ? player->profileImageUrl : std::string()},
                           {"countryCode", player ? player->countryCode : std::string()},
                           {"type", "ATM_CASH_PCT"},
                           {"winAmount", order.value("amount", 0)},
                           {"createdAt", NumberOf(order, "createdAt")}});
    }
    return Reply{200, {{"code", 200}, {"winners", std::move(winners)}}};
}

// ---------------------------------------------------------------- administration

Reply GameService::AdminSetCard(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    if (!store_.LoadPlayer(uid)) {
        return ErrorReply(404, 404, "unknown player");
    }
    json card = CardJson(uid);
    if (body.contains("cardHolderStatus")) {
        // The fallback of -1 lies outside the accepted range, so it ends in the 400 below.
        const auto status = NumberOf(body, "cardHolderStatus", -1);
        if (status < 0 || status > kCardRevealed) {
            return ErrorReply(400, 400, "cardHolderStatus is 0, 1 or 2");
        }
        card["cardHolderStatus"] = status;
    }
    if (body.contains("collectedPiecesSet")) {
        json pieces = json::array();
        for (const auto& piece : body["collectedPiecesSet"]) {
            // The type is tested first, because reading a text as a number would throw. A bad
            // piece ends the call before the save, so the stored card stays as it was even if a
            // new status was given.
            if (!piece.is_number_integer() || piece.get<int>() < 1 || piece.get<int>() > 6) {
                return ErrorReply(400, 400, "pieces are numbers 1 to 6");
            }
            // CardComplete only counts the entries, so repeats must not get in: [1,1,2] is stored
            // as [1,2].
            if (std::find(pieces.begin(), pieces.end(), piece) == pieces.end()) {
                pieces.push_back(piece);
            }
        }
        card["collectedPiecesSet"] = std::move(pieces);
    }
    // Without a date in the request, the card keeps the one it has.
    card["expirationDate"] = NumberOf(body, "expirationDate", NumberOf(card, "expirationDate"));
    docs_.Save("card", uid, uid, card);
    return Reply{200, {{"code", 200}, {"dto", card}}};
}

Reply GameService::AdminSetOrder(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    // A request with externalRefId is about a gift order; otherwise createdAt picks one of the
    // player's PayPal orders. AdminAdvanceOrder chooses in the same way.
    if (body.contains("externalRefId")) {
        const auto ref = TextOf(body, "externalRefId");
        auto order = docs_.Load("giftOrder", ref);
        const auto status = NumberOf(body, "status", -1);
        if (!order || TextOf(*order, "uid") != uid) {
            return ErrorReply(404, 404, "unknown order");
        }
        // Any known status may follow any other here. Only the number changes: no tokens move and
        // no credentials are made.
        if (status < 0 || status > kOrderFailed) {
            return ErrorReply(400, 400, "status is a RewardStatus number");
        }
        (*order)["status"] = status;
        docs_.Save("giftOrder", ref, uid, *order);
        return Reply{200, {{"code", 200}, {"order", *order}}};
    }
    const auto id = CashOrderId(uid, NumberOf(body, "createdAt"));
    auto order = docs_.Load("cashOrder", id);
    const auto status = TextOf(body, "status");
    if (!order) {
        return ErrorReply(404, 404, "unknown PayPal order");
    }
    if (status != "REQUESTED" && status != "REDEEMED" && status != "CLAIMED" && status != "FLAGGED" &&
        status != "FAILED") {
        return ErrorReply(400, 400, "status is a CashOrderStatus name");
    }
    // Only the change into FAILED counts, so setting it twice in a row is one failure. The count
    // has to grow with each new failure, because PayPalOrder builds the retry key from it.
    if (status == "FAILED" && TextOf(*order, "status") != "FAILED") {
        (*order)["failures"] = NumberOf(*order, "failures") + 1;
    }
    (*order)["status"] = status;
    docs_.Save("cashOrder", id, uid, *order);
    return Reply{200, {{"code", 200}, {"cashOrder", *order}}};
}

Reply GameService::AdminAdvanceOrder(const std::string& uid, const json& body)
{
    std::lock_guard lock(mutex_);
    if (body.contains("externalRefId")) {
        const auto ref = TextOf(body, "externalRefId");
        auto order = docs_.Load("giftOrder", ref);
        if (!order || TextOf(*order, "uid") != uid) {
            return ErrorReply(404, 404, "unknown order");
        }
        if (order->value("status", -1) != kOrderSending) {
            return ErrorReply(409, 409, "only a Sending order moves on; the player claims, refunds and retries");
        }
        // The same delivery that OrderHistory makes by itself, for use when manual delivery is on.
        DeliverGiftOrder(*order, RandomHex(8, true), RandomInt(1000, 9999));
        docs_.Save("giftOrder", ref, uid, *order);
        return Reply{200, {{"code", 200}, {"order", *order}}};
    }
    const auto id = CashOrderId(uid, NumberOf(body, "createdAt"));
    auto order = docs_.Load("cashOrder", id);
    if (!order) {
        return ErrorReply(404, 404, "unknown PayPal order");
    }
    if (TextOf(*order, "status") != "REQUESTED") {
        return ErrorReply(409, 409, "only a REQUESTED payout moves on; the player claims and retries");
    }
    (*order)["status"] = "REDEEMED";
    docs_.Save("cashOrder", id, uid, *order);
    // Removes the count from the loaded copy after the save, so the answer looks like the
    // history's while the stored order keeps it.
    order->erase("failures");
    return Reply{200, {{"code", 200}, {"cashOrder", *order}}};
}

Reply GameService::AdminOrders(const std::string& uid)
{
    std::lock_guard lock(mutex_);
    json cashOrders = json::array();
    // Unlike OrderHistory, this only reads: a Sending or REQUESTED order is shown as it stands and
    // is not delivered by being looked at.
    for (auto order : docs_.List("cashOrder", uid)) {
        order.erase("failures");
        cashOrders.push_back(std::move(order));
    }
    return Reply{200, {{"code", 200}, {"orders", docs_.List("giftOrder", uid)}, {"cashOrders", std::move(cashOrders)}}};
}

} // namespace backend
