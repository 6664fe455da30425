// The tourney gameplay screen and its roll button over the shipped tourney scene: the widget
// modes through a throw, presses that throw nothing, the collect's timing and flights on the
// virtual clock, the score's count-up and the exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "game/board/board_object.h"
#include "game/core/utils.h"
#include "game/ui/generic_popup.h"
#include "tests/game/competitions/tourney_fixture.h"

namespace {

using namespace tourneytest;

// The helpers are public because the case lambdas below reach them through a TourneyScreen
// reference, which a derived test class may not do with protected members. Button, ExitShown and
// ScoreText go through Screen(), so they need a loaded scene.
class TourneyScreen : public TourneyFixture {
public:
    TourneyRollButton* Button() const { return Screen()->rollButton.Get(); }
    bool ButtonShown() const { return Button()->gameObject()->activeInHierarchy(); }
    bool ExitShown() const { return Screen()->exitButton->activeInHierarchy(); }
    std::string ScoreText() const { return Screen()->scoreText->text(); }
    // Takes the first crown on the board, so at least one must be standing, as it is in the
    // session the fixture starts with.
    BoardObject* Crown() const { return Manager()->board->GetBoardObjects("CROWN").front(); }
    // Press and Release use the same point, so together they make a tap and not a drag.
    void Press() { Button()->OnPress(Centre()); }
    void Release() { Button()->OnRelease(Centre(), true); }
    engine::Vector2 Centre() const { return {540, 360}; }
    // Runs until the screen has told the session that the collect is over.
    void RunToCollectEnd(double maxSeconds = 5) {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() == State::RollReady; }, maxSeconds));
    }
};

TEST_F(TourneyScreen, AThrowHidesTheControlsUntilTheSessionIsReadyAgain) {
    // An ASSERT that fails inside LoadTourney returns from that function alone. The wrapper stops
    // the test too, since the lines after it use the screen and would meet a null pointer.
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    EXPECT_TRUE(ButtonShown());
    EXPECT_TRUE(Button()->inputEnabled);
    EXPECT_TRUE(ExitShown());
    Press();
    EXPECT_FALSE(ExitShown()) << "the press hides the exit";
    EXPECT_TRUE(ButtonShown()) << "the button hides itself when its animation ends";
    Release();
    EXPECT_EQ(Manager()->state(), State::Rolling);
    app.RunFrames(30);
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(ExitShown());
    // The report is left unanswered until here, so the controls are checked as hidden while the
    // throw is still going on.
    ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() == State::UpdateMinigameSession; }, 30));
    AnswerUpdate(UpdateAnswer(0));
    RunToCollectEnd();
    EXPECT_TRUE(ButtonShown());
    EXPECT_TRUE(ExitShown());
}

TEST_F(TourneyScreen, APressThatThrowsNothingGivesTheButtonAndTheExitBack) {
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    struct Case {
        const char* name;
        // Takes the fixture as an argument, so the lambdas need no capture and the table can be
        // built before the loop.
        std::function<void(TourneyScreen&)> act;
    };
    const Case cases[] = {
        {"tap not allowed",
         [](TourneyScreen& t) {
             // The press is made with taps forbidden, and dragging is allowed only after it, so
             // the release finds neither a permitted tap nor a drag.
             t.Button()->tapAllowed = false;
             t.Press();
             t.Button()->dragAllowed = true;  // no drag was made
             t.Release();
         }},
        {"press lost", [](TourneyScreen& t) {
             t.Press();
             t.Button()->CancelPress();
         }}};
    for (const Case& c : cases) {
        c.act(*this);
        app.RunFrames(40);  // past the press animation
        EXPECT_EQ(Manager()->state(), State::RollReady) << c.name;
        EXPECT_TRUE(ButtonShown()) << c.name;
        EXPECT_TRUE(ExitShown()) << c.name;
        // The first case turned taps off; they are turned on again so that the next case fails or
        // passes by its own doing.
        Button()->tapAllowed = true;
    }
}

TEST_F(TourneyScreen, APressWhileRollingIsAnnouncedButThrowsNothing) {
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    int presses = 0;
    Button()->OnRollInput.Add([&] { ++presses; });
    // The throw is started through the manager, not the button, so the press counter is still 0
    // when the button is pressed below.
    Manager()->OnDiceRollTap();
    ASSERT_EQ(Manager()->state(), State::Rolling);
    // Makes sure the button is active, whatever the throw has done to it, so that the press meets
    // a working button in the wrong state.
    Button()->gameObject()->SetActive(true);
    Press();
    Release();
    EXPECT_EQ(presses, 1);
    ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() != State::Rolling; }, 30));
    EXPECT_EQ(Sent("/tourney/session/update"), 1) << "one throw";
}

