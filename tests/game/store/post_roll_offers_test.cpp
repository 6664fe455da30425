// The post-roll ad offers: which one a roll gets, and how an accepted, declined or failed offer
// hands the roll back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/localization.h"
#include "engine/data/enum_names.h"
#include "tests/game/store/ads_fixture.h"

namespace {

using adstest::AdsFixture;
using adstest::CurrencyType;
using adstest::UIPopupId;
using adstest::json;
using adstest::Video;
using A = AdsManager;

// Sets the seven low bits. The cases that use it show that a refusal comes from another condition,
// not from a flag that was left out.
constexpr int32_t kAllFlags = 127;

// Puts the player in a state where each offer can appear: no countdown, a started game and one
// offer left on each counter. A test then takes away just the condition it is about, so a new
// offer type needs its counter stocked here too.
class PostRollOffers : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        engine::Localization::LoadJson(R"({"TXT_ONBOARDING_AD_5_DICE":"Get {RL} rolls","TXT_NOT_NOW":"Not now"})");
        // Early offers show only at zero; the RollsToGo case sets 1 and gets nothing.
        player->rollsUntilNextAdOportunity = 0;
        // The start data has to be created before its gameId can be set through the arrow. The
        // zindle-streak claim later sends this id in its request body.
        player->diceGameStartData = DiceGameStartData{};
        player->diceGameStartData->gameId = "game-7";
        auto& counters = *player->adDeliveryData;
        // One left is the smallest stock that still allows an offer, and setting a counter to 0
        // makes its flag be passed over.
        counters.doubleBoardCashAdCounter = counters.doubleBoardRollsAdCounter = 1;
        counters.doubleTokensAfterRollingDoubleAdCounter = counters.snakeEyesAdCounter = 1;
        counters.doubleTokensAfterRollHigh8AdCounter = counters.rollsDeliveryAdCounter = 1;
        // This count fills {RL} in the text loaded above, so "Get {RL} rolls" shows as "Get 10
        // rolls" in the delivery popup.
        counters.rollsDeliveryItemsCount = 10;
    }
    void TearDown() override {
        // The texts are loaded through a static call and so outlive the fixture object; without
        // clearing them, later tests in the same program would see them.
        engine::Localization::Clear();
        AdsFixture::TearDown();
    }

    // The offer popup that shows, if any.
    std::optional<UIPopupId> ShownOfferId() const {
        // Returns the first match in list order, so a second offer open at the same time would go
        // unnoticed. A popup missing from the list reads as "no offer", which would let the tests
        // that expect none pass wrongly.
        for (auto id : {UIPopupId::WatchAd2xCashAfterDoublePopup, UIPopupId::WatchAd2xRolls,
                        UIPopupId::WatchAd2xAfterDoublePopup, UIPopupId::RollSnakeEyesPopup,
                        UIPopupId::WatchAd2xNextRollPopup, UIPopupId::AdDiceRollDeliveryPopup})
            if (ShownOffer(id)) return id;
        return std::nullopt;
    }
    // Accepting clicks button1 and declining clicks button2. The ASSERT macros need a void
    // function and leave only this helper, so a failed press does not stop the calling test; its
    // later expectations then fail as well.
    void Press(UIPopupId id, bool accept) {
        auto* popup = ShownOffer(id);
        ASSERT_NE(popup, nullptr) << engine::EnumToName(id);
        ASSERT_TRUE((accept ? popup->button1 : popup->button2)->Click());
    }
};

// ---------------------------------------------------------------- which offer

struct EarlyCase {
    const char* name;
    int32_t flags;
    // A pointer to member lets a table row name the counter to empty before any player exists.
    int32_t AdDeliveryData::*emptyCounter;  // a counter run out, or none
    int multiplier;
    int rollsUntilNext;
    // Empty when the roll should get no early offer; the same value gives both the expected return
    // and the expected popup.
    std::optional<UIPopupId> popup;
};

class EarlyOffer : public PostRollOffers, public ::testing::WithParamInterface<EarlyCase> {};

