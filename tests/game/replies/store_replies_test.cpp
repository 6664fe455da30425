/*
 * Feeds literal JSON replies about the store, ads, the membership card and order history through
 * the engine's record reader and checks the typed fields that come out. Two probe structs gather
 * the record types so that one reply text exercises several of them, and ExpectReplies pairs a
 * named text with a callback that inspects the filled probe. Enum values sent as names are read
 * back through getters that give nothing for an unknown name, while those sent as numbers land
 * straight in an enum field. The two shorter tests call WriteBody and ReadRecord directly, without
 * a probe.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/record.h"
#include "game/store/ad_records.h"
#include "game/store/free_daily_rolls_data.h"
#include "game/store/iap_records.h"
#include "game/store/membership_card_data.h"
#include "game/store/offer_wall_records.h"
#include "game/store/reward_order_records.h"
#include "tests/game/replies/reply_cases.h"

namespace {

using CashOrderStatus = GlobalEnums::CashOrderStatus;
using CurrencyType = GlobalEnums::CurrencyType;
using FreeDailyRollsState = GlobalEnums::FreeDailyRollsState;
using IapGameViewType = GlobalEnums::IapGameViewType;
using IapProductStatusType = GlobalEnums::IapProductStatusType;
using IapProductValidateCode = GlobalEnums::IapProductValidateCode;
using IapPromotionType = GlobalEnums::IapPromotionType;
using MembershipCardHolderStatus = GlobalEnums::MembershipCardHolderStatus;
using RewardStatus = GlobalEnums::RewardStatus;

// The store, ad and card records as the game-data, products, validation, offer-wall and ad-claim
// replies nest them.
struct StoreReplyProbe {
    // Lists are plain vectors and single objects are optionals, so a missing list reads as empty
    // while a missing object can still be told from one that was sent with default values.
    std::vector<IapProductData> iapProducts;
    std::vector<IapRewardProductData> rewards;
    std::vector<OfferWallResultData> offers;
    std::optional<FreeDailyRollsData> freeDailyRolls;
    std::optional<MembershipCardData> cardPuzzle;
    std::optional<AdDeliveryData> adDeliveryData;
    std::vector<ZindleStrikeRewardResultData> zindleRewards;
    std::vector<RewardData> catalog;
    // The names given here are the JSON keys the reply texts use, so renaming a field means
    // changing the texts too.
    ENGINE_RECORD(StoreReplyProbe, iapProducts, rewards, offers, freeDailyRolls, cardPuzzle, adDeliveryData,
                  zindleRewards, catalog)
};

TEST(ReplyStore, StoreAdAndCardReplies) {
    ExpectReplies<StoreReplyProbe>({
        {"full",
         R"({"iapProducts":[{"id":"pellory.varnels.prod.storesmallegg","status":"ACTIVE","listPrice":4.99,
                             "finalPrice":2.99,"rewardCurrency":"ROLLS","rewardAmount":300,"promotion":"BEST_OFFER",
                             "weight":2,"duration":1735000000,"gameView":"STARTER_PACK","imageURL":"https://img/egg.png"}],
             "rewards":[{"productId":"p1","quantity":1,"reward":{"currencyCode":"ROLLS","amount":300},
                         "code":"ALL_READY_PROCESSED"}],
             "offers":[{"uid":"u1","transactionId":"tx-9","title":"Play Gems","amount":120,"currencyId":"ROLLS",
                        "claimed":"false","createdAt":"2024-12-24T10:00:00Z"}],
             "freeDailyRolls":{"uid":"u1","nextAvailable":1735000000123,"lastReceived":1734913600,"streakDays":4,
                               "freeDailyRollsState":"NOT_AVAILABLE"},
             "cardPuzzle":{"expirationDate":1735082800,"cardHolderStatus":2,"collectedPiecesSet":[1,2,3,4,5,6]},
             "adDeliveryData":{"doubleBoardCashAdCounter":3,"rollsDeliveryItemsCount":25,"snakeEyesAdCounter":1},
             "zindleRewards":[{"reason":"ZINDLE","currencyCode":"ATM_ENERGY","amount":1,"itemCount":4}],
             "catalog":[{"rewardId":"r1","rewardName":"Gift card","priceAmount":9.99,"prizeAmount":5000,
                         "rewardLocation":["US","CA"],"enabled":true}]})",
         [](const StoreReplyProbe& r) {
             // This has to be an ASSERT because the next line indexes element 0. A failed assert
             // returns from the lambda before it can read past the end of the list.
             ASSERT_EQ(r.iapProducts.size(), 1u);
             const auto& product = r.iapProducts[0];
             EXPECT_EQ(product.GetStatus(), IapProductStatusType::ACTIVE);
             EXPECT_EQ(product.GetPromotion(), IapPromotionType::BEST_OFFER);
             // Pins the enumerator's number as well as its name: the text BEST_OFFER has to map to
             // the value 2.
             EXPECT_EQ(static_cast<int>(*product.GetPromotion()), 2);
             EXPECT_EQ(product.GetGameView(), IapGameViewType::STARTER_PACK);
             EXPECT_EQ(product.GetRewardCurrency(), CurrencyType::ROLLS);
             // 4.99 has no exact binary form, so the comparison allows the few last-place units
             // that EXPECT_FLOAT_EQ accepts.
             EXPECT_FLOAT_EQ(product.listPrice, 4.99f);
             EXPECT_FLOAT_EQ(product.finalPrice, 2.99f);
             EXPECT_EQ(product.duration, 1735000000);
             // The reply has no such key, and the missing URL reads as unset.
             EXPECT_FALSE(product.promoStickerVerticalLayoutURL);

             ASSERT_EQ(r.rewards.size(), 1u);
             // The spelling ALL_READY is the same in the reply and in the enum. Changing it on one
             // side alone would make the name unknown, and GetCode would then return nothing, as
             // it does for TOO_LATE further down.
             EXPECT_EQ(r.rewards[0].GetCode(), IapProductValidateCode::ALL_READY_PROCESSED);
             ASSERT_TRUE(r.rewards[0].reward);
             EXPECT_EQ(r.rewards[0].reward->amount, 300);

             ASSERT_EQ(r.offers.size(), 1u);
             EXPECT_EQ(r.offers[0].transactionId, "tx-9");
             // Offers name their currency in currencyId, products in rewardCurrency and rewards in
             // currencyCode, yet the getters lead to the same CurrencyType.
             EXPECT_EQ(r.offers[0].GetCurrency(), CurrencyType::ROLLS);
             // The word is quoted in the reply, so code that uses this field has to compare the
             // text; a test for non-empty text would take "false" for a yes.
             EXPECT_EQ(r.offers[0].claimed, "false") << "sent as text";
             EXPECT_FALSE(r.offers[0].claimedAt);

             ASSERT_TRUE(r.freeDailyRolls);
             // 1735000000123 is far above 2147483647, the largest signed 32-bit value, so the
             // field has to be 64 bits wide.
             EXPECT_EQ(r.freeDailyRolls->nextAvailable, int64_t{1735000000123});
             EXPECT_EQ(r.freeDailyRolls->GetState(), FreeDailyRollsState::NOT_AVAILABLE);
             EXPECT_EQ(static_cast<int>(*r.freeDailyRolls->GetState()), 1) << "numbered from 1";

             ASSERT_TRUE(r.cardPuzzle);
             // Unlike the product status, this one arrives as the number 2 and is compared without
             // a getter, which makes the enumerator's number part of the reply format.
             EXPECT_EQ(r.cardPuzzle->cardHolderStatus, MembershipCardHolderStatus::REVEALED);
             EXPECT_EQ(r.cardPuzzle->collectedPiecesSet.size(), 6u);

             ASSERT_TRUE(r.adDeliveryData);
             EXPECT_EQ(r.adDeliveryData->doubleBoardCashAdCounter, 3);
             EXPECT_EQ(r.adDeliveryData->rollsDeliveryItemsCount, 25);
             // The reply leaves this counter out, and it reads as 0 where an optional field would
             // be unset.
             EXPECT_EQ(r.adDeliveryData->doubleBoardRollsAdCounter, 0);

             ASSERT_EQ(r.zindleRewards.size(), 1u);
             EXPECT_EQ(r.zindleRewards[0].GetCurrency(), CurrencyType::ATM_ENERGY);
             // The reply sends itemCount 4 and amount 1, two different numbers, so a swap of the
             // two fields would show.
             EXPECT_EQ(r.zindleRewards[0].itemCount, 4);
             EXPECT_EQ(r.zindleRewards[0].amount, 1);

             ASSERT_EQ(r.catalog.size(), 1u);
             // priceAmount and prizeAmount differ by one letter. The values 9.99 and 5000 would
             // reveal a mix-up.
             EXPECT_FLOAT_EQ(r.catalog[0].priceAmount, 9.99f);
             EXPECT_EQ(r.catalog[0].prizeAmount, 5000);
             EXPECT_EQ(r.catalog[0].rewardLocation, (std::vector<std::string>{"US", "CA"}));
             EXPECT_FALSE(r.catalog[0].termsAndConditions);
         }},
        {"no keys", "{}",
         [](const StoreReplyProbe& r) {
             // An empty object still counts as a valid reply, so none of the probe's keys is
             // required.
             EXPECT_TRUE(r.iapProducts.empty());
             EXPECT_TRUE(r.rewards.empty());
             EXPECT_FALSE(r.freeDailyRolls);
             EXPECT_FALSE(r.cardPuzzle);
             EXPECT_FALSE(r.adDeliveryData);
         }},
        {"nulls, numbers and unknown names",
         R"({"iapProducts":[{"id":"p2","promotion":"","gameView":null,"listPrice":null}],
             "freeDailyRolls":{"freeDailyRollsState":"0","streakDays":null},
             "cardPuzzle":{"cardHolderStatus":null,"collectedPiecesSet":null},
             "rewards":[{"code":"TOO_LATE","reward":null}]})",
         [](const StoreReplyProbe& r) {
             ASSERT_EQ(r.iapProducts.size(), 1u);
             EXPECT_EQ(r.iapProducts[0].promotion, "");
             EXPECT_FALSE(r.iapProducts[0].GetPromotion());
             EXPECT_FALSE(r.iapProducts[0].gameView);
             // A null number reads as 0 and does not make the whole record fail. The null
             // streakDays below behaves the same way.
             EXPECT_FLOAT_EQ(r.iapProducts[0].listPrice, 0.0f) << "not an offer";
             ASSERT_TRUE(r.freeDailyRolls);
             // The state was sent as the text "0", which is not the name of a state. With the
             // states numbered from 1 it is not a valid number either, so the getter has nothing
             // to return.
             EXPECT_FALSE(r.freeDailyRolls->GetState());
             EXPECT_EQ(r.freeDailyRolls->streakDays, 0);
             ASSERT_TRUE(r.cardPuzzle);
             // A null status falls back to LOCKED, so a card with missing data does not pass for a
             // revealed one.
             EXPECT_EQ(r.cardPuzzle->cardHolderStatus, MembershipCardHolderStatus::LOCKED);
             EXPECT_TRUE(r.cardPuzzle->collectedPiecesSet.empty());
             ASSERT_EQ(r.rewards.size(), 1u);
             // The raw text survives although the enum does not know it. A caller can still show
             // or log what was sent, but has to expect an empty result from GetCode.
             EXPECT_EQ(r.rewards[0].code, "TOO_LATE");
             EXPECT_FALSE(r.rewards[0].GetCode());
             // A null object leaves the optional unset and does not create a reward with an amount
             // of 0, so a reader must test it before use.
             EXPECT_FALSE(r.rewards[0].reward);
         }},
    });
}

// The comparison is on the exact text, so the key order counts: currencyCode and amount come out
// before itemCount.
TEST(ReplyStore, DerivedRewardsPutTheSharedFieldsFirst) {
    ZindleStrikeRewardResultData reward;
    reward.currencyCode = "TOKENS";
    reward.amount = 20;
    reward.itemCount = 2;
    EXPECT_EQ(engine::WriteBody(reward), R"({"currencyCode":"TOKENS","amount":20,"itemCount":2})");
}

// The order-history reply as the catalogue reads it.
struct OrderHistoryProbe {
    std::vector<Order> orders;
    std::vector<CashOrderData> cashOrders;
    ENGINE_RECORD(OrderHistoryProbe, orders, cashOrders)
};

// Mixes regular entries with odd ones: a null order, a credential whose value is the number 7,
// null credentials, and a cash order whose status name the enum lacks.
constexpr const char* kOrderHistory =
    R"({"orders":[null,
         {"rewardId":"r1","externalRefId":"ext-1","tokenPrice":5000,"rewardName":"Gift card",
          "redeemDateTimestamp":1735000000123,"orderNumber":9007199254740993,
          "credentials":{"Card number":"4111 1111","PIN":"0420","Code":7},
          "claimInstructions":"<b>Redeem</b> online","status":2,"value":9.99},
         {"externalRefId":"ext-2","status":6,"credentials":null}],
       "cashOrders":[{"uid":"u1","createdAt":1735000100,"amount":1250,"email":"me@pay.example",
                      "status":"REDEEMED","orderNumber":77},
                     {"createdAt":1735000200,"status":"PENDING"}]})";

TEST(ReplyOrders, HistoryReaderFillsTheCredentialsThePlainReaderLeavesThemEmpty) {
    const std::map<std::string, std::string> credentials{{"Card number", "4111 1111"}, {"PIN", "0420"}};
    // Both passes read the same text and share the checks; the reader option changes nothing but
    // the credentials of the first order.
    for (bool readMaps : {true, false}) {
        // Both passes fail at the same source lines, so the trace is what tells them apart in the
        // test output.
        SCOPED_TRACE(readMaps ? "history reader" : "plain reader");
        ExpectReplies<OrderHistoryProbe>(
            {{"order history", kOrderHistory,
              [&](const OrderHistoryProbe& r) {
                  // Three entries are sent and two remain. Positions shift with the skip:
                  // orders[0] is the second entry of the text, ext-1, and orders[1] is the third,
                  // ext-2.
                  ASSERT_EQ(r.orders.size(), 2u) << "a null order is skipped";
                  const auto& order = r.orders[0];
                  EXPECT_EQ(order.externalRefId, "ext-1");
                  EXPECT_EQ(order.redeemDateTimestamp, int64_t{1735000000123});
                  // This is 2^53 + 1, the first whole number a double cannot hold. Passing through
                  // a double would turn it into 9007199254740992, so the check shows that the
                  // digits stay an integer all the way.
                  EXPECT_EQ(order.orderNumber, int64_t{9007199254740993});
                  // Orders send their status as a number, 2 for Claimed and 6 for Failed, while
                  // cash orders send a name.
                  EXPECT_EQ(order.status, RewardStatus::Claimed);
                  EXPECT_FLOAT_EQ(order.value, 9.99f);
                  EXPECT_EQ(order.claimInstructions, "<b>Redeem</b> online");
                  EXPECT_FALSE(order.productId);
                  // Without readStringMaps the map stays empty and the order still reads
                  // successfully, so code that needs the credentials has to ask for them.
                  if (readMaps)
                      EXPECT_EQ(order.credentials, credentials) << "a value that is not text is skipped";
                  else
                      EXPECT_TRUE(order.credentials.empty());
                  EXPECT_EQ(r.orders[1].status, RewardStatus::Failed);
                  EXPECT_TRUE(r.orders[1].credentials.empty());

                  ASSERT_EQ(r.cashOrders.size(), 2u);
                  EXPECT_EQ(r.cashOrders[0].GetStatus(), CashOrderStatus::REDEEMED);
                  EXPECT_EQ(r.cashOrders[0].amount, 1250);
                  EXPECT_EQ(r.cashOrders[0].createdAt, 1735000100);
                  EXPECT_EQ(r.cashOrders[1].status, "PENDING");
                  // PENDING is kept as text but has no enumerator, so a cash order can be present
                  // without a usable status.
                  EXPECT_FALSE(r.cashOrders[1].GetStatus());
                  EXPECT_FALSE(r.cashOrders[1].email);
              }}},
            engine::ReadOptions{.readStringMaps = readMaps});
    }
}

// The order status is a plain enum and not an optional, so null cannot be told from a status of
// Sending after reading.
TEST(ReplyOrders, AnOrderWithoutStatusReadsAsSending) {
    auto order = engine::ReadRecord<Order>(R"({"rewardId":"r2","status":null})");
    ASSERT_TRUE(order);
    EXPECT_EQ(order->status, RewardStatus::Sending);
    EXPECT_EQ(order->redeemDateTimestamp, 0) << "no date";
    EXPECT_TRUE(order->credentials.empty());
}

}  // namespace