TEST_F(TourneyScreen, AThrowWithoutCrownsOrADoubleEndsItsCollectAfterATenthOfASecond) {
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    // No report is waiting yet, so the answer is queued and the throw's report gets it as soon as
    // it goes out.
    AnswerUpdate(UpdateAnswer(0));
    ThrowAndReplay();
    ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() == State::RollCollectAnim; }, 2));
    app.RunFrame(0.05);
    EXPECT_EQ(Manager()->state(), State::RollCollectAnim);
    // The frames add up to 0.05 + 0.06 = 0.11 s, just past the tenth of a second; the short frame
    // after it lets the change of state come through.
    app.RunFrame(0.06);
    app.RunFrame(0.01);
    EXPECT_EQ(Manager()->state(), State::RollReady);
    EXPECT_EQ(ScoreText(), "0");
}

TEST_F(TourneyScreen, ADoubleTheServerReportedFliesFromTheDieNearerTheCentreAndCountsTheScoreUp) {
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    // The session's dice for this throw are 3 and 5, no double, yet the answer reports 2 crowns
    // won by one. The collect must follow the server's figure and not the dice.
    AnswerUpdate(UpdateAnswer(2, {1, 1}, 2));
    ThrowAndReplay();
    ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() == State::RollCollectAnim; }, 2));
    app.RunFrame(2.0);
    EXPECT_EQ(Manager()->state(), State::RollCollectAnim) << "the double's collect waits 2.16 s";
    auto* effect = Screen()->doublesFloatingObjectsEffect.Get();
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->crownsAmount, 2);
    const Dice* first = Manager()->DiceList()[0].Get();
    const Dice* second = Manager()->DiceList()[1].Get();
    // The nearer die is worked out from where the dice came to rest, so the test holds for any
    // landing. At equal distances it expects the first die.
    const bool secondNearer = engine::Vector3::Distance(second->transform()->position(), Screen()->boardCenter) <
                              engine::Vector3::Distance(first->transform()->position(), Screen()->boardCenter);
    const Dice* nearer = secondNearer ? second : first;
    // The dice lie in the world and the effect flies on the canvas, so the start is converted
    // before the two are compared.
    const engine::Vector3 start =
        Utils::WorldToUISpace(ui->uiCanvas()->GetComponent<engine::Canvas>(), nearer->transform()->position());
    EXPECT_LT(engine::Vector3::Distance(effect->startPos, start), 1e-3f);
    RunToCollectEnd();
    app.RunFrames(30);
    EXPECT_EQ(ScoreText(), "2");
    EXPECT_EQ(Screen()->currentScore, 2);
}

TEST_F(TourneyScreen, ThreeCrownsCountUpInThreeStepsOfAFifthOfTheTime) {
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    player->playerTourneySessionData->score = 3;
    Screen()->UpdateScoreText(0.25f);
    // The text is read straight after the call and must already be 1: the first step is taken at
    // once, not after a wait.
    std::vector<std::string> seen{ScoreText()};
    // Records each change of the text over 20 frames of 0.01 s. All three steps must fit into
    // these 0.2 s, less than the 0.25 s passed in, and a skipped number would be missing from the
    // list.
    for (int i = 0; i < 20; ++i) {
        app.RunFrame(0.01);
        if (ScoreText() != seen.back()) seen.push_back(ScoreText());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
    // Forty crowns take forty steps, one frame each at the least.
    player->playerTourneySessionData->score = 43;
    // Counting from 3 to 43 takes 40 steps with the first made by the call, which leaves about 39
    // frames. That is longer than 0.25 s, or 15 frames at this rate, because a frame makes one
    // step at most.
    Screen()->UpdateScoreText(0.25f);
    int frames = 0;
    // The limit of 200 frames ends the loop if the count stalls; the check after it then reports
    // the text reached.
    while (ScoreText() != "43" && frames < 200) {
        app.RunFrame(1.0 / 60);
        ++frames;
    }
    EXPECT_EQ(ScoreText(), "43");
    EXPECT_GE(frames, 39);
    EXPECT_LE(frames, 41);
}

TEST_F(TourneyScreen, OnlyTheFirstCountedHitOfAThrowSetsUpTheCrownsFlight) {
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    Screen()->OnSuperCrownHit(Crown());
    auto* effect = Screen()->crownFloatingObjectsEffect.Get();
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->crownsAmount, 0);
    // The first hit left 0 here, so a second set-up writing 0 again would go unnoticed. The
    // impossible -1 shows whether anything was written.
    effect->crownsAmount = -1;
    Screen()->OnSuperCrownHit(Crown());
    EXPECT_EQ(effect->crownsAmount, -1) << "no second set-up";
    EXPECT_TRUE(Screen()->shouldDoFloatingObjectEffect);
}

