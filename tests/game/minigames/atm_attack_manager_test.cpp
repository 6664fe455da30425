/*
 * Checks how the attack manager takes a throw from RollReady through Rolling to the report, the
 * server's answer and the next throw or the end. Tests throw with a joystick call, then raise
 * contacts on the ATM directly instead of waiting for the physics, and answer the report through
 * the fake server. The timed parts, such as the roll's time-out, the delayed reset after a shield
 * contact and the late win screen, are checked by running the clock to just before and just past
 * the due moment. The last tests cover closing the attack and the tutorial's aimed throw.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "game/gameplay/empty_dice_controller_widget.h"
#include "game/onboarding/onboarding_manager.h"
#include "tests/game/minigames/attack_fixture.h"

namespace {

using attacktest::AttackFixture;
using attacktest::json;
using attacktest::StateJson;
using attacktest::State;

class AttackManagerTest : public AttackFixture {
protected:
    void SetUp() override {
        AttackFixture::SetUp();
        StartSession(StateJson("PHASE_1"));
        // A failed ASSERT inside a helper returns from that helper alone. This wrapper makes the
        // caller stop too, which is why calls to Throw are wrapped as well.
        ASSERT_NO_FATAL_FAILURE(LoadAttackScene());
    }
    // A swipe straight ahead from RollReady; the frame of the throw has not run yet.
    void Throw() {
        ASSERT_EQ(Manager()->state(), State::RollReady);
        Manager()->OnDiceRollJoystick({0, 1});
        ASSERT_EQ(Manager()->state(), State::Rolling);
    }
    // The targetHit of every throw reported so far.
    std::vector<bool> Reports() const {
        // Counts from the start of the test, so the size is the total of reports sent. A body
        // without targetHit reads as false, the same as a miss.
        std::vector<bool> hits;
        for (auto& r : fake->Requests())
            if (r.url.find("/minigame/attack/atk-1") != std::string::npos)
                hits.push_back(json::parse(r.body).value("targetHit", false));
        return hits;
    }
};

// ---------------------------------------------------------------- what decides a throw

enum class Contact { Body, Shield, Target, Bounds, Rest };

struct DecisionCase {
    const char* name;
    Contact contact;
    const char* phase;
    bool rolling;
    std::optional<bool> report;  // none: ignored
};

class Decision : public AttackManagerTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(Decision, TheFirstDecisiveEventOfARollIsReportedOnceAndOthersAreIgnored) {
    const DecisionCase& c = GetParam();
    // The scene was loaded in PHASE_1, so the phase is changed in the session itself. It has to
    // happen before the throw, as prevPhase is later expected to hold this value.
    Session().phase = c.phase;
    if (c.rolling) {
        ASSERT_NO_FATAL_FAILURE(Throw());
    }
    // RollReady or Rolling, depending on the row; an ignored contact must leave either one as it
    // was.
    const State before = Manager()->state();
    auto contact = [this, &c] {
        ATMAttackObject* atm = Atm();
        switch (c.contact) {
            case Contact::Body:
                atm->OnCollisionBody();
                break;
            case Contact::Shield:
                atm->OnCollisionShield();
                break;
            case Contact::Target:
                atm->OnCollisionTarget();
                break;
            case Contact::Bounds:
                atm->OnCollisionBounds();
                break;
            case Contact::Rest:
                // Coming to rest is reported by the die to the manager, while the other contacts
                // arrive through the ATM object.
                Manager()->OnDiceStopped(Die());
                break;
        }
    };
    contact();
    contact();  // the same die again: a later event of the throw
    app.RunFrame(0.02);
    if (c.report) {
        // A vector of one element checks the value and the count together: the second contact must
        // not add another report.
        EXPECT_EQ(Reports(), std::vector<bool>{*c.report});
        EXPECT_EQ(Manager()->state(), State::UpdateMinigameDataApi);
        EXPECT_EQ(Manager()->targetHit(), *c.report);
        EXPECT_EQ(Manager()->prevPhase(), c.phase);
        EXPECT_TRUE(LogHas(std::string("[attk] OnTargetHit() hit = ") + (*c.report ? "True" : "False")));
    } else {
        EXPECT_TRUE(Reports().empty());
        EXPECT_EQ(Manager()->state(), before);
    }
}

// The shield is the contact whose meaning depends on the phase: a hit in PHASE_1, nothing in
// PHASE_2, where the roll simply goes on. Target, body, bounds and rest decide the same way
// whatever the phase. The last three rows have no throw, so nothing may be reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, Decision,
    ::testing::Values(DecisionCase{"TargetIsAHit", Contact::Target, "PHASE_2", true, true},
                      DecisionCase{"TargetInTheFirstPhaseIsAHit", Contact::Target, "PHASE_1", true, true},
                      DecisionCase{"BodyIsAMissEvenInTheSecondPhase", Contact::Body, "PHASE_2", true, false},
                      DecisionCase{"BoundsAreAMiss", Contact::Bounds, "PHASE_1", true, false},
                      DecisionCase{"RestingIsAMiss", Contact::Rest, "PHASE_2", true, false},
                      DecisionCase{"ShieldInTheFirstPhaseIsAHit", Contact::Shield, "PHASE_1", true, true},
                      DecisionCase{"ShieldInTheSecondPhaseDecidesNothing", Contact::Shield, "PHASE_2", true,
                                   std::nullopt},
                      DecisionCase{"TargetBeforeTheThrowIsIgnored", Contact::Target, "PHASE_2", false, std::nullopt},
                      DecisionCase{"ShieldBeforeTheThrowIsIgnored", Contact::Shield, "PHASE_1", false, std::nullopt},
                      DecisionCase{"RestBeforeTheThrowIsIgnored", Contact::Rest, "PHASE_1", false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AttackManagerTest, ADragOutsideRollReadySetsTheThrowButThrowsNothing) {
    ASSERT_NO_FATAL_FAILURE(Throw());
    Atm()->OnCollisionTarget();
    const engine::Vector3 pose = Die()->transform()->position();
    // The manager is waiting for the answer to the first throw here. The drag may still update
    // throwForce, but neither the state nor the die's position may change.
    Manager()->OnDiceRollJoystick({1, 0});
    EXPECT_EQ(Manager()->state(), State::UpdateMinigameDataApi);
    EXPECT_GT(Manager()->throwForce.x, 0.5f) << "the force is set";
    EXPECT_NEAR((Die()->transform()->position() - pose).Magnitude(), 0, 1e-5);
    Manager()->OnDiceRollTap();
    EXPECT_EQ(Manager()->state(), State::UpdateMinigameDataApi) << "a tap never throws";
}

TEST_F(AttackManagerTest, ADieThatDecidesNothingIsAMissAfterTheTimeOut) {
    // Nothing to touch: the die falls out of the arena and never rests.
    for (const char* part : {"ATM", "BoardColliders"}) SceneChild(part)->SetActive(false);
    ASSERT_NO_FATAL_FAILURE(Throw());
    // Stops 0.2 s short of the time-out, when the die must still be rolling. The next wait of 0.5
    // s reaches 0.3 s past it.
    app.RunUntil([this] { return Manager()->state() != State::Rolling; }, Manager()->rollingTimeoutSeconds - 0.2);
    EXPECT_EQ(Manager()->state(), State::Rolling);
    ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() != State::Rolling; }, 0.5));
    app.RunFrame(0.02);
    EXPECT_EQ(Reports(), std::vector<bool>{false});
}

TEST_F(AttackManagerTest, TheTimeOutOfAThrowDoesNotReachTheNextOne) {
    // With T as the time-out, the second throw starts at least T - 2 seconds after the first.
    // Three seconds later at least T + 1 have passed, so a leftover timer of the first throw would
    // have ended the second one. The single report is that of the first throw.
    ASSERT_NO_FATAL_FAILURE(Throw());
    Atm()->OnCollisionTarget();
    AnswerThrow(StateJson("PHASE_1", 3, 0.5f));
    ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() == State::RollReady; }, 2));
    // The next throw starts after most of the first one's time-out has passed.
    app.RunUntil([] { return false; }, Manager()->rollingTimeoutSeconds - 2);
    for (const char* part : {"ATM", "BoardColliders"}) SceneChild(part)->SetActive(false);
    ASSERT_NO_FATAL_FAILURE(Throw());
    app.RunUntil([] { return false; }, 3);
    EXPECT_EQ(Manager()->state(), State::Rolling);
    EXPECT_EQ(Reports().size(), 1u);
}

// ---------------------------------------------------------------- the delayed reset

TEST_F(AttackManagerTest, AShieldedDieIsResetThreeSecondsLaterUnlessTheAnswerResetItFirst) {
    // Counts how often the manager offers a new throw. The value is read again after the throw, so
    // later checks compare with that and not with zero.
    int ready = 0;
    Manager()->OnRollReady.Add([&] { ++ready; });
    ASSERT_NO_FATAL_FAILURE(Throw());
    const int afterThrow = ready;
    // Moves the die away from its start, so that z = -5 afterwards can come from nothing but the
    // reset.
    Die()->transform()->SetPosition({0, 2, 0});
    Atm()->OnCollisionShield();
    app.RunUntil([] { return false; }, 2.9);
    EXPECT_EQ(ready, afterThrow) << "not yet";
    app.RunUntil([&] { return ready > afterThrow; }, 0.2);
    EXPECT_EQ(ready, afterThrow + 1);
    EXPECT_NEAR(Die()->transform()->position().z, -5, 1e-3) << "back at the start";

    // Second throw: the answer comes first and the pending reset is cancelled.
    AnswerThrow(StateJson("PHASE_1", 3, 0.5f));
    ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() == State::RollReady; }, 1));
    ASSERT_NO_FATAL_FAILURE(Throw());
    Atm()->OnCollisionShield();
    AnswerThrow(StateJson("PHASE_1", 2, 0.0f));
    ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() == State::RollReady; }, 1));
    // Taken once the answer has already reset the die. The wait of 3.5 s then covers the 3 s of
    // the second shield contact, whose own reset would raise the count again.
    const int afterAnswer = ready;
    app.RunUntil([] { return false; }, 3.5);
    EXPECT_EQ(ready, afterAnswer) << "the answer's reset cancelled the delayed one";
}

TEST_F(AttackManagerTest, ASecondShieldContactKeepsOneResetPending) {
    int ready = 0;
    Manager()->OnRollReady.Add([&] { ++ready; });
    Atm()->OnCollisionShield();  // whatever the state
    app.RunUntil([] { return false; }, 2);
    Atm()->OnCollisionShield();
    app.RunUntil([] { return false; }, 2);
    EXPECT_EQ(ready, 0) << "the first was replaced";
    app.RunUntil([] { return false; }, 1.5);
    EXPECT_EQ(ready, 1);
    app.RunUntil([] { return false; }, 3);
    EXPECT_EQ(ready, 1);
}

// ---------------------------------------------------------------- answers and the end

TEST_F(AttackManagerTest, EachAnswerShowsTheNextThrowWithTheThrowsLeft) {
    ASSERT_NO_FATAL_FAILURE(Throw());
    EXPECT_FALSE(Screen()->diceController->gameObject()->activeSelf()) << "hidden while the die flies";
    Atm()->OnCollisionShield();
    AnswerThrow(StateJson("PHASE_1", 3, 0.5f));
    ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() == State::RollReady; }, 1));
    EXPECT_TRUE(Screen()->diceController->gameObject()->activeSelf());
    EXPECT_EQ(Screen()->rollsCounter->text(), "3");
    EXPECT_TRUE(Die()->gameObject()->activeSelf());
}

// The win screen has to be current as soon as the state reaches MinigameEnd, with no delay. It
// lies over the attack screen, which stays active, while the die is hidden.
TEST_F(AttackManagerTest, AnEndedSessionShowsTheWinScreenOverTheAttackAtOnceWithTheTutorialManager) {
    ASSERT_NO_FATAL_FAILURE(Throw());
    Atm()->OnCollisionTarget();
    AnswerThrow(StateJson("PHASE_2", 2, 0, "ENDED"), json::array({{{"currencyCode", "ATM_CASH"}, {"amount", 6000}}}));
    ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() == State::MinigameEnd; }, 1));
    EXPECT_EQ(ui->CurrentScreenId(), GlobalEnums::UIScreenId::ATMAttackWin);
    EXPECT_TRUE(Screen()->gameObject()->activeInHierarchy()) << "the attack screen stays visible below";
    EXPECT_FALSE(Die()->gameObject()->activeSelf());
}

TEST_F(AttackManagerTest, WithoutTheTutorialManagerTheWinScreenComesThreeSecondsAfterTheEnd) {
    // Removed before the throw, so the end of the session finds no tutorial manager and takes the
    // delayed way: no win screen after 2.9 s, but there within the next 0.2 s.
    engine::DestroyImmediate(OnboardingManager::Instance());
    ASSERT_NO_FATAL_FAILURE(Throw());
    Atm()->OnCollisionTarget();
    AnswerThrow(StateJson("PHASE_2", 2, 0, "ENDED"));
    ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() == State::MinigameEnd; }, 1));
    app.RunUntil([] { return false; }, 2.9);
    EXPECT_NE(ui->CurrentScreenId(), GlobalEnums::UIScreenId::ATMAttackWin);
    EXPECT_TRUE(app.RunUntil([this] { return ui->CurrentScreenId() == GlobalEnums::UIScreenId::ATMAttackWin; }, 0.2));
}

TEST_F(AttackManagerTest, AnAnswerOutsideItsReportChangesNothing) {
    int ready = 0;
    Manager()->OnRollReady.Add([&] { ++ready; });
    player->OnUpdateATMAttackMinigameComplete.Raise();
    EXPECT_EQ(Manager()->state(), State::RollReady);
    EXPECT_EQ(ready, 0);
}

TEST_F(AttackManagerTest, ClosingDuringAThrowLeavesWithoutAReportAndDropsTheSession) {
    // Closing loads this scene, so it has to be registered first. The session data is gone right
    // after the call, while the scene change needs a few frames.
    app.RegisterScene("world_0", [] {});
    ASSERT_NO_FATAL_FAILURE(Throw());
    Screen()->OnCloseButton();
    Screen()->OnCloseButton();
    EXPECT_FALSE(player->atmAttackMinigameSessionUpdateData);
    EXPECT_EQ(std::count(ui->nextScreenIds.begin(), ui->nextScreenIds.end(), GlobalEnums::UIScreenId::Gameplay), 1)
        << "a second tap before the load does nothing";
    app.RunFrames(3);
    EXPECT_EQ(app.ActiveSceneName(), "world_0");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(AttackManagerTest, ALateAnswerForTheClosedAttackIsIgnored) {
    app.RegisterScene("world_0", [] {});
    int answers = 0;
    player->OnUpdateATMAttackMinigameComplete.Add([&] { ++answers; });
    ASSERT_NO_FATAL_FAILURE(Throw());
    Atm()->OnCollisionTarget();
    // The report has to be on its way before the screen closes, otherwise there would be no late
    // answer to test. That answer may update the balance, here 900 in atmCash, but must not
    // restore the session or raise the completion event.
    app.RunFrame(0.02);
    ASSERT_EQ(Reports().size(), 1u);
    Screen()->OnCloseButton();
    AnswerThrow(StateJson("PHASE_2", 3), json::array(), BalanceJson(10, 0, 900));
    app.RunFrames(10);
    EXPECT_FALSE(player->atmAttackMinigameSessionUpdateData) << "no record brought back";
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(player->playerData.balance.atmCash, 900) << "the server's balance is still taken";
}

// ---------------------------------------------------------------- the tutorial's aimed throw

TEST_F(AttackManagerTest, TheTutorialAimsAtTheScreenWithoutSpinOrFallUntilTheFirstContact) {
    SetTutorialStep("ROLL_2_STEP");
    Screen()->diceController->RestrictInputDirection(true);
    // The drag points sideways on purpose: with the restriction on, the force must follow the line
    // from die to screen, scaled by the largest z force. No frame has run since, so the die's
    // position is still the one the throw started from.
    Manager()->OnDiceRollJoystick({1, 0});
    ASSERT_EQ(Manager()->state(), State::Rolling);
    const engine::Vector3 toScreen =
        (Atm()->screenObject->transform()->position() - Die()->transform()->position()).Normalized();
    const float strength = Manager()->worldPhysicsSettingsData.maxRandomForceValue.z;
    EXPECT_NEAR((Manager()->throwForce - toScreen * strength).Magnitude(), 0, 1e-4);
    EXPECT_NEAR(Manager()->throwTorque.Magnitude(), 0, 1e-6);
    EXPECT_FALSE(Die()->diceBody()->useGravity());
    // Raised by hand in place of a real contact. Gravity stays off until then, so that the die
    // keeps to its straight line.
    Die()->onDiceCollision.Raise(Die());
    EXPECT_TRUE(Die()->diceBody()->useGravity());
}

// The tutorial step alone does not change the throw; the input restriction has to be on as well.
// Gravity and the usual upward force show the normal path.
TEST_F(AttackManagerTest, WithoutTheRestrictionTheTutorialThrowsAsUsual) {
    SetTutorialStep("ROLL_2_STEP");
    Manager()->OnDiceRollJoystick({0, 1});
    EXPECT_TRUE(Die()->diceBody()->useGravity());
    EXPECT_NEAR(Manager()->throwForce.y, Manager()->worldPhysicsSettingsData.maxRandomForceValue.y, 1e-5);
}

}  // namespace
