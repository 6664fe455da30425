/*
 * Pins the integer value and the text name of enumerators in GlobalEnums, so a renamed, reordered
 * or renumbered one fails a test. Two helper templates, Row and Names, do the engine lookups for
 * one enum type and store plain integers, strings and booleans. Because the enum type is gone from
 * the stored rows, one vector can hold many enums and one loop can compare them. The first test
 * spot-checks chosen values against written numbers, and the second compares whole name lists in
 * order. The last two cover input that matches no enumerator and the names of scenes.
 */
#include "game/core/global_enums.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {
using GE = GlobalEnums;

// One checked enumerator with its enum type erased. The label owns its text, while the two name
// members are views, so the text behind them must outlive the row. The expected names are string
// literals and last for the whole run.
struct EnumRow {
    std::string label;
    // Cast from the enumerator itself, whereas expectedNumber is the number typed into the table.
    int number;
    int expectedNumber;
    std::string_view name;
    std::string_view expectedName;
    // False both when expectedName is not found and when it is found but belongs to another
    // enumerator.
    bool roundTrips;
};

// Builds a row for one enumerator and checks both directions apart from each other: value to name
// through EnumToName, and name to value through EnumFromName. E is deduced from the first
// argument, so a name that occurs in several enums, such as "None", is looked up in the right one.
template <class E>
EnumRow Row(E value, int expectedNumber, std::string_view expectedName) {
    // The lookup starts from the written name and not from what EnumToName returned. If the engine
    // held the same misspelling for both directions, they would agree with each other, but the
    // written name would still not be found.
    auto back = engine::EnumFromName<E>(expectedName);
    // The values must follow the member order of EnumRow. Both numbers are int and both names are
    // views, so a swapped pair would still compile and only mislabel the failure output. The last
    // value tests has_value before it dereferences, because an empty result holds nothing to
    // compare.
    return {std::string(expectedName),
            static_cast<int>(value),
            expectedNumber,
            engine::EnumToName(value),
            expectedName,
            back.has_value() && *back == value};
}

