#include "game/core/global_enums.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using GE = GlobalEnums;

struct EnumRow {
    std::string label;
    int number;
    int expectedNumber;
    std::string_view name;
    std::string_view expectedName;
    bool roundTrips;
};

template <class E>
EnumRow Row(E value, int expectedNumber, std::string_view expectedName) {
    auto back = engine::EnumFromName<E>(expectedName);
    return {std::string(expectedName),
            static_cast<int>(value),
            expectedNumber,
            engine::EnumToName(value),
            expectedName,
            back.has_value() && *back == value};
}

TEST(GlobalEnums, NumbersAndWireNames) {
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
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.number, row.expectedNumber);
        EXPECT_EQ(row.name, row.expectedName);
        EXPECT_TRUE(row.roundTrips);
    }
}

struct DenseRow {
    std::string label;
    size_t names;
    size_t expectedCount;
    bool denseFromFirst;
};

// Every value has a name, the names follow the numbers, and the list is as long as declared.
template <class E>
DenseRow Dense(std::string label, size_t expectedCount, int first = 0) {
    auto table = engine::EnumNames<E>::Table();
    bool dense = true;
    for (size_t i = 0; i < table.size(); ++i) {
        auto& [value, name] = table[i];
        dense = dense && static_cast<int>(value) == first + static_cast<int>(i) &&
                engine::EnumFromName<E>(name) == value;
    }
    return {std::move(label), table.size(), expectedCount, dense};
}

TEST(GlobalEnums, EveryEnumerationIsNamedDenselyInDeclarationOrder) {
    const std::vector<DenseRow> rows = {
        Dense<GE::Scenes>("Scenes", 7),
        Dense<GE::UIScreenId>("UIScreenId", 24),
        Dense<GE::UIPopupId>("UIPopupId", 65),
        Dense<GE::TooltipId>("TooltipId", 4),
        Dense<GE::TabItemId>("TabItemId", 2),
        Dense<GE::RedDotSource>("RedDotSource", 2),
        Dense<GE::CollectAnimRewardType>("CollectAnimRewardType", 8),
        Dense<GE::LayoutType>("LayoutType", 2),
        Dense<GE::GameplayType>("GameplayType", 2),
        Dense<GE::DiceThrowControllerType>("DiceThrowControllerType", 8),
        Dense<GE::CurrencyType>("CurrencyType", 9),
        Dense<GE::EndGameRewardType>("EndGameRewardType", 13),
        Dense<GE::CashoutRewardType>("CashoutRewardType", 6),
        Dense<GE::MoreRollsButtonId>("MoreRollsButtonId", 6),
        Dense<GE::MoreRollsBadgeType>("MoreRollsBadgeType", 5),
        Dense<GE::StoreOfferType>("StoreOfferType", 2),
        Dense<GE::FreeDailyRollsState>("FreeDailyRollsState", 5, 1),
        Dense<GE::JackpotStatus>("JackpotStatus", 3),
        Dense<GE::MembershipCardHolderStatus>("MembershipCardHolderStatus", 3),
        Dense<GE::IapGameViewType>("IapGameViewType", 5),
        Dense<GE::IapProductStatusType>("IapProductStatusType", 2),
        Dense<GE::IapPromotionType>("IapPromotionType", 4),
        Dense<GE::IapProductValidateCode>("IapProductValidateCode", 5),
        Dense<GE::RewardStatus>("RewardStatus", 7),
        Dense<GE::CashOrderStatus>("CashOrderStatus", 5),
        Dense<GE::OrderType>("OrderType", 2),
        Dense<GE::BoardObjectType>("BoardObjectType", 5),
        Dense<GE::BoardObjectStaticType>("BoardObjectStaticType", 2),
        Dense<GE::BoardObjectBreakableType>("BoardObjectBreakableType", 5),
        Dense<GE::BoardObjectUnbreakableType>("BoardObjectUnbreakableType", 5),
        Dense<GE::BoardObjectCrownType>("BoardObjectCrownType", 2),
        Dense<GE::WorldStatus>("WorldStatus", 4),
        Dense<GE::OnboardingStepId>("OnboardingStepId", 11),
        Dense<GE::OnboardingEventType>("OnboardingEventType", 13),
        Dense<GE::AttackMinigamePhase>("AttackMinigamePhase", 2),
        Dense<GE::AttackMinigameStatus>("AttackMinigameStatus", 2),
        Dense<GE::UserStatus>("UserStatus", 3),
        Dense<GE::TournamentType>("TournamentType", 3),
        Dense<GE::TourneyInstanceState>("TourneyInstanceState", 2),
        Dense<GE::TourneyPlayerSessionState>("TourneyPlayerSessionState", 5),
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.names, row.expectedCount);
        EXPECT_TRUE(row.denseFromFirst);
    }
}

TEST(GlobalEnums, UnknownNamesReadAsNone) {
    EXPECT_FALSE(engine::EnumFromName<GE::CurrencyType>("NOPE"));
    EXPECT_FALSE(engine::EnumFromName<GE::CurrencyType>("atm_cash"));  // wire names are case-sensitive
    EXPECT_FALSE(engine::EnumFromName<GE::CurrencyType>(""));
    EXPECT_FALSE(engine::EnumFromName<GE::OnboardingStepId>("NORMAL_FLOW "));
    EXPECT_FALSE(engine::EnumFromName<GE::IapPromotionType>("Best Offer"));  // the label, not the name
    EXPECT_EQ(engine::EnumToName(static_cast<GE::FreeDailyRollsState>(0)), "");
}

TEST(GlobalEnums, SceneNamesAreTheValueNames) {
    EXPECT_EQ(GE::SceneName(GE::Scenes::GameMenu), "GameMenu");
    EXPECT_EQ(GE::SceneName(GE::Scenes::DailyReward), "DailyReward");
    EXPECT_EQ(GE::SceneName(GE::Scenes::ATMAttack), "ATMAttack");
    EXPECT_EQ(GE::SceneName(GE::Scenes::BoardTester), "BoardTester");
}
}  // namespace
