// The stand-in backend's store: the catalogue and the validation of the store's receipts, each
// credited once.
#include "tests/backend_fixture.h"

#include "game_service.h"
#include "store_receipts.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <string>
#include <tuple>

namespace {

using nlohmann::json;

// Receipt signs with this key unless a test passes another. The server has to check with the same
// one, or the receipts meant to be accepted would be refused.
constexpr const char* kStoreKey = "VARNELSSTORELOCAL2026";

// Signs in one player per test, whom the helpers use as the buyer. The status of the latest call
// is in lastStatus_, so it must be read before the next request.
class StoreTest : public backendtest::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        std::tie(uid_, token_) = SignIn();
    }

    // Lists the products for the player. Keys in extra are added to the request or replace its
    // own, so a test can narrow the list to one gameView.
    json Products(const json& extra = json::object())
    {
        json body = {{"uid", uid_}, {"marketplace", "GOOGLE"}};
        body.update(extra);
        return Post("/v1/iap/products", body, token_);
    }

    // Makes a signed receipt. The order id tells purchases apart and the account id ties one to
    // its buyer; the title's accented letters take multi-byte UTF-8 through the encoding.
    static std::string Receipt(const std::string& orderId, const std::string& productId, const std::string& account,
                               const std::string& key = kStoreKey)
    {
        return backend::MakeStoreReceiptBase64(
            {{"orderId", orderId}, {"productId", productId}, {"purchaseTime", 1}, {"accountId", account},
             {"title", "Œufs à rouler"}},
            key);
    }

    // Sends the product id beside the receipt that also names one, so a test can make the two
    // disagree. An empty token stands for the player's own.
    json Validate(const std::string& productId, const std::string& receipt, const std::string& token = {})
    {
        return Post("/v1/iap/purchase/validate",
                    {{"uid", uid_}, {"marketplace", "GOOGLE"}, {"productId", productId}, {"receipt", receipt}},
                    token.empty() ? token_ : token);
    }

    // Reads the balance the server holds, so a credit that was only reported in an answer would be
    // noticed.
    int Rolls() { return Get("/__players/" + uid_)["balance"]["rolls"]; }

    std::string uid_, token_;
};

TEST_F(StoreTest, TheCatalogueNamesItsPacksAndFiltersByView)
{
    const json all = Products();
    EXPECT_EQ(all["code"], 200);
    std::set<std::string> views;
    for (const auto& product : all["iapProducts"]) {
        // rfind with position 0 can match only at the start, which makes this a prefix check.
        EXPECT_EQ(product["id"].get<std::string>().rfind("pellory.varnels.prod.", 0), 0u) << product;
        EXPECT_EQ(product["rewardCurrency"], "ROLLS");
        EXPECT_GT(product["rewardAmount"].get<int>(), 0);
        views.insert(product["gameView"].get<std::string>());
    }
    // The set keeps each view once however many packs it has. The account was just created, so
    // STARTER_PACK is missing.
    EXPECT_EQ(views, (std::set<std::string>{"MAIN_STORE", "KEEP_PLAYING", "OUT_OF_ROLLS"}))
        << "no starter pack on the account's first day";
    const json keepPlaying = Products({{"gameView", "KEEP_PLAYING"}});
    ASSERT_EQ(keepPlaying["iapProducts"].size(), 3u);
    for (const auto& product : keepPlaying["iapProducts"]) EXPECT_EQ(product["gameView"], "KEEP_PLAYING");
    // The timed offers end in the future.
    Post("/__players/" + uid_, {{"createdAt", std::int64_t(std::time(nullptr)) - 86400 - 60}});
    // The account was just set back 86460 seconds, one minute into its second day, which is what
    // makes STARTER_PACK appear.
    for (const char* view : {"OUT_OF_ROLLS", "STARTER_PACK"}) {
        const json timed = Products({{"gameView", view}});
        ASSERT_EQ(timed["iapProducts"].size(), 1u) << view;
        // The duration is compared with the current time because it holds the moment the offer
        // ends, not its length.
        EXPECT_GT(timed["iapProducts"][0]["duration"].get<std::int64_t>(), std::time(nullptr)) << view;
    }
}