// Checks single values whose numbers are written out. Values far into an enum are sensitive to
// shifts: if the enumerators before JackpotCollectPopup moved up by one, it would become 31 and no
// longer match its 30.
TEST(GlobalEnums, NumbersAndWireNames) {
    // The lookups run while this vector is built, so the loop below only compares stored results.
    const std::vector<EnumRow> rows = {
        Row(GE::Scenes::None, 0, "None"),
        Row(GE::Scenes::GameMenu, 1, "GameMenu"),
        Row(GE::Scenes::BoardTester, 6, "BoardTester"),
        Row(GE::UIScreenId::Landing, 1, "Landing"),
        Row(GE::UIScreenId::DailyReward, 12, "DailyReward"),
        Row(GE::UIScreenId::GameplayTourney, 23, "GameplayTourney"),
        Row(GE::UIPopupId::DeleteAccountPopup, 10, "DeleteAccountPopup"),
        Row(GE::UIPopupId::WatchAd2xNextRollPopup, 20, "WatchAd2xNextRollPopup"),
        Row(GE::UIPopupId::PushNotificationsOptInPopup, 28, "PushNotificationsOptInPopup"),
        Row(GE::UIPopupId::JackpotCollectPopup, 30, "JackpotCollectPopup"),
        Row(GE::UIPopupId::ErrorPopup, 31, "ErrorPopup"),
        Row(GE::UIPopupId::OutOfRollsIapPopup, 40, "OutOfRollsIapPopup"),
        Row(GE::UIPopupId::InAppUpdatesForcedPopup, 46, "InAppUpdatesForcedPopup"),
        Row(GE::UIPopupId::InAppUpdatesFlexiblePopup, 47, "InAppUpdatesFlexiblePopup"),
        Row(GE::UIPopupId::AdDiceRollDeliveryPopup, 50, "AdDiceRollDeliveryPopup"),
        Row(GE::UIPopupId::TournamentConsolationPopup, 60, "TournamentConsolationPopup"),
        Row(GE::UIPopupId::TourneyPrizePoolPopup, 64, "TourneyPrizePoolPopup"),
        Row(GE::TooltipId::HomepageWorldProgressTooltip, 3, "HomepageWorldProgressTooltip"),
        Row(GE::TabItemId::VarnelsCashScreenResultsTab, 1, "VarnelsCashScreenResultsTab"),
        Row(GE::RedDotSource::TourneyResults, 1, "TourneyResults"),
        Row(GE::CollectAnimRewardType::MultiplierTokens, 7, "MultiplierTokens"),
        Row(GE::LayoutType::Vertical, 1, "Vertical"),
        Row(GE::GameplayType::Tourney, 1, "Tourney"),
        Row(GE::DiceThrowControllerType::TapAndHoldDrag, 7, "TapAndHoldDrag"),
        Row(GE::CurrencyType::ATM_CASH, 3, "ATM_CASH"),
        Row(GE::CurrencyType::CROWNS, 8, "CROWNS"),
        Row(GE::EndGameRewardType::TOKENS, 0, "TOKENS"),
        Row(GE::EndGameRewardType::ATM_ENERGY_FROM_ALARM, 8, "ATM_ENERGY_FROM_ALARM"),
        Row(GE::EndGameRewardType::NO_WIN, 12, "NO_WIN"),
        Row(GE::CashoutRewardType::ATM_CASH_PCT, 4, "ATM_CASH_PCT"),
        Row(GE::MoreRollsButtonId::ConnectYourAccount, 5, "ConnectYourAccount"),
        Row(GE::MoreRollsBadgeType::Price, 4, "Price"),
        Row(GE::StoreOfferType::SpecialDeal, 1, "SpecialDeal"),
        Row(GE::FreeDailyRollsState::NOT_AVAILABLE, 1, "NOT_AVAILABLE"),
        Row(GE::FreeDailyRollsState::ON_COOLDOWN, 5, "ON_COOLDOWN"),
        Row(GE::JackpotStatus::CLAIMED, 2, "CLAIMED"),
        Row(GE::MembershipCardHolderStatus::REVEALED, 2, "REVEALED"),
        Row(GE::IapGameViewType::STARTER_PACK, 4, "STARTER_PACK"),
        Row(GE::IapProductStatusType::ACTIVE, 1, "ACTIVE"),
        Row(GE::IapPromotionType::BEST_OFFER, 2, "BEST_OFFER"),
        Row(GE::IapProductValidateCode::ALL_READY_PROCESSED, 1, "ALL_READY_PROCESSED"),
        Row(GE::IapProductValidateCode::IAP_PRODUCT_BALANCE_ERROR, 4, "IAP_PRODUCT_BALANCE_ERROR"),
        Row(GE::RewardStatus::Refunded, 5, "Refunded"),
        Row(GE::CashOrderStatus::FAILED, 4, "FAILED"),
        Row(GE::OrderType::PayPal, 1, "PayPal"),
        Row(GE::BoardObjectType::CROWN, 4, "CROWN"),
        Row(GE::BoardObjectStaticType::MANHOLE, 1, "MANHOLE"),
        Row(GE::BoardObjectBreakableType::PAINTCANGREEN3, 4, "PAINTCANGREEN3"),
        Row(GE::BoardObjectUnbreakableType::CRATE_U, 0, "CRATE_U"),
        Row(GE::BoardObjectCrownType::SUPER_CROWN_GOLD, 1, "SUPER_CROWN_GOLD"),
        Row(GE::WorldStatus::Completed, 3, "Completed"),
        Row(GE::OnboardingStepId::NORMAL_FLOW, 10, "NORMAL_FLOW"),
        Row(GE::OnboardingEventType::TourneyScreen, 12, "TourneyScreen"),
        Row(GE::AttackMinigamePhase::PHASE_2, 1, "PHASE_2"),
        Row(GE::AttackMinigameStatus::ENDED, 1, "ENDED"),
        Row(GE::UserStatus::DELETED, 2, "DELETED"),
        Row(GE::TournamentType::ROYALE, 2, "ROYALE"),
        Row(GE::TourneyInstanceState::COMPLETE, 1, "COMPLETE"),
        Row(GE::TourneyPlayerSessionState::REFUNDABLE, 4, "REFUNDABLE"),
    };
    // EXPECT is used instead of ASSERT, so a mismatch does not end the loop and one run reports
    // every row that differs.
    for (const auto& row : rows) {
        // The trace adds the enumerator's name to a failure, which would otherwise show only the
        // loop's expressions and values.
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.number, row.expectedNumber);
        // Views compare by their characters, so it does not matter that the two texts live at
        // different addresses.
        EXPECT_EQ(row.name, row.expectedName);
        EXPECT_TRUE(row.roundTrips);
    }
}

// The names as the shared vocabulary lists them, in number order from `first`.
struct NamesRow {
    // Name of the enum type, shown in the trace when one of its checks fails.
    std::string label;
    std::vector<std::string> names;     // the generated table's names, in table order
    std::vector<std::string> expected;  // written out here
    bool numbersDense;                  // the table's values are first, first + 1, ... in order
    // Each table name must look up to the value in its own entry. A name listed twice with
    // different values makes this false, because one lookup can return only one of them.
    bool namesRoundTrip;
};

