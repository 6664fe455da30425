// The purchase manager over the store stand-in: registration, buying, validation by the server,
// confirmation to the store, retries, re-delivery and the buyer kept with a purchase.
#include <gtest/gtest.h>

#include "game/services/plugins_manager.h"
#include "game/services/store_kit.h"
#include "tests/game/store/store_fixture.h"

namespace {

using namespace storetest;
using engine::FakeHttpTransport;

class IAPManagerTest : public StoreFixture {
public:
    // Returns a copy, so the reports a test looks at stay the same while the kit goes on logging.
    std::vector<AttributionKit::InAppEvent> Attributions() {
        const auto& events = plugins->appsflyerPluginInstance->Kit().SentEvents();
        return {events.begin(), events.end()};
    }
    // The transaction id of the purchase the store delivered last.
    std::string DeliveredTransaction() const {
        // The loop does not stop at the first match, so the latest delivery wins. The 8 is the
        // length of "Deliver ", which leaves just the id. The result is empty if nothing was
        // delivered.
        std::string id;
        for (const auto& call : store->Kit().Calls())
            if (call.rfind("Deliver ", 0) == 0) id = call.substr(8);
        return id;
    }
};

// ---------------------------------------------------------------- validation answers

struct AnswerCase {
    const char* name;
    // A function rather than a ready response, so each request, the retry included, gets an answer
    // built afresh.
    std::function<engine::HttpResponse()> answer;
    // Zero differs from none: the purchase succeeded but brought no rolls, as with tokens or a
    // purchase credited earlier.
    std::optional<int> rollsGranted;  // none: the validation failed
    // Whether the store is told that the purchase is finished. Until then it stays among the
    // pending ones.
    bool confirmed;
    bool attributed;
    // Whether a second validation is sent by itself after a failure.
    bool retried;
};
// gtest finds this by the argument's type and prints the case's name in place of its raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class ValidationAnswers : public IAPManagerTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ValidationAnswers, DecideWhatIsCreditedConfirmedAndReported) {
    const auto& c = GetParam();
    StartStore();
    // The answer is set before the purchase, because BuyPaid already sends the validation. Holding
    // c by reference is fine, as gtest keeps the parameter for the whole test.
    validate = [&c](const json&) { return c.answer(); };
    BuyPaid();
    ASSERT_EQ(validations.size(), 1u);
    EXPECT_EQ(validations[0]["uid"], "p-1");
    EXPECT_EQ(validations[0]["marketplace"], "GOOGLE");
    EXPECT_EQ(validations[0]["productId"], kPack);

    if (c.rollsGranted) {
        EXPECT_EQ(successes, std::vector<int>{*c.rollsGranted});
        EXPECT_EQ(failures, 0);
        // 170 is neither the 150 nor the 0 granted: the balance is taken over from the answer and
        // not added up on the device.
        EXPECT_EQ(player->playerData.balance.rolls, 170) << "the balance comes from the answer";
    } else {
        EXPECT_TRUE(successes.empty()) << "no \"Success!\" for a purchase nothing was credited for";
        EXPECT_EQ(failures, 1);
    }
    EXPECT_EQ(Confirmations(), c.confirmed ? 1u : 0u);
    // Confirmed and no longer pending go together. A failed purchase stays pending even where no
    // retry follows, as with an unknown product or a 400.
    EXPECT_EQ(store->Kit().PendingPurchases().empty(), c.confirmed) << "kept for a later validation";
    const auto reports = Attributions();
    ASSERT_EQ(reports.size(), c.attributed ? 1u : 0u);
    if (c.attributed) {
        EXPECT_EQ(reports[0].name, "af_purchase");
        EXPECT_EQ(reports[0].values.at("af_content_id"), kPack);
        EXPECT_EQ(reports[0].values.at("af_currency"), "USD");
        EXPECT_EQ(reports[0].values.at("af_revenue"), "2.99") << "the store's price";
        // The order id must be the store's own transaction id, which ties the report to this
        // purchase.
        EXPECT_EQ(reports[0].values.at("af_order_id"), DeliveredTransaction());
    }
    // The first retry comes five seconds later, silently.
    RunSeconds(6);
    // Six seconds pass the first retry at five but stay well short of the second at about twenty,
    // so one extra request at most is expected. The failure count must not grow with it.
    EXPECT_EQ(validations.size(), c.retried ? 2u : 1u);
    EXPECT_EQ(failures, c.rollsGranted ? 0 : 1);
}

