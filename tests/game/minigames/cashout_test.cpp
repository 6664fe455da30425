/*
 * Plays the ATM cash-out from the throw to the collected prize against a fake server. Where the
 * answer matters, a test queues it first, throws, and reports the die's contact by calling the
 * manager directly instead of waiting for physics. The contact sends the request, and the answer
 * drives the reveal, the win screen, and then the redeem popup or the way back to the world.
 * Further tests cover answers that end in an error and the way the carousel picks its decoys.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/math/color_utility.h"
#include "engine/ui/input_field.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/ui/error_popup.h"
#include "tests/game/minigames/cashout_fixture.h"

namespace {

using cashouttest::CashoutAnswer;
using cashouttest::CashoutFixture;
using cashouttest::CashoutState;
using cashouttest::json;
using cashouttest::RewardType;

class CashoutTest : public CashoutFixture {
protected:
    void SetUp() override {
        CashoutFixture::SetUp();
        // Set before the scene loads so that the header has it to show: 1250 is in hundredths and
        // reads "$12.5", without a trailing zero.
        player->playerData.balance.atmCash = 1250;
        ASSERT_NO_FATAL_FAILURE(LoadCashoutScene());
    }
    // Lets the reveal's animations play out.
    void Reveal() { app.RunUntil([this] { return WinScreen() && WinScreen()->gameObject()->activeInHierarchy(); }, 10); }
};

// ---------------------------------------------------------------- throws

TEST_F(CashoutTest, TheHeaderShowsTheAtmCashAndATapThrowsNothing) {
    EXPECT_EQ(Manager()->headerText->text(), "$12.5");
    EXPECT_TRUE(ControllerShown());
    // In this scene a tap is no throw; the roll starts with a swipe.
    Manager()->DoDiceRollTap();
    EXPECT_FALSE(Manager()->diceRollStarted());
    Throw();
    EXPECT_TRUE(Manager()->diceRollStarted());
    EXPECT_FALSE(ControllerShown()) << "hidden while the die flies";
}

TEST_F(CashoutTest, TheTargetTouchedTwiceInOneThrowAsksForOneCashout) {
    Throw();
    Manager()->OnATMTargetHit();
    // The first contact has already ended the throw, so neither this one nor the miss below may
    // send a request or change the state.
    Manager()->OnATMTargetHit();
    Manager()->OnATMMiss();  // bouncing off the edge afterwards
    Settle(3);
    EXPECT_EQ(CashoutRequests(), 1u);
    EXPECT_EQ(Manager()->state(), CashoutState::CollectRewardApi);
    EXPECT_FALSE(ControllerShown()) << "no throw while the cash-out is asked for";
}

TEST_F(CashoutTest, DuringTheTutorialAMissCountsAnAttemptAndEachTargetContactIsASuccess) {
    SetTutorialStep("CASHOUT_MINIGAME_STEP");
    Throw();
    Manager()->OnATMMiss();
    EXPECT_EQ(Manager()->state(), CashoutState::Rolling);
    // Attempts start at 1. The miss is reported with attempt 1 and then raises the count to 2,
    // which the next throw reports.
    EXPECT_EQ(Manager()->attemptCount, 2);
    Throw();
    Manager()->OnATMTargetHit();
    Manager()->OnATMTargetHit();
    const auto events = Tracked("ATM Cashout Throw");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(std::get<std::string>(*events[0].Find("Status")), "Fail");
    EXPECT_EQ(std::get<int64_t>(*events[0].Find("Attempt")), 1);
    // Unlike the cash-out request, the tutorial event is not limited to one per throw: both
    // contacts report success, and a success leaves the attempt number at 2.
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(std::get<std::string>(*events[i].Find("Status")), "Success");
        EXPECT_EQ(std::get<int64_t>(*events[i].Find("Attempt")), 2);
    }
}

TEST_F(CashoutTest, ADieThatComesToRestIsResetSilently) {
    SetTutorialStep("CASHOUT_MINIGAME_STEP");
    Throw();
    // Coming to rest ends the throw without counting as a miss, so there is no event and the
    // attempt stays at 1.
    Manager()->OnDiceStopped(Manager()->DiceList().front().Get());
    EXPECT_FALSE(Manager()->diceRollStarted());
    EXPECT_EQ(Manager()->state(), CashoutState::Rolling);
    EXPECT_EQ(Manager()->attemptCount, 1);
    EXPECT_TRUE(Tracked("ATM Cashout Throw").empty());
    EXPECT_TRUE(ControllerShown());
    Manager()->OnATMMiss();
    EXPECT_EQ(Manager()->attemptCount, 1) << "a contact outside a throw is ignored";
}

// ---------------------------------------------------------------- answers the client cannot show

struct UnshowableCase {
    const char* name;
    std::string body;  // empty: an empty body
};

class Unshowable : public CashoutTest, public ::testing::WithParamInterface<UnshowableCase> {};

TEST_P(Unshowable, TheServerErrorShowsAndItsCloseLeavesForTheWorld) {
    // json::parse throws on an empty string, so the empty body needs its own way in.
    if (GetParam().body.empty())
        AnswerEmpty("/v1/cashout");
    else
        Answer("/v1/cashout", json::parse(GetParam().body));
    Throw();
    Manager()->OnATMTargetHit();
    Settle();
    ErrorPopup* error = ShownErrorPopup();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->activeType, ErrorType::ServerError);
    // Closing the error is what starts the way back. The flag checked below is set on the player,
    // who outlives the cash-out scene.
    error->OnCloseButton();
    Settle(3);
    EXPECT_EQ(app.ActiveSceneName(), "world_0");
    EXPECT_TRUE(player->reEnterWorldFromCashoutMinigame);
}

// The second answer is well formed and carries code 200; it fails on its reward type alone.
INSTANTIATE_TEST_SUITE_P(Answers, Unshowable,
                         ::testing::Values(UnshowableCase{"emptyBody", ""},
                                           UnshowableCase{"unknownKind", CashoutAnswer("CAR", 1, "").dump()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CashoutTest, TheWayBackWithoutAnEnteredWorldGoesToTheGameMenu) {
    // With no entered world to return to, the manager has to fall back to the menu scene.
    player->ExitWorld();
    Manager()->GoBackToWorldScene();
    Settle(3);
    EXPECT_EQ(app.ActiveSceneName(), "GameMenu");
}

// ---------------------------------------------------------------- the reveal

struct RevealCase {
    const char* name;
    const char* type;
    // Hundredths for the two ATM cash kinds, a plain count for the others.
    int amount;
    // Its meaning depends on the type: a percentage, a jackpot's multiplier, or a gift card's id.
    // It is empty for tokens and rolls.
    const char* extra;
    const char* label;       // "Reward" of "Cashout Throw"
    const char* amountText;  // the win screen's
    // Whether the multiplier animation plays before the win screen. The percentage and a jackpot
    // with a multiplier above 1 have it.
    bool multiplierStep;
    bool redeems;  // collect opens the redeem popup
};

class RevealTable : public CashoutTest, public ::testing::WithParamInterface<RevealCase> {};

TEST_P(RevealTable, EachPrizeIsRevealedLabelledAndCollectedByItsKind) {
    const RevealCase& c = GetParam();
    Answer("/v1/cashout", CashoutAnswer(c.type, c.amount, c.extra));
    Throw();
    Manager()->OnATMTargetHit();
    // Stopping at CollectRewards leaves time to listen for the multiplier animation before the
    // reveal plays it.
    ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() == CashoutState::CollectRewards; }, 5));
    bool multiplierPlayed = false;
    Manager()->multiplierAnimation->OnAnimationFinished.Add([&multiplierPlayed] { multiplierPlayed = true; });
    ASSERT_NO_FATAL_FAILURE(Reveal());
    EXPECT_EQ(multiplierPlayed, c.multiplierStep);
    const auto events = Tracked("Cashout Throw");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::get<std::string>(*events[0].Find("Reward")), c.label);
    // The event carries the raw amount, so 25000 tokens are sent as "25000" although the win
    // screen shows "25k".
    EXPECT_EQ(std::get<std::string>(*events[0].Find("Throw")), std::to_string(c.amount));
    CashoutRewardData reward;
    reward.type = c.type;
    reward.amount = c.amount;
    // The reward is built without its extra info: the text follows from type and amount alone.
    EXPECT_EQ(CashoutWinScreen::AmountText(reward), c.amountText);
    WinScreen()->OnCollectButton();
    Settle(3);
    auto* redeem = Redeem();
    EXPECT_EQ(redeem && redeem->gameObject()->activeInHierarchy(), c.redeems);
    // A prize that has to be redeemed keeps the player in the cash-out scene with the popup open;
    // tokens and rolls lead straight back to the world.
    EXPECT_EQ(app.ActiveSceneName(), c.redeems ? CashoutTemplates::kSceneName : "world_0");
}

// Tokens are cut to whole thousands, so 25000 gives "25k" and 999 gives "0k". Cash is divided by
// 100: 250 gives "2.5" and 2500 gives "25". The two ATM_JACKPOT rows differ in label and
// multiplier step because of their extra, "1" or "2". Labels are compared letter for letter, the
// capital A in "JAckpot" included.
INSTANTIATE_TEST_SUITE_P(
    Prizes, RevealTable,
    ::testing::Values(RevealCase{"tokens", "TOKENS", 25000, "", "Tokens", "25k", false, false},
                      RevealCase{"fewTokens", "TOKENS", 999, "", "Tokens", "0k", false, false},
                      RevealCase{"rolls", "ROLLS", 25, "", "Rolls", "25", false, false},
                      RevealCase{"giftCard", "GIFT_CARD", 10, "gc-books-10", "Gift Card", "10", false, true},
                      RevealCase{"percent", "ATM_CASH_PCT", 250, "25", "ATM Cash Percentage", "2.5", true, true},
                      RevealCase{"jackpot", "ATM_JACKPOT", 1250, "1", "ATM Cash JAckpot", "12.5", false, true},
                      RevealCase{"multiplier", "ATM_JACKPOT", 2500, "2", "ATM Cash Multiplier", "25", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CashoutTest, TheMultiplierStepShowsTheCashBeforeAndThePaidAmount) {
    Answer("/v1/cashout", CashoutAnswer("ATM_JACKPOT", 2500, "2", 1250));
    Throw();
    Manager()->OnATMTargetHit();
    // The texts are read as soon as the step appears. The answer's cash before is 1250, shown as
    // "12.5", and its amount 2500 is shown as "25".
    ASSERT_TRUE(app.RunUntil(
        [this] { return Manager()->multiplierAnimation->gameObject()->activeSelf(); }, 10));
    EXPECT_EQ(Manager()->multiplierAnimation->cashoutValue->text(), "12.5");
    EXPECT_EQ(Manager()->multiplierAnimation->cashoutMultipliedValue->text(), "25");
    ASSERT_NE(Manager()->multiplierAnimation->multiplier->sprite, nullptr);
    EXPECT_EQ(Manager()->multiplierAnimation->multiplier->sprite->name, "cashout/ATM_JACKPOT/2");
}

// A jackpot with extra "1" gets state 1, with "2" state 4. The amount is not even passed in, and a
// None reward yields an empty state name.
TEST(CashoutSideElements, TheJackpotsStateFollowsItsMultiplierNotItsAmount) {
    const std::vector<std::tuple<RewardType, std::string, std::string>> cases = {
        {RewardType::TOKENS, "", "ATMSideElementsCashoutAnimation3"},
        {RewardType::ROLLS, "", "ATMSideElementsCashoutAnimation5"},
        {RewardType::GIFT_CARD, "gc-books-10", "ATMSideElementsCashoutAnimation6"},
        {RewardType::ATM_CASH_PCT, "1", "ATMSideElementsCashoutAnimation2"},
        {RewardType::ATM_JACKPOT, "1", "ATMSideElementsCashoutAnimation1"},
        {RewardType::ATM_JACKPOT, "2", "ATMSideElementsCashoutAnimation4"},
        {RewardType::None, "1", ""}};
    for (const auto& [type, extra, state] : cases)
        EXPECT_EQ(CashoutSideElementsAnimation::StateFor(type, extra), state) << static_cast<int>(type) << " " << extra;
}

// ---------------------------------------------------------------- the carousel

class CashoutCarouselTest : public CashoutTest {
protected:
    CashoutCarouselAnimation* Carousel() { return Manager()->carouselAnimation.Get(); }
    // The name of the picture in a slot, or an empty string when the slot has none.
    std::string Slot(int i) {
        auto& sprite = Carousel()->animationSteps[static_cast<size_t>(i)]->sprite;
        return sprite ? sprite->name : "";
    }
    std::string Last(const std::vector<CashoutCarouselAnimation::CashoutReward>& list) { return list.back().image->name; }
};

TEST_F(CashoutCarouselTest, TheLastEntryIsNeverADecoyAndSlotFourIsTheFixedMultiplier) {
    auto* carousel = Carousel();
    // The carousel is activated and given time to start before its slots are set up.
    carousel->gameObject()->SetActive(true);
    Settle(1);
    const std::set<std::string> lasts = {Last(carousel->tokens), Last(carousel->rolls), Last(carousel->giftCard),
                                         Last(carousel->atmCashPercent), Last(carousel->atmCashMultiplier)};
    // Fixed seeds vary the draws over 40 rounds and still let a failing round be repeated.
    for (int seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(static_cast<uint32_t>(seed));
        carousel->SetUpSlots(RewardType::TOKENS, 25000, "");
        for (int slot = 0; slot < 4; ++slot) EXPECT_FALSE(lasts.count(Slot(slot))) << "seed " << seed << " slot " << slot;
        // The first multiplier is kept for slot 4, so leaving it out here prevents the same
        // picture in two neighbouring slots.
        EXPECT_NE(Slot(3), carousel->atmCashMultiplier.front().image->name) << "slot 3 draws from the second on";
        EXPECT_EQ(Slot(4), carousel->atmCashMultiplier.front().image->name);
        EXPECT_EQ(Slot(5), "cashout/TOKENS/25000");
    }
    // The remaining calls cover the kinds whose decoys are laid out differently. Slot 5 holds the
    // prize itself, its picture named by type and extra, or by type and amount for tokens.
    carousel->SetUpSlots(RewardType::ATM_CASH_PCT, 250, "25");
    EXPECT_EQ(Slot(2).rfind("cashout/TOKENS/", 0), 0u) << "a percentage puts a token decoy in slot 2";
    EXPECT_EQ(Slot(5), "cashout/ATM_CASH_PCT/25");
    carousel->SetUpSlots(RewardType::ATM_JACKPOT, 2500, "3");
    EXPECT_EQ(Slot(4).rfind("cashout/ROLLS/", 0), 0u) << "the jackpot draws rolls again for slot 4";
    EXPECT_EQ(Slot(5), "cashout/ATM_JACKPOT/3");
    carousel->SetUpSlots(RewardType::GIFT_CARD, 7, "");
    EXPECT_EQ(Slot(5), "") << "a prize without a picture leaves slot 5 empty";
}

TEST_F(CashoutCarouselTest, ListsTooShortForADecoyAreRefusedWhenTheCarouselStarts) {
    auto* go = engine::GameObject::Create("ShortCarousel");
    auto* carousel = go->AddComponent<CashoutCarouselAnimation>();
    carousel->tokens = carousel->rolls = carousel->giftCard = carousel->atmCashPercent = Carousel()->tokens;
    // Two multipliers are one too few: the first belongs to slot 4 and the last is never a decoy,
    // which leaves slot 3 nothing to draw. The other lists are borrowed from the scene and long
    // enough.
    carousel->atmCashMultiplier = {Carousel()->atmCashMultiplier[0], Carousel()->atmCashMultiplier[1]};
    for (int i = 0; i < 6; ++i)
        carousel->animationSteps.emplace_back(
            engine::GameObject::Create("Slot", go)->AddComponent<engine::SpriteRenderer>());
    Settle(1);
    EXPECT_TRUE(LogHas("the carousel's lists are too short"));
    // After the refusal a set-up changes nothing: slot 5 stays empty although 25000 tokens do have
    // a picture.
    carousel->SetUpSlots(RewardType::TOKENS, 25000, "");
    EXPECT_EQ(carousel->animationSteps[5]->sprite, nullptr);
}

TEST_F(CashoutCarouselTest, TheWinEffectIsTintedByKindExceptItsLastChild) {
    auto* carousel = Carousel();
    carousel->TintWinEffect(RewardType::ROLLS);
    const auto& children = carousel->winParticleEffect->gameObject()->children();
    // With fewer than two children the first and the last would be the same object, and the checks
    // below would contradict each other.
    ASSERT_GE(children.size(), 2u);
    auto* first = children.front()->GetComponent<engine::ParticleSystem>();
    EXPECT_TRUE(first->colorOverLifetime.enabled);
    EXPECT_EQ(CashoutCarouselAnimation::WinColor(RewardType::ROLLS),
              engine::ColorUtility::TryParseHtmlString("#00E2FF").value());
    EXPECT_FALSE(children.back()->GetComponent<engine::ParticleSystem>()->colorOverLifetime.enabled);
    EXPECT_EQ(CashoutCarouselAnimation::WinColor(RewardType::None), engine::Color::White());
}

}  // namespace