// Sets the flags, asks for the early offer, then runs the early reset. With CASH and DOUBLE set,
// the cash popup wins while its counter is 1; once that counter is 0, the same flags give the
// double popup.
TEST_P(EarlyOffer, TheFirstFlagWithOffersLeftIsOffered) {
    const auto& c = GetParam();
    // The access c.emptyCounter binds tighter than the .* operator, so this reads the pointer from
    // the case and applies it to the counters. A null pointer leaves each counter at 1.
    if (c.emptyCounter) (*player->adDeliveryData).*c.emptyCounter = 0;
    player->rollsUntilNextAdOportunity = c.rollsUntilNext;
    // The multiplier is set as a list entry plus an index rather than as a plain number, so the
    // list needs this one element before index 0 is valid.
    player->rollMultipliers = std::vector<RollMultiplierData>{RollMultiplierData{}};
    (*player->rollMultipliers)[0].multiplierValue = c.multiplier;
    player->currentRollMultiplierIndex = 0;
    ads->SetAdOportunities(c.flags);
    // The return value and the popup have to agree, because the caller takes true to mean that the
    // roll is held until the offer is settled.
    EXPECT_EQ(ads->TryShowPostRollAdOpportunity(), c.popup.has_value());
    EXPECT_EQ(ShownOfferId(), c.popup);
    ads->ResetEarlyAdOpportunities();
    // The reset keeps BREAKABLES and ROLLSDELIVERY if they were set and clears the rest. From CASH
    // | DOUBLE nothing remains; from ZINDLESTRIKE | ROLLSDELIVERY only ROLLSDELIVERY does.
    EXPECT_EQ(ads->GetAdOportunities(), c.flags & (A::BREAKABLES | A::ROLLSDELIVERY));
}