// Only a fresh PROCESSED is reported as a sale; ALL_READY_PROCESSED is confirmed without a report,
// so one sale is not counted twice. An unknown product and a 400 are final for this run, while the
// balance error, an answer without entries or with another code, and a 500 are tried again. No
// name generator is given, so tests are numbered and the name appears through PrintTo.
INSTANTIATE_TEST_SUITE_P(
    Codes, ValidationAnswers,
    ::testing::Values(
        AnswerCase{"processedRolls", [] { return Validated({Entry(kPack, "PROCESSED")}); }, 150, true,
                   true, false},
        AnswerCase{"processedTokens",
                   [] { return Validated({Entry(kPack, "PROCESSED", 500, "TOKENS")}); }, 0, true, true,
                   false},
        AnswerCase{"alreadyProcessed", [] { return Validated({Entry(kPack, "ALL_READY_PROCESSED")}); },
                   0, true, false, false},
        AnswerCase{"notFound", [] { return Validated({Entry(kPack, "IAP_PRODUCT_NOT_FOUND")}); },
                   std::nullopt, false, false, false},
        AnswerCase{"balanceError",
                   [] { return Validated({Entry(kPack, "IAP_PRODUCT_BALANCE_ERROR")}); }, std::nullopt,
                   false, false, true},
        AnswerCase{"noEntries", [] { return Validated({}); }, std::nullopt, false, false,
                   true},
        AnswerCase{"emptyAnswer", [] { return FakeHttpTransport::Reply(200, ""); }, std::nullopt, false, false, true},
        AnswerCase{"otherCode", [] { return FakeHttpTransport::Reply(200, R"({"code":200})"); }, std::nullopt, false,
                   false, true},
        AnswerCase{"serverError", [] { return FakeHttpTransport::Reply(500, R"({"code":500})"); }, std::nullopt, false,
                   false, true},
        AnswerCase{"refused", [] { return FakeHttpTransport::Reply(400, R"({"code":400})"); }, std::nullopt, false,
                   false, false}));

TEST_F(IAPManagerTest, OneAnswerForTwoPurchasesConfirmsBothAndCountsOnlyTheNewCredit) {
    const std::string other = "pellory.varnels.prod.keepplayingsmall";
    catalogue.push_back(Product(other, "KEEP_PLAYING", 2));
    StartStore();
    BuyPaid(other);  // no answer yet
    // Set only after the first purchase, whose request is left open. The answer to the second
    // request lists both products, so it has to settle the first as well.
    validate = [&](const json&) {
        return Validated({Entry(kPack, "PROCESSED", 500), Entry(other, "ALL_READY_PROCESSED", 50)});
    };
    BuyPaid();
    // The success tells 500 and not 550: the 50 in the entry already processed earlier is left
    // out.
    EXPECT_EQ(successes, std::vector<int>{500});
    EXPECT_EQ(Confirmations(), 2u);
    EXPECT_TRUE(store->Kit().PendingPurchases().empty());
    EXPECT_EQ(Attributions().size(), 1u) << "the earlier credit was reported when it was made";
}

TEST_F(IAPManagerTest, RetriesBackOffAndStopAfterFourThenWaitForTheNextStart) {
    StartStore();
    validate = [](const json&) { return FakeHttpTransport::Reply(503, R"({"code":503})"); };
    BuyPaid();
    std::vector<double> sentAt;
    double now = 0;
    // Starts at one, for the validation sent by the purchase itself, so that only retries are
    // recorded.
    size_t seen = validations.size();
    // Time moves in half-second steps and a retry is stamped with the start of its step, so a
    // stamp can lie up to half a second early. The tolerance of one second below covers that.
    for (; now < 400; now += 0.5) {
        RunSeconds(0.5);
        if (validations.size() != seen) {
            seen = validations.size();
            sentAt.push_back(now);
        }
    }
    ASSERT_EQ(sentAt.size(), 4u);
    // The waits between attempts are 5, 15, 45 and 135 seconds, each three times the one before,
    // which puts the retries at 5, 20, 65 and 200 seconds after the failure.
    EXPECT_NEAR(sentAt[0], 5, 1);
    EXPECT_NEAR(sentAt[1], 20, 1);
    EXPECT_NEAR(sentAt[2], 65, 1);
    EXPECT_NEAR(sentAt[3], 200, 1);
    EXPECT_EQ(failures, 1) << "the player hears of the first failure only";
    EXPECT_EQ(store->Kit().PendingPurchases().size(), 1u);
    // Later game data does not start a purchase that waits for the next start.
    player->OnGetGameDataComplete.Raise();
    Settle();
    // Five is the first validation plus four retries. The game data event added none, although the
    // purchase is still pending.
    EXPECT_EQ(validations.size(), 5u);
}

