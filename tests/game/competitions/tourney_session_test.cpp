// The cash-tourney session on the shipped tourney scene: its states against a scripted server and
// a pinned clock, the deadline from every state, the end sent once, the way back, the wanted values
// and the super crown's moves.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/board/board_object.h"
#include "game/board/board_object_behaviour_crown.h"
#include "game/board/model_loader.h"
#include "game/scenes/dice_templates.h"
#include "tests/game/competitions/tourney_fixture.h"

namespace {

using namespace tourneytest;
using UIScreenId = GlobalEnums::UIScreenId;

class TourneySession : public TourneyFixture {};

TEST_F(TourneySession, AJoinedSessionBuildsItsBoardAndWaitsForAThrowWithTheClockRunning) {
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    EXPECT_EQ(StateLog(), (std::vector<std::string>{"Init", "CreateWorld", "RollReady"}));
    EXPECT_EQ(Manager()->minigameMaxTimestamp, kNow + kDuration) << "counted from the scene's start";
    ASSERT_EQ(Manager()->DiceList().size(), 2u);
    for (auto& die : Manager()->DiceList()) EXPECT_FALSE(die->gameObject()->activeSelf()) << "hidden between throws";
    Board* board = Manager()->board.Get();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->gameplayType, GlobalEnums::GameplayType::Tourney);
    EXPECT_EQ(board->GetBoardObjects("CROWN").size(), 1u);
    // A clock at 20.4 s takes 20 from the remaining time, not 21: the started second is not
    // counted until it is complete.
    SetClock(20.4);
    app.RunFrame(0.02);
    EXPECT_EQ(Manager()->minigameRemainingTime(), kDuration - 20);
    ASSERT_TRUE(Screen());
    EXPECT_TRUE(Screen()->gameObject()->activeInHierarchy());
}

// Starting the session moves the crown once, and building the board for that same session must not
// move it again. The moves are counted in the log, over both the start and the load.
TEST_F(TourneySession, AJoinMovesTheCrownOnceAndTheBoardDoesNotMoveItAgain) {
    PlayerTourneySessionData joined;
    joined.instanceId = "ev-1";
    joined.sessionDuration = kDuration;
    joined.superCrown = player->playerTourneySessionData->superCrown;
    joined.nextDice = {3, 5};
    player->StartTourneyMinigameSession(joined);
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    const std::string move = "[superCrown] ChangeSuperCrownLocation()";
    int moves = 0;
    // Compares the end of each line, so a prefix before the message does no harm. The size check
    // has to come first: for a line shorter than the message the unsigned subtraction would wrap
    // and compare would throw. Each matching line adds one.
    for (auto& line : logLines)
        moves += line.size() >= move.size() && line.compare(line.size() - move.size(), move.size(), move) == 0;
    EXPECT_EQ(moves, 1);
}

// Each case reaches a state, then the deadline passes.
class TourneyDeadline : public TourneyFixture, public ::testing::WithParamInterface<State> {
protected:
    // Brings the session to the given state and leaves it there. A fatal assert in here returns
    // from this helper alone, so the caller wraps it in ASSERT_NO_FATAL_FAILURE and then checks
    // the state again.
    void Reach(State state) {
        switch (state) {
            case State::CreateWorld:
                // The dice never arrive: the session cannot be ready.
                ModelLoader::Current()->SetCompletion(ModelLoader::Completion::Manual);
                LoadTourney(false);
                break;
            case State::RollReady: LoadTourney(); break;
            case State::RollCollectAnim:
                LoadTourney();
                // The answer is scripted before the throw so that the report is answered without a
                // further step; without one the session would stay in UpdateMinigameSession.
                // RunUntil then stops in the collect animation before it passes on to RollReady.
                AnswerUpdate(UpdateAnswer(0));
                ThrowAndReplay();
                ASSERT_TRUE(app.RunUntil([&] { return Manager()->state() == State::RollCollectAnim; }, 2));
                break;
            default: FAIL() << "no way to that state";
        }
    }
};

TEST_P(TourneyDeadline, TheDeadlineEndsTheSessionOnceFromThisState) {
    ASSERT_NO_FATAL_FAILURE(Reach(GetParam()));
    ASSERT_EQ(Manager()->state(), GetParam());
    // One second past the deadline, yet the remaining time below must read 0 and not -1.
    SetClock(kDuration + 1);
    app.RunFrames(3);
    EXPECT_EQ(Manager()->state(), State::End);
    EXPECT_EQ(Manager()->minigameRemainingTime(), 0);
    // The extra frames give a repeated end request time to show up; the count must still be 1.
    app.RunFrames(30);
    EXPECT_EQ(Sent("/tourney/session/end"), 1);
}

