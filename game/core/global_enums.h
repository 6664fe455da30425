/*
 * Turns one table of enumerations into scoped enum types and into a list of value and name pairs
 * for each type. All of this happens in the preprocessor: GLOBAL_ENUMS_LIST takes a macro as X and
 * is expanded twice, first inside the struct with a macro that declares, then after it with one
 * that hands pairs to ENGINE_ENUM_NAMES. The second pass refers to the declared types and needs
 * the recursion helpers, so the order of struct, helpers, name tables and #undefs has to stay.
 * FreeDailyRollsState is written by hand in both places because its numbering differs.
 */
#pragma once
#include <string_view>

#include "engine/data/enum_names.h"

// The shared vocabulary of the game. Every list below is dense from 0 in declaration order (the
// numbers are keys of UI tables and travel to and from the server), so values are only ever
// appended, never inserted or reordered. Names are the wire forms, exactly as the server spells them.
//
// Each enumeration is written once, in GLOBAL_ENUMS_LIST, and both the declaration and the wire-name
// table are generated from it so the two can never drift apart.
#define GLOBAL_ENUMS_LIST(X)                                                                                 \
    /* Application flow */                                                                                   \
    X(Scenes, None, GameMenu, HapticsDemo, DailyReward, ATM, ATMAttack, BoardTester)                         \
    X(UIScreenId, None, Landing, WelcomeBonus, DailyBonus, MainMenu, Pause, Gameplay, MoreRolls, Rewards,    \
      MainMenuTabs, Profile, Settings, DailyReward, InstantRolls, OrderHistory, OrderDetail, RewardRedeem,   \
      ATM, CashoutWin, ATMAttackMinigame, ATMAttackWin, GameplayRollWin, VarnelsCashTournament,              \
      GameplayTourney)                                                                                       \
    X(UIPopupId, None, GenericPopup, GenericOneButtonPopup, GenericTwoButtonPopup,                           \
      GenericOneButtonInputTextPopup, CollectibleObjects, WorldUnlockedPopup, LogInPopup, AccountFoundPopup, \
      ConnectPopup, DeleteAccountPopup, GetMoreRollsPopup, RewardRedeemEmailPopup, FeedbackPopup,            \
      RateUsPopup, OrderDetailStatusPopup, RewardRedeemConfirmPopup, OfferWallRewardClaimPopup,              \
      DailyRewardWatchAdPopup, DailyRewardWatchAnotherAdPopup, WatchAd2xNextRollPopup, RollSnakeEyesPopup,   \
      WatchAd2xAfterDoublePopup, MembershipCardMysteryBoxPopup, MembershipCardRevealedPopup,                 \
      MembershipCardCompleteRevealPopup, MembershipCardCompletePopup, JackpotTimeUpPopup,                    \
      PushNotificationsOptInPopup, EndGamePopup, JackpotCollectPopup, ErrorPopup,                            \
      NeedMoreRollsGameplayPopup, OrderRefundedPopup, LastWorldCompletedPopup,                               \
      FreeDailyRollsNotAvailablePopup, RewardsComingSoon, PurchaseSuccessfulPopup, PurchaseFailedPopup,      \
      KeepPlayingIapPopup, OutOfRollsIapPopup, IapNotInitializedPopup, ATMPopup, ATMSecurityPopup,           \
      JackpotPopup, ATMCashoutRedeemPopup, InAppUpdatesForcedPopup, InAppUpdatesFlexiblePopup,               \
      WatchAd2xCashAfterDoublePopup, WatchAd2xRolls, AdDiceRollDeliveryPopup, AdBreakablesDeliveryPopup,     \
      ATMWinnersPopup, BreakablesResetPopup, TournamentEntryPopup, TournamentWinnersPopup,                   \
      TournamentResultsPopup, TournamentRewardsPopup, TournamentLeaderboardPopup, OrderDetailPaypalPopup,    \
      TournamentConsolationPopup, StarterPackIapPopup, TourneyGenericPopup, TourneyLeaderboardPopup,         \
      TourneyPrizePoolPopup)                                                                                 \
    X(TooltipId, None, HomepageWorldNavigationLockedTooltip, HomepageWorldNavigationNotAvailableTooltip,     \
      HomepageWorldProgressTooltip)                                                                          \
    X(TabItemId, VarnelsCashScreenTourneysTab, VarnelsCashScreenResultsTab)                                  \
    X(RedDotSource, TourneyButton, TourneyResults)                                                           \
    X(CollectAnimRewardType, None, Rolls, Tokens, TokensSimple, Collectible, EndGamePuzzle, MultiplierRolls, \
      MultiplierTokens)                                                                                      \
    X(LayoutType, Horizontal, Vertical)                                                                      \
    X(GameplayType, Normal, Tourney)                                                                         \
    X(DiceThrowControllerType, None, Tap, HoldAutomaticContinuos, HoldAutomaticLevels, HoldDrag,             \
      TapAndHoldAutomaticContinuos, TapAndHoldAutomaticLevels, TapAndHoldDrag)                               \
    /* Currencies and rewards */                                                                             \
    X(CurrencyType, NONE, TOKENS, ROLLS, ATM_CASH, ATM_ENERGY, ATM_ALARMS, ATM_ATTACK, PUZZLE_PIECE, CROWNS) \
    X(EndGameRewardType, TOKENS, ROLLS, ATM_CASH_COIN, ATM_CASH_BILL, ATM_ENERGY_SINGLE, ATM_ENERGY_SMALL,   \
      ATM_ENERGY_MEDIUM, ATM_ENERGY_LARGE, ATM_ENERGY_FROM_ALARM, ATM_ALARMS, ATM_ATTACK, PUZZLE_PIECE,      \
      NO_WIN)                                                                                                \
    X(CashoutRewardType, None, TOKENS, ROLLS, GIFT_CARD, ATM_CASH_PCT, ATM_JACKPOT)                          \
    X(MoreRollsButtonId, None, BuyRolls, SpecialOffers, TakeASurvey, WatchAVideo, ConnectYourAccount)        \
    X(MoreRollsBadgeType, None, Sale, Multiplier, Ribbon, Price)                                             \
    X(StoreOfferType, Price, SpecialDeal)                                                                    \
    X(JackpotStatus, IN_PROGRESS, COMPLETED, CLAIMED)                                                        \
    X(MembershipCardHolderStatus, LOCKED, MYSTERY_BOX, REVEALED)                                             \
    /* Store and orders */                                                                                   \
    X(IapGameViewType, NONE, MAIN_STORE, OUT_OF_ROLLS, KEEP_PLAYING, STARTER_PACK)                           \
    X(IapProductStatusType, NONE, ACTIVE)                                                                    \
    X(IapPromotionType, NONE, POPULAR, BEST_OFFER, MEGA_OFFER)                                               \
    X(IapProductValidateCode, PROCESSED, ALL_READY_PROCESSED, IAP_PRODUCT_NOT_FOUND,                         \
      IAP_PRODUCT_INVALID_CURRENCY, IAP_PRODUCT_BALANCE_ERROR)                                               \
    X(RewardStatus, Sending, Unclaimed, Claimed, Undefined, Flagged, Refunded, Failed)                       \
    X(CashOrderStatus, REQUESTED, REDEEMED, CLAIMED, FLAGGED, FAILED)                                        \
    X(OrderType, GiftCard, PayPal)                                                                           \
    /* Worlds and board */                                                                                   \
    X(BoardObjectType, EMPTY, STATIC, BREAKABLE, UNBREAKABLE, CROWN)                                         \
    X(BoardObjectStaticType, DUMPSTER, MANHOLE)                                                              \
    X(BoardObjectBreakableType, CRATE, CRATE_CENTER_GLOW, PAINTCANGREEN1, PAINTCANGREEN2, PAINTCANGREEN3)    \
    X(BoardObjectUnbreakableType, CRATE_U, PAINTCAN, GROUP1, GROUP2, GROUP3)                                 \
    X(BoardObjectCrownType, SUPER_CROWN, SUPER_CROWN_GOLD)                                                   \
    X(WorldStatus, Unlocked, Locked, ComingSoon, Completed)                                                  \
    /* Tutorial */                                                                                           \
    X(OnboardingStepId, WELCOME_BONUS_STEP, ROLL_1_STEP, ROLL_2_STEP, ROLL_3_STEP, REVENGE_OPPORTUNITY_STEP, \
      CASHOUT_MINIGAME_STEP, CROWN_STEP, TOURNAMENT_CROWN_HIT_STEP, TOURNAMENT_CROWN_DESTROY_STEP,           \
      TOURNAMENT_CROWN_SPAWN_STEP, NORMAL_FLOW)                                                              \
    X(OnboardingEventType, None, GameplayManagerSetState, GameplayManagerOnStartRolling,                     \
      BoardRewardsEffectOnMoveToCenterComplete, AttackManagerSetState, AttackWinScreenOnShowCollectAnimsEnd, \
      CashoutManagerSetState, CashoutManagerOnRoll, MainMenuPopups, GameplayRollWinScreenAfterShowRewards,   \
      TournamentResetComplete, TourneyMinigameManagerSetState, TourneyScreen)                                \
    /* Minigames and competitions */                                                                         \
    X(AttackMinigamePhase, PHASE_1, PHASE_2)                                                                 \
    X(AttackMinigameStatus, IN_PROGRESS, ENDED)                                                              \
    X(UserStatus, ACTIVE, BLOCKED, DELETED)                                                                  \
    X(TournamentType, NONE, CROWN, ROYALE)                                                                   \
    X(TourneyInstanceState, IN_PROGRESS, COMPLETE)                                                           \
    X(TourneyPlayerSessionState, STARTED, IN_PROGRESS, COMPLETE, REFUNDED, REFUNDABLE)