// Collects the whole name table of one enum beside the list written in the test. E appears only in
// the body and cannot be deduced, so each call names it. The start value matters for
// FreeDailyRollsState, which counts from 1, while the other enums use the default 0.
template <class E>
NamesRow Names(std::string label, const std::string& expected, int first = 0) {
    // Both flags start true and can only turn false, so an empty table would leave them true. The
    // comparison of the name lists catches that case, because the expected lists are not empty.
    NamesRow row{std::move(label), {}, {}, true, true};
    auto table = engine::EnumNames<E>::Table();
    for (size_t i = 0; i < table.size(); ++i) {
        auto& [value, name] = table[i];
        row.names.emplace_back(name);
        // With first = 1, entry 0 must be 1 and entry 4, ON_COOLDOWN, must be 5. A gap, a repeat
        // or a swap breaks the equation at that entry, and the flag stays false from then on.
        row.numbersDense = row.numbersDense && static_cast<int>(value) == first + static_cast<int>(i);
        // A failed lookup yields an empty result, which is unequal to any value, so no separate
        // test for a found name is needed.
        row.namesRoundTrip = row.namesRoundTrip && engine::EnumFromName<E>(name) == value;
    }
    // Splits the expected text at whitespace. The long lists are adjacent literals that the
    // compiler joins without a separator, so each piece but the last must end in a space. Without
    // it, "Rewards " and "MainMenuTabs" would join into a single word and the list would not
    // match.
    std::istringstream words(expected);
    for (std::string word; words >> word;) row.expected.push_back(word);
    return row;
}

