/*
 * Tests the roll balance counter and the checker that asks the server for refilled rolls. Both
 * compare the player's refill time with the device clock, which is pinned here and moved by hand.
 * The counter tests set an amount and read back texts, meter and colours; the checker tests run
 * frames and count balance requests at the fake transport. The checker's fixture extends the
 * counter's, so a counter also exists while the checker runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/device_clock.h"
#include "engine/core/localization.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "engine/ui/slider.h"
#include "game/gameplay/roll_button.h"
#include "game/gameplay/rolls_currency_widget.h"
#include "game/gameplay/rolls_refill_checker.h"
#include "tests/game/gameplay/roll_ui_fixture.h"

namespace {

using rollui_test::RollUiFixture;

// Refill times are in seconds while the device clock is set in milliseconds, hence the factor of
// 1000 in SetUp.
constexpr int64_t kNow = 1'800'000'000;  // server seconds

class RollsCounterTest : public RollUiFixture {
protected:
    void SetUp() override {
        RollUiFixture::SetUp();
        engine::DeviceClock::Set(kNow * 1000);
        engine::Localization::SetTerm("TXT_T_METER", "{RL1}/{RL2}");
        engine::Localization::SetTerm("TXT_T_LESS", "+{RL} in {RL_TIME}");
        engine::Localization::SetTerm("TXT_T_EQUAL", "full");
        engine::Localization::SetTerm("TXT_T_MORE", "{RL} extra");
        player->freeRollsMaximumThreshold = 30;
        player->freeRollsAmount = 5;
        // 90 seconds ahead, which the countdown shows as 00:01:30.
        player->playerData.balance.refillTime = kNow + 90;
        auto* go = engine::GameObject::Create("RollsCounter");
        go->AddComponent<engine::RectTransform>();
        // The object is inactive while the widget is added and its fields are filled, so the
        // widget is first enabled with its texts, slider and images in place.
        go->SetActive(false);
        counter = go->AddComponent<RollsCurrencyWidget>();
        counter->currencyType = CurrencyType::ROLLS;
        counter->currencyText = Child<engine::Text>(go, "Amount");
        counter->freeRollMeterText = LocalizedChild(go, "Meter", "TXT_T_METER");
        counter->balanceLessText = LocalizedChild(go, "Less", "TXT_T_LESS");
        counter->balanceEqualText = LocalizedChild(go, "Equal", "TXT_T_EQUAL");
        counter->balanceMoreText = LocalizedChild(go, "More", "TXT_T_MORE");
        counter->freeRollSlider = Child<engine::Slider>(go, "Meter bar");
        counter->multiplierColorImages.push_back(Child<engine::Image>(go, "Tint"));
        go->SetActive(true);
    }
    template <class T>
    static T* Child(engine::GameObject* parent, const std::string& name) {
        auto* go = engine::GameObject::Create(name, parent);
        go->AddComponent<engine::RectTransform>();
        return go->AddComponent<T>();
    }
    static engine::Localize* LocalizedChild(engine::GameObject* parent, const std::string& name,
                                            const std::string& term) {
        auto* text = Child<engine::Text>(parent, name);
        auto* localize = text->gameObject()->AddComponent<engine::Localize>();
        localize->SetTerm(term);
        return localize;
    }
    static std::string TextOf(const engine::Ref<engine::Localize>& l) { return l->GetComponent<engine::Text>()->text(); }
    static bool Shown(const engine::Ref<engine::Localize>& l) { return l->gameObject()->activeSelf(); }
    // Sets the amount on the widget itself; the player's balance stays as it was.
    void ShowAmount(int amount) {
        counter->currencyAmount = amount;
        counter->UpdateCurrencyUI();
    }

    RollsCurrencyWidget* counter = nullptr;
};

TEST_F(RollsCounterTest, TheTextAndMeterFollowTheThreshold) {
    // Below the threshold: 12 of 30 fills the meter to 0.4, and the text announces the 5 free
    // rolls.
    ShowAmount(12);
    EXPECT_TRUE(Shown(counter->balanceLessText));
    EXPECT_FALSE(Shown(counter->balanceEqualText));
    EXPECT_FALSE(Shown(counter->balanceMoreText));
    EXPECT_EQ(TextOf(counter->balanceLessText), "+5 in 00:01:30");
    EXPECT_EQ(TextOf(counter->freeRollMeterText), "12/30");
    EXPECT_FLOAT_EQ(counter->freeRollSlider->value(), 0.4f);
    EXPECT_EQ(counter->currencyText->text(), "12");

    ShowAmount(30);
    EXPECT_FALSE(Shown(counter->balanceLessText));
    EXPECT_TRUE(Shown(counter->balanceEqualText));
    EXPECT_FLOAT_EQ(counter->freeRollSlider->value(), 1.0f);

    // Above the threshold the text shows the surplus, 45 - 30 = 15, and the meter stops at 1
    // instead of reaching 1.5.
    ShowAmount(45);
    EXPECT_TRUE(Shown(counter->balanceMoreText));
    EXPECT_FALSE(Shown(counter->balanceEqualText));
    EXPECT_EQ(TextOf(counter->balanceMoreText), "15 extra");
    EXPECT_FLOAT_EQ(counter->freeRollSlider->value(), 1.0f);
    ShowAmount(47);
    EXPECT_EQ(TextOf(counter->balanceMoreText), "17 extra");  // shown already: localised again
}

TEST_F(RollsCounterTest, TheCountdownAdvancesEveryFrame) {
    ShowAmount(12);
    engine::DeviceClock::Advance(30'000);
    // No new amount is shown after the clock moves, so the frame alone must refresh the text: 90 -
    // 30 leaves one minute.
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(TextOf(counter->balanceLessText), "+5 in 00:01:00");
}

TEST_F(RollsCounterTest, AThresholdOfZeroReadsAsAFullMeter) {
    // 0 of 0 has no ratio; it must count as reached, with a full meter and the equal text.
    player->freeRollsMaximumThreshold = 0;
    ShowAmount(0);
    EXPECT_FLOAT_EQ(counter->freeRollSlider->value(), 1.0f);
    EXPECT_TRUE(Shown(counter->balanceEqualText));
}

TEST_F(RollsCounterTest, TheImagesKeepTheFirstMultipliersColours) {
    // The second multiplier is the current one, so the two checks tell a fixed first colour from
    // one that follows the choice.
    SetMultipliers({{1, 1}, {2, 20}}, 1);
    ShowAmount(30);
    auto material = counter->multiplierColorImages[0]->material();
    EXPECT_EQ(material->GetColor("_ColorDark"), player->GetSpecificRollMultiplierDarkColor(0));
    EXPECT_NE(material->GetColor("_ColorDark"), player->GetCurrentRollMultiplierDarkColor());
}

TEST_F(RollsCounterTest, ACollectShowsAHiddenRollButtonWithoutInputAndHidesItAfterTheEnd) {
    auto* go = engine::GameObject::Create("RollButton");
    go->AddComponent<engine::RectTransform>();
    auto* button = go->AddComponent<RollButton>();
    // The button starts hidden, which is what makes the counter responsible for hiding it again.
    button->ShowButton(false, false);
    counter->rollButton = button;
    int ends = 0;
    counter->OnCollectEndEffect.AddListener([&] { ++ends; });
    counter->StartCollectEffect();
    EXPECT_TRUE(go->activeSelf());
    EXPECT_FALSE(button->inputEnabled);
    counter->EndCollectEffect();
    // The end takes a moment: the button is still there after 0.4 seconds, and by 0.6 seconds it
    // is gone and the listener has been called once.
    Wait(0.4);
    EXPECT_TRUE(go->activeSelf());
    Wait(0.2);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(go->activeSelf());
}

// ---------------------------------------------------------------- refill checker

class RollsRefillCheckerTest : public RollsCounterTest {
protected:
    // Runs the client for that many seconds with the device clock alongside.
    void Run(double seconds) {
        // Clock and frame time advance together in quarter seconds, so 24.5 seconds are 98 frames.
        // The small margin keeps a rounding error from adding one more.
        for (double t = 0; t < seconds - 1e-9; t += 0.25) {
            engine::DeviceClock::Advance(250);
            app.RunFrame(0.25);
        }
    }
    size_t BalanceRequests() const { return fake->CountRequests("/balance/public/p-1"); }
    // Called after the test has set the refill time, so the checker's first wait is based on it.
    void StartChecker() {
        auto* go = engine::GameObject::Create("RefillChecker");
        checker = go->AddComponent<RollsRefillChecker>();
    }
    RollsRefillChecker* checker = nullptr;
};

TEST_F(RollsRefillCheckerTest, ARefillDueIn25SecondsIsAskedForOnceWhenItComes) {
    // Answers are held back, so the request stays outstanding and its answer cannot change the
    // refill time.
    fake->SetHolding(true);
    player->playerData.balance.refillTime = kNow + 25;
    StartChecker();
    EXPECT_EQ(checker->GetWaitTimeForCheckFreeRollsReady(), 25);
    Run(24.5);
    EXPECT_EQ(BalanceRequests(), 0u);
    // 24.5 + 1.5 = 26 seconds, one second past the due time.
    Run(1.5);
    EXPECT_EQ(BalanceRequests(), 1u);
    // While it is outstanding the checks go on every frame and ask nothing more.
    Run(10);
    EXPECT_EQ(BalanceRequests(), 1u);
    EXPECT_TRUE(checker->waitingForGetBalance);
}

TEST_F(RollsRefillCheckerTest, ARefillHoursAwayIsCheckedEveryMinuteWithoutRequests) {
    player->playerData.balance.refillTime = kNow + 2 * 3600;
    StartChecker();
    // The wait is limited to a minute: two hours away gives 60, while 25 seconds away gives 25.
    EXPECT_EQ(checker->GetWaitTimeForCheckFreeRollsReady(), 60);
    Run(600);
    EXPECT_EQ(BalanceRequests(), 0u);
}

TEST_F(RollsRefillCheckerTest, AFailedRequestIsAskedAgainAtTheNextCheck) {
    fake->SetHolding(true);
    player->playerData.balance.refillTime = kNow - 1;
    StartChecker();
    Run(1);
    EXPECT_EQ(BalanceRequests(), 1u);
    // The answer is held, so the failure is raised by hand. It must clear the waiting flag, or the
    // checker would never ask again.
    player->OnGetBalanceCompleteError.Raise();
    EXPECT_FALSE(checker->waitingForGetBalance);
    Run(PlayerManager::kFreeRollsPollSeconds);
    EXPECT_EQ(BalanceRequests(), 2u);
}

// A refill time that stays past (a device clock ahead of the server) is asked for every few
// seconds, not at every frame once each answer has come.
TEST_F(RollsRefillCheckerTest, ARefillThatStaysPastIsAskedForEveryFewSeconds) {
    player->playerData.balance.refillTime = kNow - 2 * 3600;
    // Each answer repeats the past refill time, so a reply never settles the matter. It is queued
    // far more often than 20 seconds can use up.
    fake->Enqueue(engine::FakeHttpTransport::Answer(
                      engine::FakeHttpTransport::Reply(
                          200, R"({"code":12000,"balance":{"rolls":3,"refillTime":)" +
                                   std::to_string(kNow - 2 * 3600) + "}}"))
                      .For("/balance/public/p-1")
                      .Times(100));
    StartChecker();
    Run(20);
    // Both limits matter: at least 4 shows that the checker keeps asking, at most 5 shows that it
    // leaves several seconds between requests.
    EXPECT_GE(BalanceRequests(), 4u);
    EXPECT_LE(BalanceRequests(), 5u);
}

}  // namespace