// Only a scope for the types; it holds no data. Scoped enums let lists reuse a word, and the same
// word can then have different numbers: TOKENS is 0 in EndGameRewardType but 1 in CurrencyType,
// and IN_PROGRESS is 0 in JackpotStatus but 1 in TourneyPlayerSessionState. Convert between two
// lists by an explicit mapping, not by casting the number. Zero is also not neutral everywhere: a
// zeroed CurrencyType reads NONE, while a zeroed EndGameRewardType reads TOKENS, a real reward.
struct GlobalEnums {
// The first argument becomes the type and the rest its enumerators, so X(LayoutType, Horizontal,
// Vertical) gives enum class LayoutType { Horizontal, Vertical }; with the values 0 and 1. No
// initialisers are written, which is why a value's position in the list is its number.
#define GLOBAL_ENUMS_DECLARE(Name, ...) enum class Name { __VA_ARGS__ };
    // Needs no separators or semicolon here, since each expansion of the macro ends with its own.
    // A new enumeration added to the list is declared here without further edits.
    GLOBAL_ENUMS_LIST(GLOBAL_ENUMS_DECLARE)
#undef GLOBAL_ENUMS_DECLARE

    // The one list numbered from 1: a zero in a daily-rolls field names no state.
    enum class FreeDailyRollsState {
        // The rest count on from here, so WATCH_FIRST_ADD is 2 and ON_COOLDOWN is 5. The type
        // cannot sit in the shared list, because "= 1" would become part of the value's text and
        // so of its name. Its values are therefore repeated in the GLOBAL_ENUMS_NAMES call below
        // the list's own, and a value added here must be added there too.
        NOT_AVAILABLE = 1,
        WATCH_FIRST_ADD,
        WATCH_SECOND_ADD,
        WATCH_THIRD_ADD,
        ON_COOLDOWN
    };