// Amounts are checked against the balance at the start, so the test does not depend on what a new
// account is given.
TEST_F(StoreTest, AReceiptIsCreditedOnceAndThenAnswersAlreadyProcessed)
{
    const std::string pack = "pellory.varnels.prod.keepplayingmedium";
    const std::string receipt = Receipt("SIM.1", pack, uid_);
    const int before = Rolls();

    const json first = Validate(pack, receipt);
    ASSERT_EQ(lastStatus_, 200);
    EXPECT_EQ(first["code"], 1000);
    ASSERT_EQ(first["rewards"].size(), 1u);
    EXPECT_EQ(first["rewards"][0]["code"], "PROCESSED");
    EXPECT_EQ(first["rewards"][0]["productId"], pack);
    EXPECT_EQ(first["rewards"][0]["reward"]["amount"], 150);
    EXPECT_EQ(first["balance"]["rolls"], before + 150);

    const json again = Validate(pack, receipt);
    // The overall code is 1000 again; only the code of the reward entry tells a repeat from a
    // first credit.
    EXPECT_EQ(again["code"], 1000);
    EXPECT_EQ(again["rewards"][0]["code"], "ALL_READY_PROCESSED");
    EXPECT_EQ(again["balance"]["rolls"], before + 150) << "nothing credited twice";
    EXPECT_EQ(Rolls(), before + 150);

    const json purchases = Get("/__purchases/" + uid_)["purchases"];
    // Two validations of one order leave a single purchase on record.
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]["orderId"], "SIM.1");
    EXPECT_EQ(purchases[0]["rolls"], 150);

    // Another purchase of the same pack is another order.
    Validate(pack, Receipt("SIM.2", pack, uid_));
    // Two orders of 150 rolls each give 300; the repeat in between added nothing.
    EXPECT_EQ(Rolls(), before + 300);
}

// Each row spoils one thing about a receipt. The balance and the purchase list are checked after
// the loop, so a credit by any row would show.
TEST_F(StoreTest, ReceiptsTheStoreDidNotIssueAreRefused)
{
    const std::string pack = "pellory.varnels.prod.storesmallball";
    const int before = Rolls();
    struct Row {
        const char* name;
        std::string productId;
        std::string receipt;
        int status;
    };
    // The other buyer is a real account, so that row's receipt is well made and fails only on
    // whose it is: 403 instead of 400.
    const auto [otherUid, otherToken] = SignIn();
    std::string mangled = Receipt("SIM.3", pack, uid_);
    // Swaps one character for another Base64 letter: 'A' becomes 'B' and anything else becomes
    // 'A'. The text is sure to differ but can still be decoded.
    mangled[mangled.size() / 2] = mangled[mangled.size() / 2] == 'A' ? 'B' : 'A';
    const Row rows[] = {
        {"another key", pack, Receipt("SIM.4", pack, uid_, "SOMEONEELSE"), 400},
        {"changed on the way", pack, mangled, 400},
        {"not Base64", pack, "{\"store\":\"local\"}", 400},
        {"for another product", "pellory.varnels.prod.storemegaegg", Receipt("SIM.5", pack, uid_), 400},
        {"bought by another player", pack, Receipt("SIM.6", pack, otherUid), 403},
    };
    for (const auto& row : rows) {
        const json answer = Validate(row.productId, row.receipt);
        EXPECT_EQ(lastStatus_, row.status) << row.name;
        // A refusal repeats the HTTP status as the body's code, while an accepted request pairs
        // status 200 with code 1000.
        EXPECT_EQ(answer["code"], row.status) << row.name;
    }
    EXPECT_EQ(Rolls(), before);
    EXPECT_TRUE(Get("/__purchases/" + uid_)["purchases"].empty());
}

// The receipt is properly signed and names the product asked for; only the catalogue lacks it.
// That is reported in the reward entry, not as a failed request.
TEST_F(StoreTest, AnUnknownProductAnswersNotFound)
{
    const std::string unknown = "pellory.varnels.prod.goldenegg";
    const int before = Rolls();
    const json answer = Validate(unknown, Receipt("SIM.7", unknown, uid_));
    EXPECT_EQ(lastStatus_, 200);
    EXPECT_EQ(answer["code"], 1000);
    ASSERT_EQ(answer["rewards"].size(), 1u);
    EXPECT_EQ(answer["rewards"][0]["code"], "IAP_PRODUCT_NOT_FOUND");
    EXPECT_EQ(Rolls(), before);
}

TEST_F(StoreTest, TheStarterPackIsSoldOnceFromTheAccountsSecondDayForThreeDays)
{
    const std::string pack = "pellory.varnels.prod.starterpack";
    const std::int64_t now = std::time(nullptr);
    struct Row {
        std::int64_t createdAgo;
        bool offered;
    };
    // An age of 60 s is the first day, 86460 s the second and 345660 s the fifth, so the pack is
    // offered only in the middle row.
    for (const Row row : {Row{60, false}, Row{86400 + 60, true}, Row{4 * 86400 + 60, false}}) {
        Post("/__players/" + uid_, {{"createdAt", now - row.createdAgo}});
        EXPECT_EQ(Products({{"gameView", "STARTER_PACK"}})["iapProducts"].size(), row.offered ? 1u : 0u)
            << "created " << row.createdAgo << " s ago";
    }
    // The last row left the account too old for the offer, so it is moved back to its second day
    // before the purchase.
    Post("/__players/" + uid_, {{"createdAt", now - 86400 - 60}});
    ASSERT_EQ(Products({{"gameView", "STARTER_PACK"}})["iapProducts"].size(), 1u);
    Validate(pack, Receipt("SIM.8", pack, uid_));
    // The account's age still allows the pack here, so its absence comes from the purchase.
    EXPECT_TRUE(Products({{"gameView", "STARTER_PACK"}})["iapProducts"].empty());
}

} // namespace
