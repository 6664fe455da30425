/*
 * Checks how a crown shows itself for a given number of life points and rolls until it spawns, and
 * how touches by dice use up its life. A test sets the player's state first, then builds the
 * crown, which takes its look from that state, and then sends touches straight to the object's
 * trigger handler. The global auto-simulation switch decides where a touch counts: off, it goes to
 * the simulated hits and life points; on, to the real ones, with effects and events.
 */
#include <string>
#include <vector>

#include "game/board/board_object_behaviour_crown.h"
#include "game/board/board_object_behaviour_save.h"
#include "game/board/board_object_counter.h"
#include "game/board/board_object_model_effects_crown.h"
#include "game/board/board_object_progress_bar.h"
#include "game/onboarding/onboarding_manager.h"
#include "tests/game/board/board_fixture.h"

namespace boardtest {
namespace {

class CrownTest : public BoardTest {
protected:
    // Ties the created object to its saved state: the save tests store and read the state under
    // this same id.
    static constexpr const char* kId = "CROWN_SUPER_CROWN_2_2_0";

    void SetUp() override {
        BoardTest::SetUp();
        // Models finish loading within the creation call, so a test can use the object's model and
        // its effects right after building the crown.
        app.Extension<ModelLoader>().SetCompletion(ModelLoader::Completion::Immediate);
        board->OnSuperCrownObjectHitAction.Add([this](BoardObject*) { ++hitEvents; });
        board->OnSuperCrownObjectDestroyedAction.Add([this](BoardObject*) { ++destroyedEvents; });
    }
    void TearDown() override {
        // The switch is global, so it is put back here even if a test stopped at a failed
        // assertion with it turned off.
        engine::Physics::SetAutoSimulation(true);
        BoardTest::TearDown();
    }

    // Real and simulated life start out equal, so a test can see which of the two a touch lowers.
    // Call it before building the crown.
    void CrownState(int32_t remaining, int32_t rollsUntilSpawn, int32_t total = 10) {
        SuperCrownData crown;
        crown.totalLifePoints = total;
        crown.remainingLifePoints = remaining;
        crown.simulatedRemainingLifePoints = remaining;
        crown.remainingRollsUntilSpawn = rollsUntilSpawn;
        player->superCrown = crown;
    }
    void MaxHits(int32_t hits) {
        CommonTournamentSettingsData settings;
        settings.superCrownMaxAllowedHits = hits;
        player->commonTournamentSettingsData = settings;
    }
    // The crown of the world board; withSave gives it a saved-state behaviour too.
    BoardObjectBehaviourCrown* Crown(bool withSave = false) {
        // Works on a copy, so that switching on the save behaviour below does not alter the entry
        // in the static data.
        auto data = std::make_shared<BoardObjectData>(*statics->GetBoardObjectData("CROWN", "SUPER_CROWN"));
        if (withSave) {
            auto flags = *data->behaviours;
            flags.hasBehaviourSave = true;
            data->behaviours = flags;
            // The saved state is in place before the object is created under the same id.
            SaveStates({{kId, ObjectSaveState::Active}});
        }
        object = board->CreateBoardObject(kId, data, Layout{});
        return object->behaviourCrown.Get();
    }
    // One enabled collider anywhere below the object is enough for true; an object with no
    // colliders gives false.
    bool CollidersOn() const {
        std::vector<engine::Collider*> colliders;
        object->gameObject()->GetComponentsInChildren(colliders);
        bool any = false;
        for (auto* c : colliders) any = any || c->enabled();
        return any;
    }
    // One die delivers all the touches of a call, so repeated contacts of the same die count
    // separately. The crown must have been built before, as object is null until then.
    void Touch(int times) {
        auto* die = Die({8, 8, 8});
        for (int i = 0; i < times; ++i) object->OnTriggerEnterEvent(die->GetComponent<engine::Collider>());
    }