    // The name a scene is loaded by ("GameMenu", ...). World scenes are named by world id instead.
    static std::string_view SceneName(Scenes scene);
};

// Wire names: {GlobalEnums::E::v, "v"} for every value v, generated from the list above.
#define GLOBAL_ENUMS_PARENS ()
// Every value takes one rescan; four levels of four rescans allow lists of up to 256 values.
#define GLOBAL_ENUMS_EXPAND(...) \
    GLOBAL_ENUMS_EXPAND4(GLOBAL_ENUMS_EXPAND4(GLOBAL_ENUMS_EXPAND4(GLOBAL_ENUMS_EXPAND4(__VA_ARGS__))))
// Each level has its own name because the preprocessor does not expand a macro again inside its
// own replacement; a single self-calling macro would stop after one round. One call at this level
// reaches GLOBAL_ENUMS_EXPAND1 64 times, and the level above makes four such calls.
#define GLOBAL_ENUMS_EXPAND4(...) \
    GLOBAL_ENUMS_EXPAND3(GLOBAL_ENUMS_EXPAND3(GLOBAL_ENUMS_EXPAND3(GLOBAL_ENUMS_EXPAND3(__VA_ARGS__))))
// One call here reaches GLOBAL_ENUMS_EXPAND1 16 times.
#define GLOBAL_ENUMS_EXPAND3(...) \
    GLOBAL_ENUMS_EXPAND2(GLOBAL_ENUMS_EXPAND2(GLOBAL_ENUMS_EXPAND2(GLOBAL_ENUMS_EXPAND2(__VA_ARGS__))))