TEST_F(IAPManagerTest, TheReceiptTravelsAsItsOwnUtf8Bytes) {
    // The title becomes part of the receipt, which is how letters outside ASCII get into it. It is
    // set before the store starts.
    engine::Settings::Set("store.title." + kPack, "Œufs à rouler ✓");
    StartStore();
    // No answer is set up, so the purchase stays pending and its receipt can be read from the
    // store for comparison.
    BuyPaid();
    ASSERT_EQ(validations.size(), 1u);
    const auto pending = store->Kit().PendingPurchases();
    ASSERT_EQ(pending.size(), 1u);
    const std::string sent = FromBase64(validations[0]["receipt"].get<std::string>());
    // The receipt travels in Base64. Decoded, it must match the store's receipt byte for byte.
    EXPECT_EQ(sent, pending[0].receipt);
    // The bytes are spelled out so that the check does not depend on the encoding of this source:
    // C5 92 is Œ, C3 A0 is à and E2 9C 93 is ✓.
    EXPECT_NE(sent.find("\xC5\x92ufs \xC3\xA0 rouler \xE2\x9C\x93"), std::string::npos)
        << "not replaced by question marks";
    EXPECT_EQ(sent.find('?'), std::string::npos);
}

// ---------------------------------------------------------------- the buyer

TEST_F(IAPManagerTest, APendingPurchaseIsValidatedOnlyForThePlayerWhoBoughtIt) {
    StartStore();
    validate = [](const json&) { return Validated({Entry(kPack, "PROCESSED")}); };
    // The payment goes through one second after the purchase, which leaves time to switch accounts
    // in between. Both the delay and the outcome must be set before buying.
    engine::Settings::Set("store.deferSeconds", 1.0);
    store->Kit().Script(StorePurchaseOutcome::Deferred);
    store->BuyConsumable(kPack);
    Settle();
    // Another account signs in before the payment goes through.
    player->playerCredentials.playerId = "p-2";
    player->playerCredentials.jwtToken = "token-2";
    // Comes while the payment is still open. The two seconds after it take the clock past the
    // one-second delay.
    player->OnGetGameDataComplete.Raise();
    RunSeconds(2);
    EXPECT_TRUE(validations.empty()) << "never validated for whoever plays now";
    // The same event once more, now with the payment through. Game data for p-2 must not pick up a
    // purchase made by p-1.
    player->OnGetGameDataComplete.Raise();
    Settle();
    EXPECT_TRUE(validations.empty());
    EXPECT_EQ(store->Kit().PendingPurchases().size(), 1u);
    // The buyer is back.
    player->playerCredentials.playerId = "p-1";
    player->playerCredentials.jwtToken = "token-1";
    // The credentials are changed before the event, since the event is what makes the manager look
    // through the waiting purchases for the current player.
    player->OnGetGameDataComplete.Raise();
    Settle();
    ASSERT_EQ(validations.size(), 1u);
    EXPECT_EQ(validations[0]["uid"], "p-1");
    EXPECT_EQ(successes, std::vector<int>{150});
    EXPECT_TRUE(store->Kit().PendingPurchases().empty());
}

TEST_F(IAPManagerTest, AnAnswerThatArrivesAfterAnAccountSwitchWaitsForItsAccount) {
    StartStore();
    BuyPaid();  // sent for p-1, not answered yet
    ASSERT_EQ(validations.size(), 1u);
    // Only the id changes and no event is raised, so the request for p-1 is still open when its
    // answer arrives.
    player->playerCredentials.playerId = "p-2";
    // Answers the open request by hand. The purchase was credited by the server, but the answer is
    // set aside because another player is signed in.
    ASSERT_TRUE(fake->Respond("/iap/purchase/validate", Validated({Entry(kPack, "PROCESSED")})));
    Settle();
    EXPECT_TRUE(successes.empty()) << "p-2 is not told of p-1's purchase";
    EXPECT_EQ(Confirmations(), 0u);
    // The server credited p-1 the first time, so the repeated request is answered as already
    // processed. That is enough to confirm the purchase.
    validate = [](const json&) { return Validated({Entry(kPack, "ALL_READY_PROCESSED")}); };
    player->playerCredentials.playerId = "p-1";
    player->OnGetGameDataComplete.Raise();
    Settle();
    ASSERT_EQ(validations.size(), 2u);
    EXPECT_EQ(validations[1]["uid"], "p-1");
    EXPECT_EQ(Confirmations(), 1u);
}

