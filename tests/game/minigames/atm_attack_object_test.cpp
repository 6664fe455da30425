/*
 * Checks what the ATM shows for the server's answers: screen events, shield, alarm lamps, cash
 * texts and the shield's icon. A test loads the attack with a given state, makes one throw with a
 * chosen contact, answers it and compares the events raised at once with those that follow after a
 * delay. Multipliers and other player data have to be set before the scene loads. The shield tests
 * at the end skip the server and call the shield object directly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/homepage/varnel_attack_widget.h"
#include "tests/game/minigames/attack_fixture.h"

namespace {

using attacktest::AttackFixture;
using attacktest::json;
using attacktest::StateJson;
using attacktest::State;

enum class Throw { None, ShieldHit, TargetHit, BodyMiss };

// One answer and what the ATM shows for it. The log fields split the events by time, as do the
// alarm flags: alarmLater means the alarm is missing right after the answer and there 1.2 s later.
// Visible shield and collider are separate, because a hidden shield can still be hit.
struct AtmCase {
    const char* name;
    json initial;   // the session's state when the scene starts
    Throw thrown;
    json answer;    // the state the server answers with (none: no throw)
    json rewards;
    int multiplierIndex;
    // The screen's events after the answer, in order; then those of the next 1.2 s.
    std::vector<std::string> log;
    std::vector<std::string> later;
    bool shieldShown;
    bool shieldCollider;
    bool alarmAtOnce;
    bool alarmLater;
};

class AtmObjectTest : public AttackFixture {
protected:
    void Load(const json& initial) {
        StartSession(initial);
        ASSERT_NO_FATAL_FAILURE(LoadAttackScene());
    }
    // Attached after loading, so events raised while the scene starts stay out of the log. The
    // listeners keep a reference, so the vector has to outlive the frames that follow.
    void Listen(std::vector<std::string>& log) {
        ATMAttackScreenObject* screen = Atm()->screenObject.Get();
        screen->OnShowOn.AddListener([&log] { log.push_back("On"); });
        screen->OnShowOff.AddListener([&log] { log.push_back("Off"); });
        screen->OnShowMissed.AddListener([&log] { log.push_back("Missed"); });
        screen->OnShowWin.AddListener([&log] { log.push_back("Win"); });
        screen->OnShowWinMultiplier.AddListener([&log] { log.push_back("WinMultiplier"); });
    }
    void ThrowAndAnswer(Throw thrown, const json& answer, const json& rewards) {
        Manager()->OnDiceRollJoystick({0, 1});
        switch (thrown) {
            case Throw::ShieldHit:
                Atm()->OnCollisionShield();
                break;
            case Throw::TargetHit:
                Atm()->OnCollisionTarget();
                break;
            case Throw::BodyMiss:
            case Throw::None:
                Atm()->OnCollisionBody();
                break;
        }
        AnswerThrow(answer, rewards);
        // Returns once the manager has taken the answer, whether it goes on to the next throw or
        // to the end, so callers see the display as it is at that moment.
        ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() != State::UpdateMinigameDataApi; }, 1));
    }
    bool ShieldShown() const {
        auto* shield = Atm()->shieldObject.Get();
        return shield->shieldRenderer->enabled() && shield->shieldVisualsHolder->activeSelf();
    }
    // True when every part of the alarm shows together: icon and text on, the secured text off,
    // and the first lit element of each lamp active. A partly shown alarm counts as none.
    bool AlarmShown() const {
        auto* shield = Atm()->shieldObject.Get();
        bool lampsLit = true;
        for (auto& lamp : Atm()->alarmObjects) lampsLit = lampsLit && lamp->onElements.front()->activeSelf();
        return shield->alarmTriggeredIcon->gameObject()->activeSelf() && shield->alarmTriggeredText->activeSelf() &&
               !shield->cashSecuredText->activeSelf() && lampsLit;
    }
};

class UpdateAtmObject : public AtmObjectTest, public ::testing::WithParamInterface<AtmCase> {};

// Takes the state by value, so the shared constants such as kP2 stay as they are for the other
// rows.
json Ended(json state, bool alarm = false) {
    state["status"] = "ENDED";
    state["alarmTriggered"] = alarm;
    return state;
}

TEST_P(UpdateAtmObject, TheAtmShowsEachAnswerInOrder) {
    const AtmCase& c = GetParam();
    SetMultipliers(2, "#FF0000");
    std::vector<std::string> log;
    json initial = c.initial;
    // Set in the starting state and again in the answer, so both agree on the multiplier in use.
    initial["multiplierIndex"] = c.multiplierIndex;
    ASSERT_NO_FATAL_FAILURE(Load(initial));
    if (c.thrown != Throw::None) {
        Listen(log);
        json answer = c.answer;
        answer["multiplierIndex"] = c.multiplierIndex;
        ASSERT_NO_FATAL_FAILURE(ThrowAndAnswer(c.thrown, answer, c.rewards));
    }
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(AlarmShown(), c.alarmAtOnce);
    // Emptied so that the second comparison sees just the delayed events. The 1.2 s cover the one
    // second after which a miss turns the screen on again.
    log.clear();
    app.RunUntil([] { return false; }, 1.2);
    EXPECT_EQ(log, c.later);
    EXPECT_EQ(AlarmShown(), c.alarmAtOnce || c.alarmLater);
    EXPECT_EQ(ShieldShown(), c.shieldShown);
    EXPECT_EQ(Atm()->shieldObject->shieldCollider->activeSelf(), c.shieldCollider);
}

const json kP1 = attacktest::StateJson("PHASE_1", 4, 1.0f);
const json kP1Half = attacktest::StateJson("PHASE_1", 3, 0.5f);
const json kP2 = attacktest::StateJson("PHASE_2", 3, 0.0f);
const json kCash = json::array({{{"currencyCode", "ATM_CASH"}, {"amount", 6000}}});

// The rows go through entering, shield hits, second-phase throws and ends. A miss gives Missed and
// then On a second later, while a hit gives On at once. An alarm shows at once after a miss but
// waits for the flash after a shield hit. Cash in the rewards brings Win at index 0 and
// WinMultiplier at index 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateAtmObject,
    ::testing::Values(
        AtmCase{"EnteringInThePhaseOfTheShieldHidesItUntilTheFirstAnswer", kP1, Throw::None, {}, json::array(), 0,
                {}, {}, false, true, false, false},
        AtmCase{"EnteringInTheSecondPhaseShowsNoShield", kP2, Throw::None, {}, json::array(), 0, {}, {}, false,
                false, false, false},
        AtmCase{"AShieldHitSwitchesTheScreenOffAndShowsTheShield", kP1, Throw::ShieldHit, kP1Half, json::array(), 0,
                {"Off"}, {}, true, true, false, false},
        AtmCase{"TheShieldBreakingOpensTheScreen", kP1Half, Throw::ShieldHit, kP2, json::array(), 0, {"On"}, {},
                false, false, false, false},
        AtmCase{"AMissInTheSecondPhaseFlashesAndTurnsOnASecondLater", kP2, Throw::BodyMiss, kP2, json::array(), 0,
                {"Missed"}, {"On"}, false, false, false, false},
        AtmCase{"AHitInTheSecondPhaseKeepsTheScreenOn", kP2, Throw::TargetHit, kP2, json::array(), 0, {"On"}, {},
                false, false, false, false},
        AtmCase{"AnAlarmAfterAMissShowsAtOnceAndNoWin", kP2, Throw::BodyMiss, Ended(kP2, true), json::array(), 0,
                {"Missed"}, {"On"}, false, false, true, false},
        AtmCase{"AnAlarmAfterAHitWaitsForTheFlash", kP1, Throw::ShieldHit, Ended(kP1Half, true), json::array(), 0,
                {"Off"}, {}, true, true, false, true},
        AtmCase{"CashTakenAtOneTimes", kP2, Throw::TargetHit, Ended(kP2), kCash, 0, {"On", "Win"}, {}, false, false,
                false, false},
        AtmCase{"CashTakenMultiplied", kP2, Throw::TargetHit, Ended(kP2), kCash, 1, {"On", "WinMultiplier"}, {},
                false, false, false, false},
        AtmCase{"AnEndWithNeitherChangesNothingMore", kP2, Throw::TargetHit, Ended(kP2), json::array(), 0, {"On"},
                {}, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AtmObjectTest, TheWinShowsTheCashWonAndTheAmountBeforeInDollarsWithoutASign) {
    SetMultipliers(2, "#FF0000");
    json initial = StateJson("PHASE_2");
    initial["multiplierIndex"] = 1;
    ASSERT_NO_FATAL_FAILURE(Load(initial));
    json answer = Ended(initial);
    answer["currentCashToSteal"] = 1250;
    ASSERT_NO_FATAL_FAILURE(
        ThrowAndAnswer(Throw::TargetHit, answer, json::array({{{"currencyCode", "ATM_CASH"}, {"amount", 2500}}})));
    // Amounts arrive in cents and are shown in dollars: 2500 from the rewards becomes 25, and 1250
    // from the state becomes 12.5, without a closing zero.
    ATMAttackScreenObject* screen = Atm()->screenObject.Get();
    EXPECT_EQ(screen->cashAmountText->text(), "25");
    EXPECT_EQ(screen->cashAmountOldText->text(), "12.5");
    EXPECT_EQ(screen->multiplierColorSRs.front()->color, engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(Atm()->attackSuccess->isPlaying());
}

TEST_F(AtmObjectTest, EachDropOfTheCashToStealShowsBeforeAndChangeForASecond) {
    json initial = StateJson("PHASE_1");
    initial["currentCashToSteal"] = 5000;
    ASSERT_NO_FATAL_FAILURE(Load(initial));
    VarnelAttackWidget* widget = Atm()->varnelWidget.Get();
    EXPECT_EQ(widget->playerCashText->text(), "$50");
    // The drop from 5000 to 3500 shows $50 as the amount before and -$15 as the change. The plain
    // amount is hidden for a second and then returns as $35, and prevCashAmount moves to 3500 as
    // the base for the next drop.
    json answer = kP1Half;
    answer["currentCashToSteal"] = 3500;
    ASSERT_NO_FATAL_FAILURE(ThrowAndAnswer(Throw::BodyMiss, answer, json::array()));
    EXPECT_EQ(widget->playerPrevCashText->text(), "$50");
    EXPECT_EQ(widget->playerCashDiffText->text(), "-$15");
    EXPECT_FALSE(widget->playerCashText->gameObject()->activeSelf());
    app.RunUntil([] { return false; }, 1.1);
    EXPECT_TRUE(widget->playerCashText->gameObject()->activeSelf());
    EXPECT_EQ(widget->playerCashText->text(), "$35");
    EXPECT_EQ(Atm()->prevCashAmount, 3500);
}

TEST_F(AtmObjectTest, TheVarnelsNameIsShownAsPlainText) {
    VarnelData varnel;
    varnel.uid = "v-1";
    varnel.name = "<b>Mara</b>";
    // Set before loading, since the widget is filled when the scene starts. The parsed text must
    // still contain the tags, so a player's name cannot style the label.
    player->varnelData = varnel;
    ASSERT_NO_FATAL_FAILURE(Load(kP1));
    engine::Text* name = Atm()->varnelWidget->playerNameText.Get();
    EXPECT_EQ(name->GetParsedText(), "<b>Mara</b>");
}

// ---------------------------------------------------------------- the shield's level

struct LevelCase {
    float level;
    int sprites;
    int index;
};

class ShieldLevel : public AtmObjectTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ShieldLevel, TheLevelPicksItsSpriteWithinTheList) {
    const LevelCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Load(kP1));
    ATMAttackShieldObject* shield = Atm()->shieldObject.Get();
    // Fixes the number of sprites for the row before the level picks one. The flash lasts 0.5 s
    // and the wait 0.6 s, so the icon checked below is the one that follows the flash.
    shield->securedIconSprites.resize(static_cast<size_t>(c.sprites));
    shield->UpdateShieldLevel(c.level);
    EXPECT_EQ(shield->securedIconSpritesIndex, c.index);
    shield->ShowHit(0.5f);
    app.RunUntil([] { return false; }, 0.6);
    if (c.index < 0)
        EXPECT_EQ(shield->securedIcon->sprite, shield->securedIconHitSprite) << "nothing to show after the flash";
    else
        EXPECT_EQ(shield->securedIcon->sprite, shield->securedIconSprites[static_cast<size_t>(c.index)]);
}

// A full shield takes the first sprite and an empty one the last. The rows fit (1 - level) *
// (count - 1) cut to a whole number: 0.3 with five sprites gives 0.7 * 4 = 2.8, so index 2. Levels
// outside 0 to 1 are held at the ends, and an empty list gives -1.
INSTANTIATE_TEST_SUITE_P(Cases, ShieldLevel,
                         ::testing::Values(LevelCase{1, 5, 0}, LevelCase{0, 5, 4}, LevelCase{0.5f, 5, 2},
                                           LevelCase{0.3f, 5, 2}, LevelCase{1.5f, 5, 0}, LevelCase{-1, 5, 4},
                                           LevelCase{0.5f, 1, 0}, LevelCase{0.5f, 0, -1}, LevelCase{0, 0, -1}));

// The shield breaks while the flash of 0.8 s is still running. When the flash ends it must show
// the sprite set by ShowDefuse, not the first one that level 1 had picked before. With an empty
// list the same call has to give -1.
TEST_F(AtmObjectTest, AFlashThatEndsAfterTheShieldBrokeShowsTheLastLevel) {
    ASSERT_NO_FATAL_FAILURE(Load(kP1));
    ATMAttackShieldObject* shield = Atm()->shieldObject.Get();
    shield->UpdateShieldLevel(1);
    shield->ShowHit(0.8f);
    shield->ShowDefuse();
    EXPECT_TRUE(shield->defuseEffect->isPlaying());
    app.RunUntil([] { return false; }, 1);
    EXPECT_EQ(shield->securedIcon->sprite, shield->securedIconSprites.back());
    shield->securedIconSprites.clear();
    shield->ShowDefuse();
    EXPECT_EQ(shield->securedIconSpritesIndex, -1);
}

}  // namespace
