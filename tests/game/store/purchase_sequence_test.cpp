// The world session's out-of-rolls sequence through a purchase and back to a throw, over the real
// store popups and the store stand-in.
#include <gtest/gtest.h>

#include "game/scenes/store_templates.h"
#include "game/store/keep_playing_iap_popup.h"
#include "game/store/out_of_rolls_iap_popup.h"
#include "tests/game/store/store_fixture.h"
#include "tests/support/scenario_harness.h"

namespace {

using S = GameplayState;
using P = GlobalEnums::UIPopupId;
using storetest::Entry;
using storetest::json;
using storetest::Product;

// Runs the world session with a catalogue of two products and a validation handler that credits
// the bought rolls, so that the tests can follow the number of rolls from purchase to throw.
class PurchaseSequence : public testsupport::ScenarioHarness {
protected:
    void SetUp() override {
        ScenarioHarness::SetUp();
        // The store's own popups in place of the harness's plain ones.
        StoreTemplates::Configure(*ui);
        // The pack is worth 150 rolls and the special offer 300. The offer's "duration" is set one
        // hour past the current time, so it does not run out during the test.
        server.iapProducts = json::array(
            {Product(storetest::kPack, "KEEP_PLAYING", 1),
             Product("pellory.varnels.prod.outofrollsspecial", "OUT_OF_ROLLS", 1,
                     {{"duration", Now() + 3600}, {"rewardAmount", 300}})});
        fake->SetHandler([this](const engine::HttpRequest& request) -> std::optional<engine::HttpResponse> {
            // Only purchase validation is answered here; any other request goes on to the
            // harness's server.
            if (request.url.find("/iap/purchase/validate") == std::string::npos) return server.Answer(request);
            const auto body = json::parse(request.body);
            const int rolls = body["productId"] == storetest::kPack ? 150 : 300;
            // Must come before the reply is built, because BalanceJson reads the server's rolls
            // and the client has to receive the balance with the purchase in it.
            server.rolls += rolls;
            return engine::FakeHttpTransport::Reply(
                200, json{{"code", 1000},
                          {"rewards", json::array({Entry(body["productId"], "PROCESSED", rolls)})},
                          {"balance", server.BalanceJson()}}
                         .dump());
        });
        // The store started with the catalogue, as the start-up chain leaves it.
        store = IAPManager::Instance();
        store->GetProductsAPI();
        // The popups take their products from the store, so it has to be ready before the world is
        // entered. A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(RunUntil([this] { return store->IsInitialized(); }, 2));
    }

    // Buys in the popup now shown: the keep-playing popup's first pack, or the special offer.
    void BuyIn(P popupId) {
        // The outcome is scripted before the click, because the click starts the purchase.
        store->Kit().Script(StorePurchaseOutcome::Paid);
        if (popupId == P::KeepPlayingIapPopup) {
            auto* popup = dynamic_cast<KeepPlayingIapPopup*>(ui->GetPopup(popupId));
            ASSERT_TRUE(popup && !popup->Buttons().empty());
            ASSERT_TRUE(popup->Buttons().front()->button->Click());
        } else {
            auto* popup = dynamic_cast<OutOfRollsIapPopup*>(ui->GetPopup(popupId));
            // Checks that the popup has its product before clicking, so that an offer shown
            // without one fails here and not later as a missing purchase.
            ASSERT_TRUE(popup && popup->iapProduct);
            ASSERT_TRUE(popup->button->Click());
        }
    }

    IAPManager* store = nullptr;
};

// Starts with no rolls, so the offer comes up on entry. The purchase brings 0 to 150 and the throw
// takes one, which leaves 149.
TEST_F(PurchaseSequence, AtWorldEntryAPackBoughtInTheKeepPlayingOfferLeadsToAThrow) {
    server.rolls = 0;
    EnterWorld();
    RunInput({{"keep-playing offer", [this] { return PopupShown(P::KeepPlayingIapPopup); },
               [this] { BuyIn(P::KeepPlayingIapPopup); }},
              Close(P::PurchaseSuccessfulPopup), Tap()});
    ASSERT_TRUE(RunUntil([this] { return server.gamesEnded == 1; }));
    EXPECT_TRUE(HasSubsequence(Trace(), {S::OutOfRollsStart, S::CheckStartRateUs, S::OnboardingBeforeGetRollStart,
                                         S::RollReady, S::Rolling}))
        << Describe(Trace());
    EXPECT_EQ(server.rolls, 149);
    EXPECT_FALSE(PopupShown(P::GetMoreRollsPopup)) << "no free options after a purchase";
}

// One roll is used up, then 300 are bought and one of them is thrown: 1 - 1 + 300 - 1 = 299, with
// two games ended.
TEST_F(PurchaseSequence, AfterTheLastRollTheSpecialOfferBoughtLeadsToTheNextThrow) {
    server.rolls = 1;
    EnterWorld();
    // Each step waits for its condition before it acts. The keep-playing offer is closed without
    // buying, which leads on to the special offer; its step also waits for the OutOfRolls state,
    // so it cannot act before the session has got there.
    RunInput({Tap("the last roll"),
              {"keep-playing offer", [this] { return State() == S::OutOfRolls && PopupShown(P::KeepPlayingIapPopup); },
               [this] { ClosePopup(P::KeepPlayingIapPopup); }},
              {"special offer", [this] { return PopupShown(P::OutOfRollsIapPopup); },
               [this] { BuyIn(P::OutOfRollsIapPopup); }},
              Close(P::PurchaseSuccessfulPopup), Tap("the bought roll")});
    ASSERT_TRUE(RunUntil([this] { return server.gamesEnded == 2; }));
    EXPECT_TRUE(HasSubsequence(Trace(), {S::OutOfRolls, S::OnboardingBeforeGetRollStart, S::RollReady, S::Rolling}))
        << Describe(Trace());
    EXPECT_EQ(server.rolls, 299);
    EXPECT_FALSE(PopupShown(P::GetMoreRollsPopup));
}

}  // namespace