// ---------------------------------------------------------------- buying and the store's state

struct BuyCase {
    const char* name;
    // Brings the store into the state of the case. It runs before the listeners are added, so
    // events raised by the preparation are not recorded.
    std::function<void(IAPManagerTest&)> arrange;
    std::string productId;
    // Has to match the text the listener writes, so an error also carries the product id.
    std::string outcome;  // the event raised after OnIapBuyStart
};
void PrintTo(const BuyCase& c, std::ostream* os) { *os << c.name; }

class BuyOutcomes : public IAPManagerTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyOutcomes, EndInTheirEvent) {
    const auto& c = GetParam();
    c.arrange(*this);
    std::vector<std::string> events;
    store->OnIapBuyStart.Add([&] { events.push_back("start"); });
    store->OnIapBuyErrorNotInitialized.Add([&] { events.push_back("not initialised"); });
    store->OnIapBuyError.Add([&](const std::string& id) { events.push_back("error " + id); });
    store->OnIapBuyCanceled.Add([&] { events.push_back("cancelled"); });
    store->BuyConsumable(c.productId);
    Settle();
    // The whole list is compared, so the start must come first, exactly one ending must follow,
    // and no second event may slip in.
    EXPECT_EQ(events, (std::vector<std::string>{"start", c.outcome}));
    // The product id is kept even when the purchase is refused.
    EXPECT_EQ(store->purchase_product_id, c.productId);
    EXPECT_TRUE(validations.empty());
    EXPECT_TRUE(store->Kit().PendingPurchases().empty());
}

// The first two cases never get a running store and end as not initialised. The next two have one
// that cannot sell the product, and in the last two the scripted purchase itself is cancelled or
// declined. None leaves anything to validate or to confirm.
INSTANTIATE_TEST_SUITE_P(
    Refusals, BuyOutcomes,
    ::testing::Values(
        BuyCase{"storeNotStarted", [](IAPManagerTest&) {}, kPack, "not initialised"},
        BuyCase{"storeFailedToStart",
                [](IAPManagerTest& t) {
                    engine::Settings::Set("store.initialises", false);
                    t.store->GetProductsAPI();
                    t.Settle();
                },
                kPack, "not initialised"},
        BuyCase{"unknownToTheStore", [](IAPManagerTest& t) { t.StartStore(); }, "pellory.varnels.prod.other",
                "error pellory.varnels.prod.other"},
        BuyCase{"notForSale",
                [](IAPManagerTest& t) {
                    // The setting is a list separated by commas. The product stands second and
                    // after a space, so the case also covers splitting and trimming.
                    engine::Settings::Set("store.unavailableProducts", "x, " + kPack);
                    t.StartStore();
                },
                kPack, "error " + kPack},
        BuyCase{"cancelled",
                [](IAPManagerTest& t) {
                    t.StartStore();
                    t.store->Kit().Script(StorePurchaseOutcome::Cancelled);
                },
                kPack, "cancelled"},
        BuyCase{"declined",
                [](IAPManagerTest& t) {
                    t.StartStore();
                    t.store->Kit().Script(StorePurchaseOutcome::Failed);
                },
                kPack, "error " + kPack}));

TEST_F(IAPManagerTest, TheSheetAsksThePlayerCancelEndsThePurchaseAndConfirmPays) {
    StartStore();
    validate = [](const json&) { return Validated({Entry(kPack, "PROCESSED")}); };
    int cancels = 0;
    store->OnIapBuyCanceled.Add([&] { ++cancels; });
    // No outcome is scripted here, so the store shows its sheet and waits until the test cancels
    // or confirms it.
    store->BuyConsumable(kPack);
    Settle();
    EXPECT_TRUE(store->Kit().SheetShown());
    store->Kit().CancelSheet();
    Settle();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(store->Kit().SheetShown());
    store->BuyConsumable(kPack);
    Settle();
    EXPECT_TRUE(store->Kit().SheetShown());
    // Covers the cancelled attempt too: neither that one nor the sheet now open has sent a
    // validation.
    EXPECT_TRUE(validations.empty()) << "nothing is paid before the player confirms";
    store->Kit().ConfirmSheet();
    Settle();
    EXPECT_FALSE(store->Kit().SheetShown());
    EXPECT_EQ(validations.size(), 1u);
    EXPECT_EQ(successes, std::vector<int>{150});
}