// The last level that multiplies: four passes for each call.
#define GLOBAL_ENUMS_EXPAND2(...) \
    GLOBAL_ENUMS_EXPAND1(GLOBAL_ENUMS_EXPAND1(GLOBAL_ENUMS_EXPAND1(GLOBAL_ENUMS_EXPAND1(__VA_ARGS__))))
// Gives its arguments back as they are. Being passed through it is what makes the preprocessor
// scan them once more, and each scan moves the pair list one value forward.
#define GLOBAL_ENUMS_EXPAND1(...) __VA_ARGS__
// Starts the walk over the values and wraps it in the rescans. With no values, __VA_OPT__ leaves
// the whole expansion empty instead of calling the step without a value.
#define GLOBAL_ENUMS_PAIRS(E, ...) __VA_OPT__(GLOBAL_ENUMS_EXPAND(GLOBAL_ENUMS_PAIRS_STEP(E, __VA_ARGS__)))
// Writes one pair, then leaves a postponed call for the rest. For Horizontal, Vertical the first
// scan gives {E::Horizontal, "Horizontal"}, and leaves GLOBAL_ENUMS_PAIRS_AGAIN () (E, Vertical),
// which is not yet a call because the brackets only appeared during that scan. The next scan turns
// it into this step for Vertical. Then no values remain, __VA_OPT__ drops the tail and the walk
// ends. A comma stays after the last pair. A list longer than the number of rescans would leave
// the postponed call in the output and fail to compile.
#define GLOBAL_ENUMS_PAIRS_STEP(E, value, ...) \
    {E::value, #value}, __VA_OPT__(GLOBAL_ENUMS_PAIRS_AGAIN GLOBAL_ENUMS_PARENS(E, __VA_ARGS__))
// The detour that allows the recursion: if the step named itself directly, that name would be
// marked as not expandable. This macro has no parameters and only yields the step's name, which
// then picks up the bracketed arguments that follow it.
#define GLOBAL_ENUMS_PAIRS_AGAIN() GLOBAL_ENUMS_PAIRS_STEP
// Qualifies the type with GlobalEnums:: because the tables are made outside the struct. The
// strings come from the enumerators' own spelling, so renaming a value also changes its wire name.
// A macro defined earlier under the same name as a value would be replaced before the spelling is
// taken.
#define GLOBAL_ENUMS_NAMES(Name, ...) \
    ENGINE_ENUM_NAMES(GlobalEnums::Name, GLOBAL_ENUMS_PAIRS(GlobalEnums::Name, __VA_ARGS__));

// The second pass over the same list, at file scope and after the struct is complete. The helpers
// are expanded here and in the call that follows, so they can be undefined only after both.
GLOBAL_ENUMS_LIST(GLOBAL_ENUMS_NAMES)
GLOBAL_ENUMS_NAMES(FreeDailyRollsState, NOT_AVAILABLE, WATCH_FIRST_ADD, WATCH_SECOND_ADD, WATCH_THIRD_ADD,
                   ON_COOLDOWN)

#undef GLOBAL_ENUMS_NAMES
#undef GLOBAL_ENUMS_PAIRS_AGAIN
#undef GLOBAL_ENUMS_PAIRS_STEP
#undef GLOBAL_ENUMS_PAIRS
#undef GLOBAL_ENUMS_EXPAND1
#undef GLOBAL_ENUMS_EXPAND2
#undef GLOBAL_ENUMS_EXPAND3
#undef GLOBAL_ENUMS_EXPAND4
#undef GLOBAL_ENUMS_EXPAND
#undef GLOBAL_ENUMS_PARENS
#undef GLOBAL_ENUMS_LIST