INSTANTIATE_TEST_SUITE_P(States, TourneyDeadline,
                         ::testing::Values(State::CreateWorld, State::RollReady, State::RollCollectAnim),
                         [](const auto& info) {
                             return std::string(TourneyMinigameManager::GameplayStateName(info.param));
                         });

// Follows one throw across the deadline: Rolling plays out, the hits are sent, the answer is
// awaited, and then the end goes out. Ending straight from Rolling would lose the hits of that
// throw.
TEST_F(TourneySession, AThrowUnderWayAtTheDeadlineIsReportedBeforeTheEnd) {
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    // Calls the tap directly instead of ThrowAndReplay, so the clock can be moved while the dice
    // are still rolling.
    Manager()->OnDiceRollTap();
    SetClock(kDuration + 1);
    ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() != State::Rolling; }, 30));
    EXPECT_EQ(Manager()->state(), State::UpdateMinigameSession) << "the replay played out";
    EXPECT_EQ(Sent("/tourney/session/update"), 1);
    EXPECT_EQ(Sent("/tourney/session/end"), 0) << "the hits are reported first";
    app.RunFrames(5);
    EXPECT_EQ(Sent("/tourney/session/end"), 0) << "and the answer awaited";
    AnswerUpdate(UpdateAnswer(4));
    ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() == State::End; }, 2));
    app.RunFrames(3);
    EXPECT_EQ(Sent("/tourney/session/end"), 1);
    const auto urls = UrlsSent();
    // Guards the size() - 2 below, which would wrap on a shorter list. The last two requests must
    // be the update and then the end, with nothing between them.
    ASSERT_GE(urls.size(), 2u);
    EXPECT_NE(urls[urls.size() - 2].find("/tourney/session/update"), std::string::npos);
    EXPECT_NE(urls.back().find("/tourney/session/end"), std::string::npos);
}

// No update answer is scripted here, so the report stays open. One second past the deadline the
// session still waits; one second past kLateUpdateWaitSeconds beyond it, the session gives up and
// sends the end.
TEST_F(TourneySession, AReportWhoseAnswerNeverComesHoldsTheEndOnlyABitPastTheDeadline) {
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    ThrowAndReplay();
    ASSERT_EQ(Manager()->state(), State::UpdateMinigameSession);
    SetClock(kDuration + 1);
    app.RunFrames(5);
    EXPECT_EQ(Manager()->state(), State::UpdateMinigameSession);
    SetClock(kDuration + TourneyMinigameManager::kLateUpdateWaitSeconds + 1);
    app.RunFrames(3);
    EXPECT_EQ(Manager()->state(), State::End);
    EXPECT_EQ(Sent("/tourney/session/end"), 1);
}

// Three things could send a second end or restart play after the first exit: the late update
// answer, the deadline and another ExitMinigame. Each is tried in turn, and the session must stay
// in End with one request sent.
TEST_F(TourneySession, AnUpdateAnswerAfterTheEndChangesNothingAndTheEndIsSentOnce) {
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    ThrowAndReplay();
    ASSERT_EQ(Manager()->state(), State::UpdateMinigameSession);
    // The player submits the score while the report is on its way; then the deadline passes too.
    Manager()->ExitMinigame();
    EXPECT_EQ(Manager()->state(), State::End);
    AnswerUpdate(UpdateAnswer(7));
    app.RunFrames(5);
    SetClock(kDuration + 30);
    app.RunFrames(5);
    Manager()->ExitMinigame();
    app.RunFrames(5);
    EXPECT_EQ(Manager()->state(), State::End);
    EXPECT_EQ(Sent("/tourney/session/end"), 1);
    // The log of states is searched because a collect that came and went between two checks would
    // not show in the final state.
    const auto seen = StateLog();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "RollCollectAnim"), 0) << "no collect after the end";
}

struct WayBackCase {
    const char* name;
    const char* enteredWorld;
    const char* scene;
    // The screens expected in ui->nextScreenIds, in order: first the base screen of the scene
    // returned to, then the tournament screen.
    std::vector<UIScreenId> queued;
};

class TourneyWayBack : public TourneyFixture, public ::testing::WithParamInterface<WayBackCase> {};

TEST_P(TourneyWayBack, TheEndAnswerReturnsWhereThePlayerCameFromWithTheResultsQueued) {
    const WayBackCase& c = GetParam();
    player->enteredWorldId = c.enteredWorld;
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    // What the session queued, seen right after it handled the answer.
    std::vector<UIScreenId> queued;
    // Copied inside the event, since the queue may have changed by the time the next scene is
    // active.
    player->OnEndPlayerTourneySessionComplete.Add([&] { queued = ui->nextScreenIds; });
    Manager()->ExitMinigame();
    AnswerEnd(0);
    ASSERT_TRUE(app.RunUntil([&] { return app.ActiveSceneName() == c.scene; }, 2));
    EXPECT_TRUE(player->playerTourneyEndSessionData);
    EXPECT_EQ(Sent("/tourney/session/end"), 1);
    EXPECT_EQ(queued, c.queued);
}