TEST_F(IAPManagerTest, TheStoreStartsOnceWithTheFirstCatalogueThatHasProducts) {
    // Keeps the fixture's products aside while the catalogue is emptied for the first fetch.
    const json products = catalogue;
    catalogue = json::array();
    store->GetProductsAPI();
    Settle();
    EXPECT_FALSE(store->IsInitialized()) << "a store with nothing to sell does not start";
    catalogue = products;
    StartStore();
    EXPECT_EQ(store->GetProductsForGameView("KEEP_PLAYING").size(), 1u);
    // A product new in a later catalogue is not the store's until the next launch.
    catalogue.push_back(Product("pellory.varnels.prod.keepplayinglarge", "KEEP_PLAYING", 3));
    store->GetProductsAPI();
    Settle();
    // The catalogue data grows to two, but the view still lists one product, because it leaves out
    // what the running store was not started with.
    EXPECT_EQ(store->productsData.size(), 2u);
    EXPECT_EQ(store->GetProductsForGameView("KEEP_PLAYING").size(), 1u);
    size_t starts = 0;
    // Counts each logged call that begins with this word, longer entries included. Two are
    // expected in all, with the later fetch adding none.
    for (const auto& call : store->Kit().Calls()) starts += call.rfind("Initialize", 0) == 0;
    EXPECT_EQ(starts, 2u);
}

TEST_F(IAPManagerTest, OnlyTheLowestWeightProductOfAViewTellsWhetherItsOfferRuns) {
    // The duration holds the moment an offer ends, in server time, so the cases are built around
    // the current second.
    const int64_t now = ServerTime::Current();
    catalogue = json::array({Product("a", "STARTER_PACK", 1, {{"duration", now}}),
                             Product("b", "STARTER_PACK", 2, {{"duration", now + 600}})});
    EXPECT_FALSE(store->IsTimedProductAvailable(GlobalEnums::IapGameViewType::STARTER_PACK)) << "no store yet";
    StartStore();
    // Product a has the lowest weight and ends at this very second, which counts as over. The 600
    // seconds left on b do not help.
    EXPECT_FALSE(store->IsTimedProductAvailable(GlobalEnums::IapGameViewType::STARTER_PACK))
        << "the first one ends this second";
    // Now the roles are swapped: a has one second left and b has ended, and the offer runs. New
    // end times take effect with a plain fetch, without starting the store again.
    catalogue[0]["duration"] = now + 1;
    catalogue[1]["duration"] = now;
    store->GetProductsAPI();
    Settle();
    EXPECT_TRUE(store->IsTimedProductAvailable(GlobalEnums::IapGameViewType::STARTER_PACK));
}

// ---------------------------------------------------------------- the next start

// Starts the manager again as a new launch would: a fresh manager and store over the same data.
class RestartTest : public IAPManagerTest {
protected:
    void Restart() {
        // The old manager is destroyed at once, so it is gone before the new one is built and
        // Instance() finds the new one. The store pointer is invalid from here until it is set
        // again below.
        engine::DestroyImmediate(store->gameObject());
        for (auto& t : GameScenes::ManagerTemplates())
            if (t.name == "IAPManager") engine::Instantiate(t);
        Settle(2);
        store = IAPManager::Instance();
        ASSERT_NE(store, nullptr);
        // Listeners went away with the old manager. Only the success listener is added back, so
        // failures after a restart are not counted.
        store->OnIapValidatePurchaseSuccess.Add([this](int rolls) { successes.push_back(rolls); });
    }
};

TEST_F(RestartTest, APurchaseNeverConfirmedIsDeliveredAgainAtTheNextStartAndCreditedOnce) {
    StartStore();
    BuyPaid();  // validated, but the answer never comes back
    ASSERT_EQ(validations.size(), 1u);
    const std::string receipt = validations[0]["receipt"];
    Restart();
    // Set before StartStore, because starting the store is what delivers the pending purchase and
    // sends its validation.
    validate = [](const json&) { return Validated({Entry(kPack, "ALL_READY_PROCESSED")}); };
    StartStore();
    ASSERT_EQ(validations.size(), 2u) << "validated again as soon as the store started";
    // The same receipt shows that this is the old purchase delivered again and not a new one.
    EXPECT_EQ(validations[1]["receipt"], receipt);
    // The player is told of a success with zero rolls, since the server had already credited the
    // purchase at the first request.
    EXPECT_EQ(successes, std::vector<int>{0});
    EXPECT_TRUE(store->Kit().PendingPurchases().empty());
    Restart();
    StartStore();
    // The count runs on across restarts because it belongs to the fixture, so an unchanged two
    // means the third start sent nothing.
    EXPECT_EQ(validations.size(), 2u) << "a confirmed purchase is not delivered again";
}

}  // namespace