using D = AdDeliveryData;
// Rows with two flags fix the order of preference: cash before double, double rolls before snake
// eyes, snake eyes before the zindle streak. Multipliers 99 and 100 mark the limit from both
// sides: 99 still gets an offer, while 100 gets none even with all flags set. One roll left on the
// countdown blocks them in the same way.
INSTANTIATE_TEST_SUITE_P(
    , EarlyOffer,
    ::testing::Values(
        EarlyCase{"Cash", A::CASH | A::DOUBLE, nullptr, 1, 0, UIPopupId::WatchAd2xCashAfterDoublePopup},
        EarlyCase{"CashRunOutThenDouble", A::CASH | A::DOUBLE, &D::doubleBoardCashAdCounter, 1, 0,
                  UIPopupId::WatchAd2xAfterDoublePopup},
        EarlyCase{"Rolls", A::DOUBLEROLLS | A::SNAKEEYE, nullptr, 1, 0, UIPopupId::WatchAd2xRolls},
        EarlyCase{"SnakeEyes", A::SNAKEEYE | A::ZINDLESTRIKE, nullptr, 1, 0, UIPopupId::RollSnakeEyesPopup},
        EarlyCase{"ZindleStreak", A::ZINDLESTRIKE | A::ROLLSDELIVERY, nullptr, 1, 0, UIPopupId::WatchAd2xNextRollPopup},
        EarlyCase{"ZindleRunOut", A::ZINDLESTRIKE, &D::doubleTokensAfterRollHigh8AdCounter, 1, 0, {}},
        EarlyCase{"OnlyTheLateFlags", A::ROLLSDELIVERY | A::BREAKABLES, nullptr, 1, 0, {}},
        EarlyCase{"HighMultiplier", kAllFlags, nullptr, 100, 0, {}},
        EarlyCase{"JustBelowTheMultiplierLimit", A::DOUBLE, nullptr, 99, 0, UIPopupId::WatchAd2xAfterDoublePopup},
        EarlyCase{"RollsToGo", kAllFlags, nullptr, 1, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LateCase {
    const char* name;
    int32_t flags;
    int multiplier;
    // Goes into rollsDeliveryAdCounter, so 0 means that no delivery is left.
    int counter;
    bool offered;
};

class LateOffer : public PostRollOffers, public ::testing::WithParamInterface<LateCase> {};

// The late offer reads the flags the early reset left.
TEST_P(LateOffer, ARollsDeliveryFollowsTheEarlyReset) {
    const auto& c = GetParam();
    player->adDeliveryData->rollsDeliveryAdCounter = c.counter;
    player->rollMultipliers = std::vector<RollMultiplierData>{RollMultiplierData{}};
    (*player->rollMultipliers)[0].multiplierValue = c.multiplier;
    player->currentRollMultiplierIndex = 0;
    // The order matters: flags first, then the early reset, then the late offer. If the reset also
    // cleared ROLLSDELIVERY, the Delivery case would lose its popup.
    ads->SetAdOportunities(c.flags);
    ads->ResetEarlyAdOpportunities();
    EXPECT_EQ(ads->TryShowPostRollResultsAdOpportunity(), c.offered);
    auto* popup = ShownOffer(UIPopupId::AdDiceRollDeliveryPopup);
    // Compares presence with the expectation and stops on a mismatch, so the texts below are read
    // only for a case that should have a popup.
    ASSERT_EQ(popup != nullptr, c.offered);
    if (popup) {
        EXPECT_EQ(popup->button1Text->text(), "Get 10 rolls");
        EXPECT_EQ(popup->button2Text->text(), "Not now");
    }
}

// A multiplier of 100 stops the early offers but not this one, which is why that row expects a
// delivery. An empty counter or a missing ROLLSDELIVERY flag still refuses it.
INSTANTIATE_TEST_SUITE_P(, LateOffer,
                         ::testing::Values(LateCase{"Delivery", A::ROLLSDELIVERY, 1, 1, true},
                                           LateCase{"HighMultiplierAfterTheEarlyReset", kAllFlags, 100, 1, true},
                                           LateCase{"NoDeliveryLeft", A::ROLLSDELIVERY, 1, 0, false},
                                           LateCase{"NotLow", kAllFlags & ~A::ROLLSDELIVERY, 1, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- accepted offers

struct ClaimCase {
    const char* name;
    A::ADOPORTUNITY flag;
    UIPopupId popup;
    // Serves both as the key of the scripted reply and as the text by which the claim requests are
    // counted.
    const char* path;
    const char* source;
    json reward;
    // What the completion callback has to report, including any entry of amount 0.
    AdsManager::Rewards expected;
};

class AcceptedOffer : public PostRollOffers, public ::testing::WithParamInterface<ClaimCase> {};

// Follows one offer from popup to payout: accept, watch the ad, send the claim, then report the
// rewards once. The claim may go out only after the ad has closed, so requests are counted both
// before and after time has run.
TEST_P(AcceptedOffer, TheAdIsWatchedThenTheClaimPaysAndTheMapTellsIt) {
    const auto& c = GetParam();
    // The reply carries a balance of 40 rolls that matches none of the rewards. Finding 40 on the
    // player at the end shows that the balance comes from the answer and is not added up locally.
    replies[c.path] = json{{"code", 200}, {"reward", c.reward}, {"adType", "X"}, {"adCount", 0},
                           {"balance", {{"rolls", 40}, {"tokens", 7}}}}
                          .dump();
    ads->SetAdOportunities(c.flag);
    // The rolls delivery belongs to the late offer and the other flags to the early one; asking
    // through the wrong method would return false.
    ASSERT_TRUE(c.flag == A::ROLLSDELIVERY ? ads->TryShowPostRollResultsAdOpportunity()
                                           : ads->TryShowPostRollAdOpportunity());
    Press(c.popup, true);
    EXPECT_EQ(plugin->mRVSource, c.source);
    EXPECT_EQ(fake->CountRequests(c.path), 0u) << "not before the ad has closed";
    // Long enough for the scripted ad to play and close and for the claim to be answered.
    RunSeconds(5);
    EXPECT_EQ(fake->CountRequests(c.path), 1u);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0], c.expected);
    // Both are counts, so a sum of zero means that neither the failed nor the declined path ran
    // beside the completed one.
    EXPECT_EQ(failed + rejected, 0);
    EXPECT_EQ(player->playerData.balance.rolls, 40);
}

const json kTokens = json{{"currencyCode", "TOKENS"}, {"amount", 30}};
// The result starts with the offer's own currency at 0 and adds what the server paid under its own
// code. Cash paid as 250 ATM_CASH gives just that entry; cash paid as 30 TOKENS gives ATM_CASH 0
// and TOKENS 30. An unknown code is dropped, which leaves snake eyes with TOKENS 0.
INSTANTIATE_TEST_SUITE_P(
    , AcceptedOffer,
    ::testing::Values(
        ClaimCase{"Cash", A::CASH, UIPopupId::WatchAd2xCashAfterDoublePopup, "/adDelivery/doubleCash",
                  "Gameplay: 2X ATM Cash", {{"currencyCode", "ATM_CASH"}, {"amount", 250}},
                  {{CurrencyType::ATM_CASH, 250}}},
        ClaimCase{"CashPaidInTokens", A::CASH, UIPopupId::WatchAd2xCashAfterDoublePopup, "/adDelivery/doubleCash",
                  "Gameplay: 2X ATM Cash", kTokens, {{CurrencyType::ATM_CASH, 0}, {CurrencyType::TOKENS, 30}}},
        ClaimCase{"Rolls", A::DOUBLEROLLS, UIPopupId::WatchAd2xRolls, "/adDelivery/doubleRollsBoardReward",
                  "Gameplay: 2X Rolls", {{"currencyCode", "ROLLS"}, {"amount", 4}}, {{CurrencyType::ROLLS, 4}}},
        ClaimCase{"Double", A::DOUBLE, UIPopupId::WatchAd2xAfterDoublePopup, "/adDelivery/afterRollingDouble",
                  "Gameplay: Double", kTokens, {{CurrencyType::TOKENS, 30}}},
        ClaimCase{"SnakeEyes", A::SNAKEEYE, UIPopupId::RollSnakeEyesPopup, "/adDelivery/snakeEyes",
                  "Gameplay: Snake Eyes", kTokens, {{CurrencyType::TOKENS, 30}}},
        ClaimCase{"UnknownCurrencySkipped", A::SNAKEEYE, UIPopupId::RollSnakeEyesPopup, "/adDelivery/snakeEyes",
                  "Gameplay: Snake Eyes", {{"currencyCode", "SEASHELLS"}, {"amount", 3}}, {{CurrencyType::TOKENS, 0}}},
        ClaimCase{"Delivery", A::ROLLSDELIVERY, UIPopupId::AdDiceRollDeliveryPopup, "/adDelivery/roll",
                  "Gameplay: Roll Delivery", {{"currencyCode", "ROLLS"}, {"amount", 10}}, {{CurrencyType::ROLLS, 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A claim answered without a body confirms nothing: the map shows none of an earlier claim's reward.
TEST_F(PostRollOffers, AnEmptyClaimAnswerShowsNoEarlierReward) {
    RewardResultData earlier;
    earlier.currencyCode = "TOKENS";
    earlier.amount = 500;
    // Stands for what a previous claim left on the player. If the empty answer did not replace it,
    // the result below would show 500 tokens.
    player->adRewards = {earlier};
    replies["/adDelivery/afterRollingDouble"] = "";
    ads->SetAdOportunities(A::DOUBLE);
    ASSERT_TRUE(ads->TryShowPostRollAdOpportunity());
    Press(UIPopupId::WatchAd2xAfterDoublePopup, true);
    RunSeconds(5);
    // Even an answer without content completes the offer once, so the roll is not left waiting.
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0], (AdsManager::Rewards{{CurrencyType::TOKENS, 0}}));
}

// The zindle-streak ad pays nothing at once; the next early offer claims it instead of a popup.
TEST_F(PostRollOffers, TheZindleStreakIsClaimedByTheNextEarlyOffer) {
    // This answer uses a "rewards" list where the other claims use a single "reward". Amount and
    // itemCount differ on purpose: the result expects 40 tokens from amount but 2 energy from
    // itemCount, not 99.
    replies["/adDelivery/afterRollingHigher8"] =
        json{{"code", 200},
             {"rewards", json::array({{{"currencyCode", "TOKENS"}, {"amount", 40}, {"itemCount", 1}},
                                      {{"currencyCode", "ATM_ENERGY"}, {"amount", 99}, {"itemCount", 2}}})},
             {"adCount", 0},
             {"balance", {{"rolls", 30}}}}
            .dump();
    ads->SetAdOportunities(A::ZINDLESTRIKE);
    ASSERT_TRUE(ads->TryShowPostRollAdOpportunity());
    Press(UIPopupId::WatchAd2xNextRollPopup, true);
    RunSeconds(5);
    // With nothing to pay yet, the roll is handed back through the failed callback even though the
    // ad was watched to its end. The watched mark is what carries the reward forward.
    EXPECT_EQ(failed, 1) << "the roll goes on";
    EXPECT_TRUE(ads->watchedAdZindleStrike);
    EXPECT_EQ(fake->CountRequests("afterRollingHigher8"), 0u);

    // Some rolls later, still counting down: the reward waits.
    ads->ResetAllAdOpportunities();
    // Clearing the flags does not clear the watched mark, and the countdown holds back the claim
    // just as it holds back a popup.
    player->rollsUntilNextAdOportunity = 2;
    EXPECT_FALSE(ads->TryShowPostRollAdOpportunity());
    EXPECT_TRUE(ads->watchedAdZindleStrike);

    player->rollsUntilNextAdOportunity = 0;
    // The claim names two games, so distinct ids show that the current one and the previous one
    // are not mixed up.
    player->previousGameId = "game-7";
    player->diceGameStartData->gameId = "game-8";
    // CASH still has an offer left and would show its popup, so this also checks that the pending
    // claim goes first.
    ads->SetAdOportunities(A::CASH);
    // True without a popup: the claim itself now holds the roll, and the completed callback
    // releases it.
    EXPECT_TRUE(ads->TryShowPostRollAdOpportunity());
    EXPECT_FALSE(ShownOfferId());
    Settle();
    // Stops here unless exactly one claim was sent, which also makes it valid to take the last
    // request below.
    ASSERT_EQ(fake->CountRequests("afterRollingHigher8"), 1u);
    const auto body = json::parse(fake->Requests().back().body);
    EXPECT_EQ(body["gameId"], "game-8");
    EXPECT_EQ(body["previousGameId"], "game-7");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0], (AdsManager::Rewards{{CurrencyType::TOKENS, 40}, {CurrencyType::ATM_ENERGY, 2}}));
    // The mark has to be cleared by the claim, or the next early offer would claim the same ad
    // again.
    EXPECT_FALSE(ads->watchedAdZindleStrike);
}

// ---------------------------------------------------------------- declined and failed offers

TEST_F(PostRollOffers, ADeclineIsReportedAndResetsThePromptCounterBeforeTheRollGoesOn) {
    ads->SetAdOportunities(A::SNAKEEYE);
    ASSERT_TRUE(ads->TryShowPostRollAdOpportunity());
    // Declining sends a request to /adDelivery/none, and the rejected callback waits for its
    // answer. Only after Settle may the count reach 1.
    Press(UIPopupId::RollSnakeEyesPopup, false);
    EXPECT_EQ(rejected, 0) << "not before the server answered";
    Settle();
    EXPECT_EQ(rejected, 1);
    EXPECT_EQ(fake->CountRequests("/adDelivery/none"), 1u);
    auto events = EventsNamed("Opted out");
    ASSERT_EQ(events.size(), 1u);
    // A decline is reported under the same source text that the accepted snake eyes offer gives
    // the ad plug-in.
    EXPECT_EQ(servicestest::TextOf(events[0].properties, "Source"), "Gameplay: Snake Eyes");
    EXPECT_FALSE(ShownOfferId());
}

// The double offer declines itself when its countdown has run out.
TEST_F(PostRollOffers, TheDoubleOfferDeclinesWhenItsCountdownEnds) {
    ads->SetAdOportunities(A::DOUBLE);
    ASSERT_TRUE(ads->TryShowPostRollAdOpportunity());
    // 64 frames of 0.1 s make 6.4 s, short of the 6.6 s total. The four frames below bring it to
    // 6.8 s. Staying 0.2 s away on both sides keeps rounding in the summed frame times from
    // deciding the result.
    for (int i = 0; i < 64; ++i) app.RunFrame(0.1);
    EXPECT_TRUE(ShownOffer(UIPopupId::WatchAd2xAfterDoublePopup)) << "1.1 s, then 5.5 s";
    for (int i = 0; i < 4; ++i) app.RunFrame(0.1);
    EXPECT_FALSE(ShownOffer(UIPopupId::WatchAd2xAfterDoublePopup));
    Settle();
    // Running out of time ends in the same callback as pressing the decline button.
    EXPECT_EQ(rejected, 1);
}

struct FailCase {
    const char* name;
    bool ready;
    Video video;
    // Whether the player is told that no ad is available. Closing the ad early is the player's own
    // choice and shows no such message.
    bool popup;
};

class FailedOffer : public PostRollOffers, public ::testing::WithParamInterface<FailCase> {};

// No ad, an ad that fails to play, or one closed before its end: nothing is claimed and the roll goes on.
TEST_P(FailedOffer, NothingIsClaimedAndTheRollGoesOn) {
    const auto& c = GetParam();
    kit().script.rewardedVideoAvailable = c.ready;
    // Availability is scripted both overall and for the placement, and the case without an ad
    // turns off both.
    if (!c.ready) kit().script.unavailablePlacements.insert("Gameplay: 2X Rolls");
    kit().script.video = c.video;
    ads->SetAdOportunities(A::DOUBLEROLLS);
    ASSERT_TRUE(ads->TryShowPostRollAdOpportunity());
    Press(UIPopupId::WatchAd2xRolls, true);
    RunSeconds(5);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(completed.empty());
    // Matches the common start of the claim paths and of the decline path, so it rules out a
    // reported decline as well as a claim.
    EXPECT_EQ(fake->CountRequests("/adDelivery/"), 0u);
    // Compares two truth values: the error has to appear in the cases that expect it and be absent
    // in the other.
    EXPECT_EQ(ShownError() == ErrorType::NoAdAvailableContinue, c.popup);
}

// The NoAd row scripts a video that would be watched, so its failure can come only from the
// missing ad.
INSTANTIATE_TEST_SUITE_P(, FailedOffer,
                         ::testing::Values(FailCase{"NoAd", false, Video::Watched, true},
                                           FailCase{"FailsToPlay", true, Video::Fails, true},
                                           FailCase{"ClosedBeforeItsEnd", true, Video::Skipped, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the ad plug-in an accepted offer cannot show an ad: the roll must not wait for one.
TEST_F(PostRollOffers, WithoutThePluginAnAcceptedOfferFails) {
    ads->SetAdOportunities(A::CASH);
    ASSERT_TRUE(ads->TryShowPostRollAdOpportunity());
    // The plug-in goes away after the offer is already on screen, so the press itself meets the
    // missing plug-in. The manager holds its own pointer, which has to be cleared as well.
    plugins->ironSourcePluginInstance.reset();
    ads->ironSourcePlugin = nullptr;
    Press(UIPopupId::WatchAd2xCashAfterDoublePopup, true);
    // No frames run between the press and this check: the failure has to be reported within the
    // click.
    EXPECT_EQ(failed, 1);
}

}  // namespace
