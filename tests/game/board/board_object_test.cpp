/*
 * Checks the life of board objects: how they are created from a record, get behaviours and a
 * model, break under dice, save their state and show rewards. The fixture makes models load at
 * once, and tests that depend on timing switch the loader to a later completion. Objects come from
 * a one-entry template or straight from the board with an edited record. Dice are physical bodies
 * dropped from above, so breaking needs simulated frames. Results are read from the object, from
 * callbacks hooked beforehand and from the saved world data.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "game/board/board_object_behaviour_destroyable.h"
#include "game/board/board_object_behaviour_dynamic_add_force.h"
#include "game/board/board_object_behaviour_save.h"
#include "game/board/board_object_behaviour_wave_drop.h"
#include "game/board/board_object_counter.h"
#include "game/board/board_object_progress_bar.h"
#include "game/board/breakable_reward_animation.h"
#include "game/board/token_pop.h"
#include "game/onboarding/onboarding_manager.h"
#include "tests/game/board/board_fixture.h"

namespace boardtest {
namespace {

// Writes down each trigger it hears, under its name.
class RecordingBehaviour : public BoardObjectBehaviour {
public:
    std::string label;
    // Not owned, and shared by several behaviours so that it shows the order among them. It must
    // be set before the first trigger, as Heard uses it without a check.
    std::vector<std::string>* log = nullptr;

protected:
    // The object and method given here identify the subscription, so the Remove below must name
    // the same pair to end it.
    void SubscribeToParent(BoardObject& parent) override {
        parent.OnTriggerEnterAction.Add(this, &RecordingBehaviour::Heard);
    }
    void UnsubscribeFromParent(BoardObject& parent) override {
        parent.OnTriggerEnterAction.Remove(this, &RecordingBehaviour::Heard);
    }

private:
    void Heard(engine::Collider*) { log->push_back(label); }
};

class BoardObjectTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // Models are now in place when an object's creation returns. The base TearDown sets the
        // loader back to NextFrame.
        app.Extension<ModelLoader>().SetCompletion(ModelLoader::Completion::Immediate);
    }

    // A record of its own: a copy of a catalogue entry with its behaviour flags changed.
    std::shared_ptr<BoardObjectData> Record(const std::string& type, const std::string& subtype) {
        // Copying lets a test change flags or the model address without touching the catalogue's
        // own entry. The type and subtype must exist there, as the result is dereferenced
        // directly.
        return std::make_shared<BoardObjectData>(*statics->GetBoardObjectData(type, subtype));
    }
    // Bypasses the template and runs no frames: the object gets exactly the record, id and layout
    // entry given here. Without a record the result is null.
    BoardObject* Create(std::shared_ptr<const BoardObjectData> data,
                        const std::string& id = "BREAKABLE_TEST_1_1_0", Layout entry = {}) {
        return board->CreateBoardObject(id, std::move(data), entry);
    }
    // Goes through a one-entry template, runs two frames and then looks the object up by its id.
    // CRATE at 1, 1 becomes BREAKABLE_CRATE_1_1_0, the id a saved state must carry to reach it.
    BoardObject* Build(const std::string& type, const std::string& subtype, int x = 1, int z = 1) {
        BuildObjects(Template({{x, z, type, subtype}}));
        return board->GetBoardObjectById(GridUtils::GetObjectId(type, subtype, x, z, 0));
    }
};

TEST_F(BoardObjectTest, BehavioursHearTheirObjectOnlyWhileEnabled) {
    std::vector<std::string> log;
    auto* object = Create(nullptr);
    ASSERT_EQ(object, nullptr) << "no record, no object";
    // Instantiated by hand, without a record, so no flags attach behaviours and the test adds its
    // own.
    auto* node = engine::Instantiate(board->boardObjectTemplate, board->boardObjectsHolder.Get());
    object = node->GetComponent<BoardObject>();
    auto add = [&](const std::string& label) {
        auto* b = node->AddComponent<RecordingBehaviour>();
        b->label = label;
        b->log = &log;
        b->SetParentObject(object);
        return b;
    };
    auto* a = add("A");
    add("B");
    a->SetParentObject(object);  // given the same parent again: still one subscription
    auto hear = [&] {
        // Emptied first, so that each result shows the effect of one trigger alone.
        log.clear();
        object->OnTriggerEnterEvent(nullptr);
        return log;
    };
    EXPECT_EQ(hear(), (std::vector<std::string>{"A", "B"}));
    a->SetEnabled(false);
    EXPECT_EQ(hear(), std::vector<std::string>{"B"});
    a->SetEnabled(true);
    EXPECT_EQ(hear(), (std::vector<std::string>{"B", "A"})) << "enabled again: at the end of the line";
    // Hiding unsubscribes both behaviours, and showing subscribes them again in component order,
    // so the B, A order from above does not last.
    object->SetObjectActive(false);
    EXPECT_TRUE(hear().empty()) << "a hidden object's behaviours hear nothing";
    object->SetObjectActive(true);
    EXPECT_EQ(hear(), (std::vector<std::string>{"A", "B"})) << "shown again: in their order on the object";
}

TEST_F(BoardObjectTest, FlagsAttachBehavioursInTheirOrder) {
    auto* object = Build("BREAKABLE", "PAINTCANGREEN2");  // save, breakable and wave drop
    ASSERT_NE(object, nullptr);
    std::vector<std::string> kinds;
    // The components are listed in the order they were attached, so the walk shows the order in
    // which the flags were applied.
    for (auto& c : object->gameObject()->components()) {
        if (dynamic_cast<BoardObjectBehaviourSave*>(c.get())) kinds.push_back("save");
        if (dynamic_cast<BoardObjectBehaviourDestroyable*>(c.get())) kinds.push_back("destroyable");
        if (dynamic_cast<BoardObjectBehaviourWaveDrop*>(c.get())) kinds.push_back("wave drop");
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"save", "destroyable", "wave drop"}));
    EXPECT_TRUE(object->behaviourSave && object->behaviourDestroyable && object->behaviourWaveDrop);
    EXPECT_EQ(object->behaviourWaveDrop->behaviourDestroyable.Get(), object->behaviourDestroyable.Get())
        << "the wave drop took the breakable once all behaviours were there";

    auto pad = Record("STATIC", "MANHOLE");
    auto flags = *pad->behaviours;
    // The rest of the flags stay as the catalogue has them; taking away this parameter block is
    // enough to keep the behaviour off.
    flags.behaviourDynamicAddForceData.reset();
    pad->behaviours = flags;
    auto* bare = Create(pad, "STATIC_MANHOLE_2_2_0");
    EXPECT_FALSE(bare->behaviourDynamicAddForce) << "the flag without its parameters attaches nothing";
}

TEST_F(BoardObjectTest, TheModelArrivesPlacedAndTold) {
    // Replaces the fixture's immediate loading, which leaves a gap in which the listener can be
    // added and the object seen without its model.
    app.Extension<ModelLoader>().SetCompletion(ModelLoader::Completion::NextFrame);
    Layout entry;
    entry.rotationY = 90;
    auto can = Record("BREAKABLE", "PAINTCANGREEN1");
    board->boardObjectsHolder->layer = 5;
    auto* object = Create(can, "BREAKABLE_PAINTCANGREEN1_0_0_0", entry);
    // Set before the model arrives, because the model takes the layer over on arrival.
    object->gameObject()->layer = 5;
    int told = 0;
    BoardObjectModel* seen = nullptr;
    object->OnModelInstantiateCompletedAction.Add([&](BoardObjectModel* m) { ++told, seen = m; });
    EXPECT_FALSE(object->boardObjectModel) << "the model comes later";
    app.RunFrame(0.02);
    ASSERT_TRUE(object->boardObjectModel);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(seen, object->boardObjectModel.Get());
    BoardObjectModel* model = object->boardObjectModel.Get();
    EXPECT_EQ(model->parentObject.Get(), object);
    EXPECT_EQ(model->transform()->localRotation(), engine::Quaternion::Euler({0, 90, 0}));
    EXPECT_EQ(model->transform()->localScale(), (engine::Vector3::One() * can->scale));
    EXPECT_EQ(model->gameObject()->children().front()->layer, 5) << "the model takes its object's layer";
}

TEST_F(BoardObjectTest, AFailedOrLateModelChangesNothing) {
    auto& loader = app.Extension<ModelLoader>();
    auto crate = Record("BREAKABLE", "CRATE");
    // Must come before Create: with immediate completion the load has already failed when that
    // call returns.
    loader.FailAddress(crate->modelAddress);
    int told = 0;
    auto* failed = Create(crate, "BREAKABLE_CRATE_0_0_0");
    failed->OnModelInstantiateCompletedAction.Add([&](BoardObjectModel*) { ++told; });
    EXPECT_FALSE(failed->boardObjectModel);

    // An object destroyed before its model arrives gets nothing, and nothing is made.
    loader.SetCompletion(ModelLoader::Completion::Manual);
    auto* gone = Create(Record("BREAKABLE", "CRATE_CENTER_GLOW"), "BREAKABLE_CRATE_CENTER_GLOW_0_1_0");
    // The load is still pending at this point. CompletePending then finishes it for an object that
    // no longer exists, and the queue must still end up empty.
    engine::DestroyImmediate(gone->gameObject());
    loader.CompletePending();
    EXPECT_EQ(loader.PendingCount(), 0u);

    auto empty = Record("BREAKABLE", "CRATE");
    empty->modelAddress.clear();
    auto* noModel = Create(empty, "BREAKABLE_CRATE_2_0_0");
    EXPECT_EQ(loader.PendingCount(), 0u) << "no address, no load";
    EXPECT_TRUE(noModel->behaviourDestroyable) << "behaviours work without a model";
    EXPECT_EQ(told, 0);
}

// One row of the table: the state saved before the build, whether the object then shows, the state
// saved right after the build, and how often the intro effect plays.
struct SavedStateCase {
    ObjectSaveState saved;
    bool shown;
    // Init for an object that shows, even when Active was saved: the build plays the intro again,
    // and Active comes back when it ends.
    ObjectSaveState afterBuild;
    int intros;
};

class SavedStateTest : public BoardObjectTest, public ::testing::WithParamInterface<SavedStateCase> {};

TEST_P(SavedStateTest, BuildingTheBoardAppliesAndWritesTheSavedState) {
    const auto& c = GetParam();
    const std::string id = "BREAKABLE_CRATE_1_1_0";
    SaveStates({{id, c.saved}});
    board->SetWorldTemplateData(Template({{1, 1, "BREAKABLE", "CRATE"}}));
    int intros = 0;
    // Hooked before the build because objects are announced during it. Each callback sets up the
    // next one: object created, model arrived, intro played.
    board->OnCreatedBoardObjectAction.Add([&](BoardObject* o) {
        // If the model is already there, its completion has passed and a listener added now would
        // miss it.
        if (o->boardObjectModel) return;
        o->OnModelInstantiateCompletedAction.Add([&, o](BoardObjectModel* m) {
            if (m) m->OnIntroEffect.Add([&] { ++intros; });
        });
    });
    // Models have to arrive after CreateBoardObjects returns, so that the listeners are in place
    // and the state right after the build can be read before the intro runs.
    app.Extension<ModelLoader>().SetCompletion(ModelLoader::Completion::NextFrame);
    board->CreateBoardObjects();
    auto* object = board->GetBoardObjectById(id);
    EXPECT_EQ(object->IsObjectActive(), c.shown);
    EXPECT_EQ(object->behaviourDestroyable->destroyed(), !c.shown);
    EXPECT_EQ(SavedState(id), c.afterBuild);
    EXPECT_TRUE(SaveFileExists()) << "every state change is written";
    app.RunFrame(0.02);  // the model arrives
    EXPECT_EQ(intros, c.intros);
    app.RunFrames(40, 0.02);  // the intro animation ends
    EXPECT_EQ(SavedState(id), c.intros ? ObjectSaveState::Active : c.afterBuild);
}

// Destroyed is the row that stays hidden and plays no intro. The other three, None included, end
// the build in the same state.
INSTANTIATE_TEST_SUITE_P(
    States, SavedStateTest,
    ::testing::Values(SavedStateCase{ObjectSaveState::Destroyed, false, ObjectSaveState::Destroyed, 0},
                      SavedStateCase{ObjectSaveState::None, true, ObjectSaveState::Init, 1},
                      SavedStateCase{ObjectSaveState::Init, true, ObjectSaveState::Init, 1},
                      SavedStateCase{ObjectSaveState::Active, true, ObjectSaveState::Init, 1}));

TEST_F(BoardObjectTest, ALiveDieBreaksABreakableOnceAndItIsSavedWhenItsEffectEnds) {
    const std::string id = "BREAKABLE_CRATE_1_1_0";
    SaveStates({{id, ObjectSaveState::Active}});
    auto* object = Build("BREAKABLE", "CRATE");
    ASSERT_TRUE(object->boardObjectModel);
    int broken = 0;
    board->OnDestroyDestroyableObjectAction.Add([&](BoardObject* o) {
        EXPECT_EQ(o, object);
        ++broken;
    });
    auto destroyEffects = CountPlays(object->boardObjectModel->OnDestroyEffect);
    // Two dice dropped into the crate together.
    const engine::Vector3 at = object->transform()->position();
    Die(at + engine::Vector3{-0.1f, 1.2f, 0});
    Die(at + engine::Vector3{0.1f, 1.2f, 0});
    // Thirty steps of 0.02 are 0.6 seconds. A free fall covers 0.5 * 9.81 * 0.36, about 1.77, in
    // that time, more than the 1.2 from which the dice start, so both can reach the crate while
    // the counts stay at one.
    app.RunFrames(30, 0.02);
    EXPECT_EQ(broken, 1);
    EXPECT_EQ(*destroyEffects, 1);
    // Breaking sets this flag at once; hiding the object and saving Destroyed wait for the end of
    // the effect.
    EXPECT_TRUE(object->behaviourDestroyable->destroyed());
    app.RunFrames(40, 0.02);  // the destroy animation signals its end
    EXPECT_FALSE(object->IsObjectActive());
    EXPECT_EQ(SavedState(id), ObjectSaveState::Destroyed);

    // Spawning undoes the whole break: the object shows, the flag is cleared and Init replaces the
    // saved Destroyed.
    object->behaviourDestroyable->DoSpawn();
    EXPECT_TRUE(object->IsObjectActive());
    EXPECT_FALSE(object->behaviourDestroyable->destroyed());
    EXPECT_EQ(SavedState(id), ObjectSaveState::Init);
}

TEST_F(BoardObjectTest, WithoutAnEndSignalTheBreakableGoesAfterFourSeconds) {
    const std::string id = "BREAKABLE_CRATE_1_1_0";
    SaveStates({{id, ObjectSaveState::Active}});
    auto* object = Build("BREAKABLE", "CRATE");
    // A destroy effect whose animation never reports back.
    object->boardObjectModel->GetComponent<engine::Animator>()->SetEnabled(false);
    Die(object->transform()->position() + engine::Vector3{0, 1.2f, 0});
    // Minus one stands for "not yet", which game time cannot be mistaken for.
    double brokenAt = -1, hiddenAt = -1;
    board->OnDestroyDestroyableObjectAction.Add([&](BoardObject*) { brokenAt = engine::Time::GameTime(); });
    // Fires when the breakable goes, not when it is hit, so the difference between the two times
    // is the wait itself.
    object->OnDestroyableStateChangedAction.Add([&](bool) { hiddenAt = engine::Time::GameTime(); });
    // Eight seconds leave room for the fall and the wait of four. If nothing breaks, the loop
    // still ends and the check on brokenAt stops the test.
    app.RunUntil([&] { return hiddenAt >= 0; }, 8.0, 0.02);
    ASSERT_GE(brokenAt, 0);
    EXPECT_NEAR(hiddenAt - brokenAt, 4.0, 0.05);
    EXPECT_EQ(SavedState(id), ObjectSaveState::Destroyed);
}

TEST_F(BoardObjectTest, NothingIsWrittenDuringTheTutorial) {
    const std::string id = "BREAKABLE_CRATE_1_1_0";
    SaveStates({{id, ObjectSaveState::Active}});
    // Writes the file while the player is still past the tutorial, so that there is a text to
    // compare with later.
    worlds->SaveWorldsSaveData();
    const std::string before = SaveFileText();
    // Set before the build, because building alone would change the saved Active to Init. That
    // write has to be held back as well as the one for breaking.
    player->userAppStatus->onBoardingStep = "ROLL_1_STEP";
    auto* object = Build("BREAKABLE", "CRATE");
    Die(object->transform()->position() + engine::Vector3{0, 1.2f, 0});
    // 80 steps are 1.6 seconds, time for both the fall and the destroy animation.
    app.RunFrames(80, 0.02);
    EXPECT_FALSE(object->IsObjectActive()) << "broken and hidden as usual";
    EXPECT_EQ(SaveFileText(), before);
    EXPECT_EQ(SavedState(id), ObjectSaveState::Active);
}

TEST_F(BoardObjectTest, AnObjectWithoutARecordIsWholeAndLogsItsChanges) {
    // Leaves an entry for the world that holds no object records, so the lookup by id finds
    // nothing.
    SaveStates({});
    auto* object = Build("BREAKABLE", "CRATE");
    EXPECT_TRUE(object->IsObjectActive());
    // Drops whatever the build logged, so a match can come only from the SetSaveState call below.
    logLines.clear();
    object->behaviourSave->SetSaveState(ObjectSaveState::Destroyed);
    EXPECT_NE(
        std::find(
            logLines.begin(), logLines.end(),
            "[save] BoardObjectBehaviourSave.SetSaveState NO SAVE DATA!! objectId = BREAKABLE_CRATE_1_1_0"),
        logLines.end());
}

TEST_F(BoardObjectTest, TheRewardAnimationShowsTheRewardsPictureBesideTheBreakable) {
    SaveStates({{"BREAKABLE_CRATE_1_1_0", ObjectSaveState::Active}});
    auto* object = Build("BREAKABLE", "CRATE");
    BreakableRewardAnimation* announced = nullptr;
    // Runs inside CreateRewardAnimation, so announced is already set when that call returns.
    board->OnBreakableRewardAnimationCreatedAction.Add([&](BoardObject* o, BreakableRewardAnimation* a) {
        EXPECT_EQ(o, object);
        announced = a;
    });
    auto* model = object->boardObjectModel.Get();
    // Null is the regular answer for a roll without a win, so callers have to expect it.
    EXPECT_EQ(model->CreateRewardAnimation(GlobalEnums::EndGameRewardType::NO_WIN), nullptr);
    auto* rolls = model->CreateRewardAnimation(GlobalEnums::EndGameRewardType::ROLLS);
    ASSERT_NE(rolls, nullptr);
    EXPECT_EQ(announced, rolls);
    // The reward type decides the position in the list, 1 for rolls and 10 for the attack, so
    // reordering the sprites would change what each reward shows.
    EXPECT_EQ(rolls->animatedSprite->sprite, rolls->sprites[1]);
    EXPECT_EQ(rolls->transform()->position(), object->transform()->position());
    // The parent is the board's holder and not the breakable, so hiding the breakable does not
    // hide its reward.
    EXPECT_EQ(rolls->gameObject()->parent(), board->boardObjectsHolder.Get());
    EXPECT_TRUE(rolls->introParticleSystem->isPlaying());
    EXPECT_TRUE(
        rolls->animator->GetCurrentAnimatorStateInfo(0).IsName(BreakableRewardAnimation::kAnimationState) ||
        rolls->animator->enabled());
    auto* attack = model->CreateRewardAnimation(GlobalEnums::EndGameRewardType::ATM_ATTACK);
    EXPECT_EQ(attack->animatedSprite->sprite, attack->sprites[10]);

    // A template with too few pictures still makes the reward, without a picture.
    model->breakableRewardAnimation = {"Short", [](engine::GameObject& root) {
                                           auto* r = root.AddComponent<BreakableRewardAnimation>();
                                           r->animatedSprite = root.AddComponent<engine::SpriteRenderer>();
                                       }};
    // The template above fills in no sprites, so the position for this reward lies beyond the end
    // of the list.
    auto* shortList = model->CreateRewardAnimation(GlobalEnums::EndGameRewardType::PUZZLE_PIECE);
    ASSERT_NE(shortList, nullptr);
    EXPECT_EQ(shortList->animatedSprite->sprite, nullptr);
}

TEST_F(BoardObjectTest, RewardEffectsTakeTheMultipliersColour) {
    auto* node = engine::Instantiate(BoardTemplates::BreakableRewardAnimationTemplate());
    auto* reward = node->GetComponent<BreakableRewardAnimation>();
    // For white, 0.3 comes off a brightness of 1, which leaves 0.7 in each colour channel; alpha
    // stays as it was.
    const engine::Color darker = BreakableRewardAnimation::ChangeColorsHSV(engine::Color::White(), 0.3f);
    EXPECT_NEAR(darker.r, 0.7f, 1e-5f);
    EXPECT_EQ(darker.a, 1.0f);
    reward->PlayIntroEffect();
    auto& child = reward->introParticleSystem->gameObject()
                      ->children()
                      .front()
                      ->GetComponent<engine::ParticleSystem>()
                      ->main;
    EXPECT_EQ(reward->introParticleSystem->main.startColor.color, engine::Color::White())
        << "no multiplier: white";
    // The child mixes between a darker shade of the colour and the colour itself, here between 0.7
    // grey and white.
    EXPECT_EQ(child.startColor.mode, engine::ParticleSystemGradientMode::TwoColors);
    EXPECT_EQ(child.startColor.colorMin, darker);
    EXPECT_EQ(child.startColor.colorMax, engine::Color::White());

    // The colour is looked up when an effect is played: the intro above found no multiplier, and
    // the loop below finds this red one at index 0.
    RollMultiplierData red;
    red.color = "#FF0000";
    player->rollMultipliers = std::vector<RollMultiplierData>{red};
    player->currentRollMultiplierIndex = 0;
    reward->PlayLoopEffect();
    // The loop takes over from the intro, switching the animator off and ending the intro's
    // particles.
    EXPECT_FALSE(reward->animator->enabled());
    EXPECT_EQ(reward->loopParticleSystem->main.startColor.color, engine::Color::Red());
    auto& glow = reward->loopParticleSystem->gameObject()
                     ->children()
                     .front()
                     ->GetComponent<engine::ParticleSystem>()
                     ->main;
    EXPECT_EQ(glow.startColor.color, engine::Color::Red()) << "a white child takes the colour itself";
    EXPECT_TRUE(reward->loopParticleSystem->isPlaying());
    EXPECT_FALSE(reward->introParticleSystem->isPlaying());
}

TEST_F(BoardObjectTest, TheTokenPopPopsTheFlatPartThenLoops) {
    auto* object = Build("UNBREAKABLE", "CRATE_U");
    auto* model = object->boardObjectModel.Get();
    model->AddTokenPopComponent();
    auto* pop = model->gameObject()->GetComponentInChildren<TokenPop>();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->parentAnimatedObject.Get(), model->asset2DHolder.Get());
    // 0.8 seconds let the pop finish, after which the animator has moved on to its loop state.
    app.RunFrames(40, 0.02);
    EXPECT_TRUE(pop->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName(
        "UnbreakableTokenAnimationLoop"));
}

TEST_F(BoardObjectTest, TwoBarUpdatesInARowEndTogetherOnTheLatterValue) {
    auto* crown = Build("CROWN", "SUPER_CROWN");
    auto* bar = crown->gameObject()->GetComponentInChildren<BoardObjectProgressBar>(true);
    ASSERT_NE(bar, nullptr);
    bar->gameObject()->SetActive(true);
    bar->UpdateProgressSlider(1.0f, true);
    const double start = engine::Time::GameTime();
    // Starts a run of one second towards 0.6. The next update comes five frames, or 0.1 seconds,
    // later and changes the target but not the end time: with a fresh second of its own the bar
    // would stop at 1.1, outside the tolerance.
    bar->UpdateProgressSlider(0.6f, false);
    app.RunFrames(5, 0.02);
    bar->UpdateProgressSlider(0.2f, false);
    double ended = -1;
    // The assignment inside the condition notes the time at the first check that finds the bar at
    // rest; the comparison turns it into the true that ends the run.
    app.RunUntil([&] { return !bar->animating() && (ended = engine::Time::GameTime()) > 0; }, 3.0, 0.02);
    EXPECT_NEAR(ended - start, 1.0, 0.05);
    EXPECT_FLOAT_EQ(bar->progressSlider->value(), 0.2f);
    // With true the value is set without animation, so it can be read with no frame in between.
    bar->UpdateProgressSlider(0.9f, true);
    EXPECT_FLOAT_EQ(bar->progressSlider->value(), 0.9f);

    auto* counter = crown->gameObject()->GetComponentInChildren<BoardObjectCounter>(true);
    counter->UpdateCounter(3);
    EXPECT_EQ(counter->counterText->text(), "3");
}

}  // namespace
}  // namespace boardtest