// An empty enteredWorld leads to GameMenu with MainMenu queued; "world_1" leads back to that
// world's own scene with Gameplay queued.
INSTANTIATE_TEST_SUITE_P(
    Origins, TourneyWayBack,
    ::testing::Values(WayBackCase{"FromTheMenu", "", "GameMenu", {UIScreenId::MainMenu, UIScreenId::VarnelsCashTournament}},
                      WayBackCase{"FromAWorld", "world_1", "world_1",
                                  {UIScreenId::Gameplay, UIScreenId::VarnelsCashTournament}}),
    [](const auto& info) { return std::string(info.param.name); });

struct WantedCase {
    const char* name;
    // An empty list and no list are different cases: the first leaves a session running without
    // dice, the second removes the session itself. Both must give {1, 1}.
    std::optional<std::vector<int32_t>> nextDice;  // none: no running session
    std::vector<int32_t> wanted;
};

class TourneyWanted : public TourneyFixture, public ::testing::WithParamInterface<WantedCase> {};

TEST_P(TourneyWanted, TheServersDiceArePaddedWithOnes) {
    const WantedCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    if (c.nextDice)
        player->playerTourneySessionData->nextDice = *c.nextDice;
    else
        player->playerTourneySessionData.reset();
    // Called directly, without a throw, so the test sees the list alone and no physics.
    Manager()->SetWantedRoll();
    EXPECT_EQ(Manager()->wantedRoll, c.wanted);
}

// Padding fills up to two dice and does not shorten: {5} becomes {5, 1}, while {2, 4, 6} keeps its
// three values.
INSTANTIATE_TEST_SUITE_P(Lists, TourneyWanted,
                         ::testing::Values(WantedCase{"Pair", std::vector<int32_t>{3, 3}, {3, 3}},
                                           WantedCase{"One", std::vector<int32_t>{5}, {5, 1}},
                                           WantedCase{"Empty", std::vector<int32_t>{}, {1, 1}},
                                           WantedCase{"NoSession", std::nullopt, {1, 1}},
                                           WantedCase{"Longer", std::vector<int32_t>{2, 4, 6}, {2, 4, 6}}),
                         [](const auto& info) { return std::string(info.param.name); });

// On the real board with real physics: whatever the dice land on, they show the server's faces.
TEST_F(TourneySession, AfterTheReplayEachDieShowsTheServersFace) {
    // {1, 6} and {6, 1} are both here so that swapping the two dice would be noticed; {3, 3}
    // covers a double.
    const std::vector<std::vector<int32_t>> pairs = {{1, 6}, {6, 1}, {3, 3}, {2, 5}};
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    for (const auto& pair : pairs) {
        // Written before the throw, because the wanted faces are taken from the session's
        // nextDice.
        player->playerTourneySessionData->nextDice = pair;
        ASSERT_NO_FATAL_FAILURE(ThrowAndReplay());
        ASSERT_EQ(Manager()->state(), State::UpdateMinigameSession);
        for (size_t d = 0; d < 2; ++d) {
            const Dice* die = Manager()->DiceList()[d].Get();
            ASSERT_TRUE(die);
            EXPECT_TRUE(die->gameObject()->activeSelf());
            EXPECT_EQ(DiceTemplates::ShownValue(*die), pair[d]) << "die " << d << " of " << pair[0] << pair[1];
        }
        // The answer brings the session back to RollReady, without which the next throw would be
        // refused. Its own {1, 1} does not matter, as the loop writes the next pair over it.
        AnswerUpdate(UpdateAnswer(0, {1, 1}));
        ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() == State::RollReady; }, 5));
    }
    EXPECT_EQ(Sent("/tourney/session/update"), static_cast<int>(pairs.size()));
}

TEST_F(TourneySession, AServerFaceOutsideOneToSixIsRefusedWithALogLine) {
    // 7 and 0 lie just outside the two ends of the range 1 to 6.
    player->playerTourneySessionData->nextDice = {7, 0};
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    ASSERT_NO_FATAL_FAILURE(ThrowAndReplay());
    EXPECT_TRUE(LogContains("wanted value 7"));
    EXPECT_TRUE(LogContains("wanted value 0"));
    // An identity rotation on the mesh holder means that no turn was applied to bring another face
    // up.
    for (auto& die : Manager()->DiceList())
        EXPECT_EQ(die->diceMeshHolder()->transform()->localRotation(), engine::Quaternion::Identity())
            << "the simulated face stays";
    EXPECT_EQ(Manager()->state(), State::UpdateMinigameSession) << "the throw is reported as usual";
}