// Compares complete lists, so a missing, extra or misplaced name fails, not just a wrong one.
// Together with the dense numbering, a word's position fixes its number: DailyReward is the
// thirteenth word of UIScreenId and therefore 12, as in the test above.
TEST(GlobalEnums, EveryEnumerationHasExactlyItsListedNamesInNumberOrder) {
    // A change to an enum's name table needs the same change here, at the same position, with
    // names separated by single spaces or any other whitespace.
    const std::vector<NamesRow> rows = {
        Names<GE::Scenes>("Scenes", "None GameMenu HapticsDemo DailyReward ATM ATMAttack BoardTester"),
        Names<GE::UIScreenId>("UIScreenId",
                              "None Landing WelcomeBonus DailyBonus MainMenu Pause Gameplay MoreRolls Rewards "
                              "MainMenuTabs Profile Settings DailyReward InstantRolls OrderHistory OrderDetail "
                              "RewardRedeem ATM CashoutWin ATMAttackMinigame ATMAttackWin GameplayRollWin "
                              "VarnelsCashTournament GameplayTourney"),
        Names<GE::UIPopupId>(
            "UIPopupId",
            "None GenericPopup GenericOneButtonPopup GenericTwoButtonPopup GenericOneButtonInputTextPopup "
            "CollectibleObjects WorldUnlockedPopup LogInPopup AccountFoundPopup ConnectPopup DeleteAccountPopup "
            "GetMoreRollsPopup RewardRedeemEmailPopup FeedbackPopup RateUsPopup OrderDetailStatusPopup "
            "RewardRedeemConfirmPopup OfferWallRewardClaimPopup DailyRewardWatchAdPopup "
            "DailyRewardWatchAnotherAdPopup WatchAd2xNextRollPopup RollSnakeEyesPopup WatchAd2xAfterDoublePopup "
            "MembershipCardMysteryBoxPopup MembershipCardRevealedPopup MembershipCardCompleteRevealPopup "
            "MembershipCardCompletePopup JackpotTimeUpPopup PushNotificationsOptInPopup EndGamePopup "
            "JackpotCollectPopup ErrorPopup NeedMoreRollsGameplayPopup OrderRefundedPopup LastWorldCompletedPopup "
            "FreeDailyRollsNotAvailablePopup RewardsComingSoon PurchaseSuccessfulPopup PurchaseFailedPopup "
            "KeepPlayingIapPopup OutOfRollsIapPopup IapNotInitializedPopup ATMPopup ATMSecurityPopup JackpotPopup "
            "ATMCashoutRedeemPopup InAppUpdatesForcedPopup InAppUpdatesFlexiblePopup WatchAd2xCashAfterDoublePopup "
            "WatchAd2xRolls AdDiceRollDeliveryPopup AdBreakablesDeliveryPopup ATMWinnersPopup BreakablesResetPopup "
            "TournamentEntryPopup TournamentWinnersPopup TournamentResultsPopup TournamentRewardsPopup "
            "TournamentLeaderboardPopup OrderDetailPaypalPopup TournamentConsolationPopup StarterPackIapPopup "
            "TourneyGenericPopup TourneyLeaderboardPopup TourneyPrizePoolPopup"),
        Names<GE::TooltipId>("TooltipId",
                             "None HomepageWorldNavigationLockedTooltip HomepageWorldNavigationNotAvailableTooltip "
                             "HomepageWorldProgressTooltip"),
        Names<GE::TabItemId>("TabItemId", "VarnelsCashScreenTourneysTab VarnelsCashScreenResultsTab"),
        Names<GE::RedDotSource>("RedDotSource", "TourneyButton TourneyResults"),
        Names<GE::CollectAnimRewardType>(
            "CollectAnimRewardType",
            "None Rolls Tokens TokensSimple Collectible EndGamePuzzle MultiplierRolls MultiplierTokens"),
        Names<GE::LayoutType>("LayoutType", "Horizontal Vertical"),
        Names<GE::GameplayType>("GameplayType", "Normal Tourney"),
        Names<GE::DiceThrowControllerType>("DiceThrowControllerType",
                                           "None Tap HoldAutomaticContinuos HoldAutomaticLevels HoldDrag "
                                           "TapAndHoldAutomaticContinuos TapAndHoldAutomaticLevels TapAndHoldDrag"),
        Names<GE::CurrencyType>("CurrencyType",
                                "NONE TOKENS ROLLS ATM_CASH ATM_ENERGY ATM_ALARMS ATM_ATTACK PUZZLE_PIECE CROWNS"),
        Names<GE::EndGameRewardType>("EndGameRewardType",
                                     "TOKENS ROLLS ATM_CASH_COIN ATM_CASH_BILL ATM_ENERGY_SINGLE ATM_ENERGY_SMALL "
                                     "ATM_ENERGY_MEDIUM ATM_ENERGY_LARGE ATM_ENERGY_FROM_ALARM ATM_ALARMS "
                                     "ATM_ATTACK PUZZLE_PIECE NO_WIN"),
        Names<GE::CashoutRewardType>("CashoutRewardType", "None TOKENS ROLLS GIFT_CARD ATM_CASH_PCT ATM_JACKPOT"),
        Names<GE::MoreRollsButtonId>("MoreRollsButtonId",
                                     "None BuyRolls SpecialOffers TakeASurvey WatchAVideo ConnectYourAccount"),
        Names<GE::MoreRollsBadgeType>("MoreRollsBadgeType", "None Sale Multiplier Ribbon Price"),
        Names<GE::StoreOfferType>("StoreOfferType", "Price SpecialDeal"),
        Names<GE::FreeDailyRollsState>("FreeDailyRollsState",
                                       "NOT_AVAILABLE WATCH_FIRST_ADD WATCH_SECOND_ADD WATCH_THIRD_ADD ON_COOLDOWN", 1),
        Names<GE::JackpotStatus>("JackpotStatus", "IN_PROGRESS COMPLETED CLAIMED"),
        Names<GE::MembershipCardHolderStatus>("MembershipCardHolderStatus", "LOCKED MYSTERY_BOX REVEALED"),
        Names<GE::IapGameViewType>("IapGameViewType", "NONE MAIN_STORE OUT_OF_ROLLS KEEP_PLAYING STARTER_PACK"),
        Names<GE::IapProductStatusType>("IapProductStatusType", "NONE ACTIVE"),
        Names<GE::IapPromotionType>("IapPromotionType", "NONE POPULAR BEST_OFFER MEGA_OFFER"),
        Names<GE::IapProductValidateCode>("IapProductValidateCode",
                                          "PROCESSED ALL_READY_PROCESSED IAP_PRODUCT_NOT_FOUND "
                                          "IAP_PRODUCT_INVALID_CURRENCY IAP_PRODUCT_BALANCE_ERROR"),
        Names<GE::RewardStatus>("RewardStatus", "Sending Unclaimed Claimed Undefined Flagged Refunded Failed"),
        Names<GE::CashOrderStatus>("CashOrderStatus", "REQUESTED REDEEMED CLAIMED FLAGGED FAILED"),
        Names<GE::OrderType>("OrderType", "GiftCard PayPal"),
        Names<GE::BoardObjectType>("BoardObjectType", "EMPTY STATIC BREAKABLE UNBREAKABLE CROWN"),
        Names<GE::BoardObjectStaticType>("BoardObjectStaticType", "DUMPSTER MANHOLE"),
        Names<GE::BoardObjectBreakableType>("BoardObjectBreakableType",
                                            "CRATE CRATE_CENTER_GLOW PAINTCANGREEN1 PAINTCANGREEN2 PAINTCANGREEN3"),
        Names<GE::BoardObjectUnbreakableType>("BoardObjectUnbreakableType", "CRATE_U PAINTCAN GROUP1 GROUP2 GROUP3"),
        Names<GE::BoardObjectCrownType>("BoardObjectCrownType", "SUPER_CROWN SUPER_CROWN_GOLD"),
        Names<GE::WorldStatus>("WorldStatus", "Unlocked Locked ComingSoon Completed"),
        Names<GE::OnboardingStepId>("OnboardingStepId",
                                    "WELCOME_BONUS_STEP ROLL_1_STEP ROLL_2_STEP ROLL_3_STEP REVENGE_OPPORTUNITY_STEP "
                                    "CASHOUT_MINIGAME_STEP CROWN_STEP TOURNAMENT_CROWN_HIT_STEP "
                                    "TOURNAMENT_CROWN_DESTROY_STEP TOURNAMENT_CROWN_SPAWN_STEP NORMAL_FLOW"),
        Names<GE::OnboardingEventType>(
            "OnboardingEventType",
            "None GameplayManagerSetState GameplayManagerOnStartRolling BoardRewardsEffectOnMoveToCenterComplete "
            "AttackManagerSetState AttackWinScreenOnShowCollectAnimsEnd CashoutManagerSetState CashoutManagerOnRoll "
            "MainMenuPopups GameplayRollWinScreenAfterShowRewards TournamentResetComplete "
            "TourneyMinigameManagerSetState TourneyScreen"),
        Names<GE::AttackMinigamePhase>("AttackMinigamePhase", "PHASE_1 PHASE_2"),
        Names<GE::AttackMinigameStatus>("AttackMinigameStatus", "IN_PROGRESS ENDED"),
        Names<GE::UserStatus>("UserStatus", "ACTIVE BLOCKED DELETED"),
        Names<GE::TournamentType>("TournamentType", "NONE CROWN ROYALE"),
        Names<GE::TourneyInstanceState>("TourneyInstanceState", "IN_PROGRESS COMPLETE"),
        Names<GE::TourneyPlayerSessionState>("TourneyPlayerSessionState",
                                             "STARTED IN_PROGRESS COMPLETE REFUNDED REFUNDABLE"),
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Vector equality covers length, order and spelling at once.
        EXPECT_EQ(row.names, row.expected);
        // The flag tells that the numbering broke but not at which entry; the trace narrows it to
        // the enum.
        EXPECT_TRUE(row.numbersDense);
        EXPECT_TRUE(row.namesRoundTrip);
    }
}