TEST_F(TourneyScreen, AThrowThatDestroysTheCrownFliesOnlyTheDestructionWithItsPrize) {
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    // With no simulated life points left, the hit is the one that destroys the crown, and its
    // flight must be left to the destruction.
    player->playerTourneySessionData->superCrown->simulatedRemainingLifePoints = 0;
    Screen()->OnSuperCrownHit(Crown());
    EXPECT_FALSE(Screen()->crownFloatingObjectsEffect) << "the hit shows nothing";
    EXPECT_FALSE(Screen()->didSuperCrownHit);
    Screen()->OnSuperCrownDestroyed(Crown());
    ASSERT_TRUE(Screen()->crownFloatingObjectsEffect);
    // The amount is the crown's destroyCrownPrize from the session, 5, not a number of hits.
    EXPECT_EQ(Screen()->crownFloatingObjectsEffect->crownsAmount, 5);
    EXPECT_TRUE(Screen()->shouldDoFloatingObjectEffect);
}

TEST_F(TourneyScreen, ADestructionThatOutlastsTheCollectStillFliesAndLeavesNothingForTheNextThrow) {
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    AnswerUpdate(UpdateAnswer(5));
    ThrowAndReplay();
    RunToCollectEnd();
    player->playerTourneySessionData->score = 5;
    // The collect has already ended, so no later step would start this flight; the destruction has
    // to start it itself.
    Screen()->OnSuperCrownDestroyed(Crown());
    auto* effect = Screen()->crownFloatingObjectsEffect.Get();
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->floatingObject->moving) << "it flies at once";
    // The flag marks a flight still to be made by a collect. Left set, it would lengthen the next
    // throw's collect, which is checked below.
    EXPECT_FALSE(Screen()->shouldDoFloatingObjectEffect);
    ASSERT_TRUE(app.RunUntil([this] { return ScoreText() == "5"; }, 5)) << "its landing counts the score up";
    // The next throw's collect has nothing of it.
    AnswerUpdate(UpdateAnswer(5));
    ThrowAndReplay();
    ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() == State::RollCollectAnim; }, 2));
    app.RunFrame(0.11);
    app.RunFrame(0.01);
    EXPECT_EQ(Manager()->state(), State::RollReady) << "nothing to fly: the collect ends after 0.1 s";
}

TEST_F(TourneyScreen, TheExitAsksFirstAndSubmittingEndsTheSessionOnce) {
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    Screen()->OnExitButton();
    auto* popup = dynamic_cast<GenericPopup*>(ui->GetPopup(GlobalEnums::UIPopupId::TourneyGenericPopup));
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->gameObject()->activeInHierarchy());
    // The popup's two answers are called directly in place of its buttons: cancelling must leave
    // the session ready for a throw, and confirming must end it.
    Screen()->OnExitCancelled();
    EXPECT_EQ(Manager()->state(), State::RollReady) << "play on";
    Screen()->OnExitConfirmed();
    EXPECT_EQ(Manager()->state(), State::End);
    // Moves past the session's 60 s, when time would run out as well. The session has ended by
    // then, so no second end request may go out.
    SetClock(kDuration + 1);
    app.RunFrames(5);
    EXPECT_EQ(Sent("/tourney/session/end"), 1);
    const auto names = TrackedNames();
    // The name holds a typographic apostrophe and has to match exactly. The exit calls above give
    // two such events, and the last one names the submit as its source.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Exit Varnel\u2019s Cash Tourney"), 2);
    EXPECT_EQ(Text(LastTracked("Exit Varnel\u2019s Cash Tourney"), "Source"), "Submit Score");
}

}  // namespace