    BoardObject* object = nullptr;
    int hitEvents = 0;
    int destroyedEvents = 0;
};

// The expected look for one server state. For a collected crown only the first two flags are
// compared; otherwise the label's text is checked even while the label is hidden.
struct StatusCase {
    int32_t remaining;
    int32_t rollsUntilSpawn;
    bool collected, active, colliders, bar, label;
    std::string labelText;
};

class CrownStatusTest : public CrownTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(CrownStatusTest, TheServersStateDecidesHowTheCrownShows) {
    const auto& c = GetParam();
    CrownState(c.remaining, c.rollsUntilSpawn);
    auto* crown = Crown();
    ASSERT_NE(crown, nullptr);
    app.RunFrames(40, 0.02);  // effects play out (the announcement's end shows the label)
    EXPECT_EQ(crown->collected, c.collected);
    EXPECT_EQ(crown->active, c.active);
    if (c.collected) return;  // nothing else is touched
    EXPECT_EQ(CollidersOn(), c.colliders);
    EXPECT_EQ(crown->progressBar->gameObject()->activeSelf(), c.bar);
    EXPECT_EQ(crown->futureSpawnCounter->gameObject()->activeSelf(), c.label);
    EXPECT_EQ(crown->futureSpawnCounter->counterText->text(), c.labelText);
    if (c.bar) {
        // The slider shows remaining over total life, with the default total of 10: 6 points left
        // give 0.6.
        EXPECT_FLOAT_EQ(crown->progressBar->progressSlider->value(), c.remaining / 10.0f);
    }
}

// The cases with 4 and 3 rolls left lie on either side of the point where the countdown label
// appears. At 0 rolls the remaining life decides: 6 points show an active crown, none a collected
// one.
INSTANTIATE_TEST_SUITE_P(States, CrownStatusTest,
                         ::testing::Values(StatusCase{10, 4, false, false, false, false, false, ""},
                                           StatusCase{10, 3, false, false, false, false, true, "3"},
                                           StatusCase{10, 1, false, false, false, false, true, "1"},
                                           StatusCase{6, 0, false, true, true, true, false, ""},
                                           StatusCase{0, 0, true, false, false, false, false, ""}));

// With an allowance of two, three touches raise the hit counter to 3 but take only two life
// points, 10 to 8. The counters therefore include the ignored touches, and simulation and replay
// each have the full allowance.
TEST_F(CrownTest, ARollCountsTouchesUpToItsAllowanceInSimulationAndReplayApart) {
    CrownState(10, 0);
    MaxHits(2);
    auto* crown = Crown();
    auto collides = CountPlays(object->boardObjectModel->OnCollideEffect);
    engine::Physics::SetAutoSimulation(false);
    Touch(3);
    EXPECT_EQ(crown->hitsPerRollSimulated, 3);
    EXPECT_EQ(player->superCrown->simulatedRemainingLifePoints, 8) << "the third simulated touch is ignored";
    EXPECT_EQ(player->superCrown->remainingLifePoints, 10);
    // Neither count can be negative, so a sum of zero means that both are zero.
    EXPECT_EQ(*collides + hitEvents, 0) << "no effect and no event while simulating";
    engine::Physics::SetAutoSimulation(true);
    Touch(3);
    EXPECT_EQ(crown->hitsPerRoll, 3);
    EXPECT_EQ(player->superCrown->remainingLifePoints, 8);
    EXPECT_EQ(player->crownHits, 2);
    EXPECT_EQ(hitEvents, 2);
    EXPECT_EQ(*collides, 2);
    // The next roll's dice game restarts both counts.
    player->OnDiceRollStartComplete.Raise();
    EXPECT_EQ(crown->hitsPerRoll, 0);
    EXPECT_EQ(crown->hitsPerRollSimulated, 0);
    // The point is taken, 8 to 7, only because the restart has made the allowance available again.
    Touch(1);
    EXPECT_EQ(player->superCrown->remainingLifePoints, 7);
}

TEST_F(CrownTest, TheTutorialsCrownStepCountsOneTouch) {
    CrownState(10, 0);
    MaxHits(5);
    Crown();
    // This step overrides the allowance of five, so three touches cost one point: 10 to 9.
    player->userAppStatus->onBoardingStep = "TOURNAMENT_CROWN_HIT_STEP";
    Touch(3);
    EXPECT_EQ(player->superCrown->remainingLifePoints, 9);
    EXPECT_EQ(hitEvents, 1);
}

TEST_F(CrownTest, WithoutSettingsOneTouchCountsAndATouchNeedsADie) {
    CrownState(10, 0);
    auto* crown = Crown();
    auto* notADie = engine::GameObject::Create("Other")->AddComponent<engine::SphereCollider>();
    // A collider that is not a die is turned away before the counter, so it does not use up the
    // roll's single touch.
    object->OnTriggerEnterEvent(notADie);
    EXPECT_EQ(crown->hitsPerRoll, 0);
    Touch(2);
    EXPECT_EQ(player->superCrown->remainingLifePoints, 9);
}

// The life point falls from 1 to 0 within the touch, so the hit event, the collected state and the
// save all happen at once. Only the destroyed event waits for the effect to play out.
TEST_F(CrownTest, TheLastLifePointDestroysTheCrownAndSavesIt) {
    CrownState(1, 0);
    MaxHits(3);
    auto* crown = Crown(true);
    auto destroys = CountPlays(object->boardObjectModel->OnDestroyEffect);
    Touch(1);
    EXPECT_EQ(hitEvents, 1) << "the hit is reported first";
    EXPECT_TRUE(crown->collected);
    EXPECT_FALSE(crown->active);
    EXPECT_EQ(*destroys, 1);
    EXPECT_EQ(SavedState(kId), ObjectSaveState::Destroyed);
    // The allowance of three would still permit these two touches; it is the collected state that
    // stops them.
    Touch(2);
    EXPECT_EQ(hitEvents, 1) << "no more touches count";
    EXPECT_EQ(destroyedEvents, 0) << "the destruction is told when its effect ends";
    app.RunFrames(40, 0.02);
    EXPECT_EQ(destroyedEvents, 1);
    EXPECT_FALSE(CollidersOn());
    EXPECT_FALSE(crown->progressBar->gameObject()->activeSelf());
}

// The board type is set before the crown is built. From then on life, allowance and hit count come
// from the session and the selected tourney: two touches with an allowance of one take the
// session's crown from 2 to 1, while the world's stays at 10.
TEST_F(CrownTest, ATourneyBoardPlaysTheSessionsCrown) {
    board->gameplayType = GlobalEnums::GameplayType::Tourney;
    CrownState(10, 0);  // the world's crown: not this board's
    PlayerTourneySessionUpdateData session;
    SuperCrownData crown;
    crown.totalLifePoints = 4;
    crown.remainingLifePoints = 2;
    crown.remainingRollsUntilSpawn = 0;
    session.superCrown = crown;
    player->playerTourneySessionData = session;
    TourneyData tourney;
    tourney.superCrownMaxAllowedHits = 1;
    player->selectedAvailableTourneyData = tourney;
    auto* behaviour = Crown();
    EXPECT_TRUE(behaviour->active);
    EXPECT_FLOAT_EQ(behaviour->GetSuperCrownHealth(), 0.5f);
    Touch(2);
    EXPECT_EQ(player->playerTourneySessionData->superCrown->remainingLifePoints, 1);
    EXPECT_EQ(player->tourneyCrownHits, 1);
    EXPECT_EQ(player->superCrown->remainingLifePoints, 10);
    player->OnDiceRollStartComplete.Raise();
    EXPECT_EQ(behaviour->hitsPerRoll, 2) << "a world roll's start is not this board's";
    // The session update plays the part that the dice roll's start has on a world board: it
    // restarts the hit count.
    player->OnUpdatePlayerTourneySessionComplete.Raise();
    EXPECT_EQ(behaviour->hitsPerRoll, 0);
}

// Five rolls before its spawn the crown is hidden; forcing it makes it active and touchable
// without waiting for the countdown.
TEST_F(CrownTest, ForceSpawnShowsTheCrownWhateverItsState) {
    CrownState(10, 5);
    auto* crown = Crown();
    EXPECT_FALSE(crown->active);
    crown->ForceSpawn();
    EXPECT_TRUE(crown->active);
    EXPECT_TRUE(CollidersOn());
}

}  // namespace
}  // namespace boardtest