// Name matching is exact, with no trimming or case folding. The checks test whether a result is
// present and not what it holds, so an enumerator with the value 0 would still count as found.
TEST(GlobalEnums, UnknownNamesReadAsNone) {
    EXPECT_FALSE(engine::EnumFromName<GE::CurrencyType>("NOPE"));
    EXPECT_FALSE(engine::EnumFromName<GE::CurrencyType>("atm_cash"));  // wire names are case-sensitive
    // An empty name is no match either, and is not taken as NONE, the enumerator with the value 0.
    EXPECT_FALSE(engine::EnumFromName<GE::CurrencyType>(""));
    // Without the trailing space this would be a valid name, the last one of OnboardingStepId.
    EXPECT_FALSE(engine::EnumFromName<GE::OnboardingStepId>("NORMAL_FLOW "));
    EXPECT_FALSE(engine::EnumFromName<GE::IapPromotionType>("Best Offer"));  // the label, not the name
    // This enum starts at 1, so 0 belongs to none of its enumerators. The reverse lookup then
    // gives an empty text.
    EXPECT_EQ(engine::EnumToName(static_cast<GE::FreeDailyRollsState>(0)), "");
}

// SceneName must give the same text that the name table holds for the scene. DailyReward is also a
// UIScreenId with another number, 12 instead of 3, so the two enums share a name but not a value.
TEST(GlobalEnums, SceneNamesAreTheValueNames) {
    EXPECT_EQ(GE::SceneName(GE::Scenes::GameMenu), "GameMenu");
    EXPECT_EQ(GE::SceneName(GE::Scenes::DailyReward), "DailyReward");
    EXPECT_EQ(GE::SceneName(GE::Scenes::ATMAttack), "ATMAttack");
    EXPECT_EQ(GE::SceneName(GE::Scenes::BoardTester), "BoardTester");
}
}  // namespace