// Tries both ways to throw, tap and joystick, while a report is open, and the tap again after the
// end. Besides the state, rollDice must stay false, so no throw is left waiting for later.
TEST_F(TourneySession, ThrowsAreTakenOnlyWhenReady) {
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    ThrowAndReplay();
    ASSERT_EQ(Manager()->state(), State::UpdateMinigameSession);
    Manager()->OnDiceRollTap();
    Manager()->OnDiceRollJoystick({0, 1});
    EXPECT_EQ(Manager()->state(), State::UpdateMinigameSession);
    EXPECT_FALSE(Manager()->rollDice);
    Manager()->ExitMinigame();
    Manager()->OnDiceRollTap();
    EXPECT_EQ(Manager()->state(), State::End);
}

// The crown after a throw: moved when destroyed, or when its own counter ran out while it stood.
struct CrownCase {
    const char* name;
    bool destroyed;
    int untilSpawn;     // the session crown's, after the answer
    int counterBefore;  // the world's change-location counter after the answer
    // True when the crown was destroyed, or when it stands (untilSpawn 0) and its counter is 0 as
    // well.
    bool moves;
    // A move caused by the counter draws a new one; a move after destruction leaves the counter as
    // it was.
    bool counterRestarts;
};

class TourneyCrown : public TourneyFixture, public ::testing::WithParamInterface<CrownCase> {};

TEST_P(TourneyCrown, TheCrownMovesAfterTheCollectOnlyWhenItsTimeHasCome) {
    const CrownCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    auto* worlds = WorldsManager::Instance();
    Board* board = Manager()->board.Get();
    const auto before = board->GetBoardObjects("CROWN");
    ASSERT_EQ(before.size(), 1u);
    // The reference turns false once its object is destroyed. A move rebuilds the crown, so this
    // tells a moved crown from one that was left alone.
    engine::Ref<BoardObject> crown = before.front();
    AnswerUpdate(UpdateAnswer(0, {1, 2}, 0, c.destroyed, c.untilSpawn));
    ThrowAndReplay();
    ASSERT_TRUE(app.RunUntil([&] { return Manager()->state() == State::RollCollectAnim; }, 2));
    // Written during the collect animation: the answer has already been handled and can no longer
    // overwrite the value, and the decision to move has not been taken yet.
    worlds->GetWorldSuperCrownObjectSaveData(GameScenes::kTourneyWorldSceneId)->remainingRollsUntilChangeLocation =
        c.counterBefore;
    ASSERT_TRUE(app.RunUntil([&] { return Manager()->state() == State::RollReady; }, 3));
    app.RunFrames(2);
    EXPECT_EQ(!crown, c.moves) << "a move rebuilds the crown";
    const int counter =
        worlds->GetWorldSuperCrownObjectSaveData(GameScenes::kTourneyWorldSceneId)->remainingRollsUntilChangeLocation;
    if (c.counterRestarts) {
        // A restarted counter is drawn from 3 to 6, so the test checks the range and not one
        // value.
        EXPECT_GE(counter, 3);
        EXPECT_LE(counter, 6);
    } else {
        EXPECT_EQ(counter, c.counterBefore);
    }
    // Whatever happened, the crown on the board shows the answer's state.
    auto after = board->GetBoardObjects("CROWN");
    ASSERT_EQ(after.size(), 1u);
    auto* behaviour = after.front()->behaviourCrown.Get();
    ASSERT_TRUE(behaviour);
    // The crown is active only at untilSpawn 0. After DestroyedMovesOnce, with 3 rolls to go, the
    // crown is on the board but inactive.
    EXPECT_EQ(behaviour->active, c.untilSpawn == 0);
}

// The second and fourth cases both have the counter at 0 and differ in untilSpawn: with 0 the
// crown stands and moves, with 2 it has not spawned and stays. The third stands as well, but its
// counter of 2 keeps it in place.
INSTANTIATE_TEST_SUITE_P(
    Cases, TourneyCrown,
    ::testing::Values(CrownCase{"DestroyedMovesOnce", true, 3, 4, true, false},
                      CrownCase{"StandingWithItsCounterRunOutMoves", false, 0, 0, true, true},
                      CrownCase{"StandingWithTimeLeftStays", false, 0, 2, false, false},
                      CrownCase{"NotYetSpawnedNeverMovesThisWay", false, 2, 0, false, false},
                      CrownCase{"AnnouncedWithTimeLeftIsShownAsTheAnswerSays", false, 2, 2, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
