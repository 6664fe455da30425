/*
 * Runs the floating-icon, centre-first and crown effects and the canvas fade on a clock stepped by
 * hand, and checks when icons land, when a run ends and what is left visible. A run goes from the
 * start call through the spawn event to the release of the icons, then to one arrival per icon and
 * a single end. Start records arrivals and ends relative to its own call, and Frames moves time
 * on. Both lists keep growing across runs, so a test that starts several clears them in between
 * where it counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/ui/effects/crown_floating_objects_effect.h"
#include "game/ui/effects/fade_canvas.h"
#include "game/ui/effects/floating_objects_center_first_effect.h"
#include "game/ui/effects/floating_objects_effect.h"
#include "tests/engine/ui/ui_test_support.h"

using engine::Vector3;
using ui_test::ExpectNear;

namespace {

// Sets both the pace and the precision of the tests: 30 frames make 1.5 seconds, and a landing is
// noticed at a frame, so it can be up to 0.05 seconds off its calculated time.
constexpr double kFrame = 0.05;

// The function name is plain text that has to match a method of the effect, such as
// StartMovingObjects; a renamed method would not be caught by the compiler here.
engine::AnimationEvent Event(float time, const char* function) {
    engine::AnimationEvent e;
    e.time = time;
    e.functionName = function;
    return e;
}

// The speed is captured by value because the builder runs later, once for each icon the effect
// creates. At 1000 units per second the fixture's path of 500 units takes half a second.
engine::ObjectTemplate IconTemplate(float speed = 1000) {
    return {"Icon", [speed](engine::GameObject& root) {
                root.AddComponent<engine::RectTransform>()->SetSizeDelta({40, 40});
                root.AddComponent<engine::Image>();
                root.AddComponent<FloatingObject>()->moveSpeed = speed;
            }};
}

// Effects on a canvas whose units are the screen's (1080 x 1920 at scale 1), on a clock of 0.05 s.
class FloatingEffectsTest : public ui_test::UITest {
protected:
    // Sets the fields between BeginBuild and EndBuild, so they are in place before the effect
    // starts its life. The object is left inactive, as between two runs, which lets a test see
    // that the start call itself activates it.
    template <class E = FloatingObjectsEffect>
    E* Effect(bool withTemplate = true) {
        app.BeginBuild();
        auto* go = engine::GameObject::Create("Effect", canvasObject);
        go->AddComponent<engine::RectTransform>();
        auto* effect = go->AddComponent<E>();
        if (withTemplate) effect->floatingObjectTemplate = IconTemplate();
        // The gap between one icon's departure and the next: with five icons the last leaves 0.4
        // seconds after the first.
        effect->objectsMoveStartDelay = 0.1f;
        go->SetActive(false);
        app.EndBuild();
        return effect;
    }
    // Runs one collect: the pulses' and the end's times after the start call.
    void Start(FloatingObjectsEffect* effect, int amount, float delay = 0) {
        // Read before the start call, so that a callback already run during that call still
        // subtracts the right start time.
        t0 = engine::Time::RealTime();
        effect->OnEffectStart(
            amount, from, to, [this] { arrivals.push_back(engine::Time::RealTime() - t0); },
            [this] { ends.push_back(engine::Time::RealTime() - t0); }, nullptr, delay);
    }
    void Frames(int n) { app.RunFrames(n, kFrame); }

    const Vector3 from{300, 400, 0};
    const Vector3 to{300, 900, 0};  // 500 away
    double t0 = 0;
    std::vector<double> arrivals;
    std::vector<double> ends;
};

TEST_F(FloatingEffectsTest, IconsLeaveOneAfterAnotherAndTheLastLandingEndsTheRun) {
    struct Case {
        int amount;
        float delay;
        std::vector<double> landings;  // seconds after the start call
    };
    // Icon i lands delay + 0.1 i + 500 / 1000 seconds after the start.
    const Case cases[] = {
        {5, 0, {0.5, 0.6, 0.7, 0.8, 0.9}},
        {1, 0, {0.5}},
        {3, 0.25f, {0.75, 0.85, 0.95}},
    };
    // In the third case the icons leave at 0.25, 0.35 and 0.45 and fly for 0.5 seconds, so they
    // land at 0.75, 0.85 and 0.95. The latest landing of all cases falls well within the 30
    // frames, or 1.5 seconds, that are run.
    for (const auto& c : cases) {
        SCOPED_TRACE("amount " + std::to_string(c.amount));
        auto* effect = Effect();
        arrivals.clear();
        ends.clear();
        Start(effect, c.amount, c.delay);
        EXPECT_TRUE(effect->gameObject()->activeSelf());
        Frames(30);
        ASSERT_EQ(arrivals.size(), c.landings.size());
        for (size_t i = 0; i < arrivals.size(); ++i)
            EXPECT_NEAR(arrivals[i], c.landings[i], kFrame + 1e-6) << i;
        ASSERT_EQ(ends.size(), 1u) << "the done actions run once";
        // Exact equality is possible because the end is reported in the same frame as the last
        // arrival, where the clock reads the same.
        EXPECT_DOUBLE_EQ(ends[0], arrivals.back()) << "after the last landing";
        EXPECT_FALSE(effect->gameObject()->activeSelf()) << "the effect hides when done";
        for (auto& icon : effect->floatingObjects) ExpectNear(icon->transform()->position(), to);
    }
}

TEST_F(FloatingEffectsTest, ASpawnAnimationHoldsTheIconsUntilItLetsThemGo) {
    auto* effect = Effect();
    int spawned = 0;
    // Having a listener is what makes the effect wait. Nothing here plays an animation, so the
    // icons stay until StartMovingObjects is called by hand; without a listener, as in the test
    // before, they leave on their own.
    effect->spawnEvent.AddListener([&] { ++spawned; });
    Start(effect, 2);
    Frames(10);
    EXPECT_EQ(spawned, 1);
    EXPECT_TRUE(arrivals.empty());
    for (auto& icon : effect->floatingObjects) {
        EXPECT_TRUE(icon->gameObject()->activeSelf()) << "armed and shown at the start";
        ExpectNear(icon->transform()->position(), from);
    }
    effect->StartMovingObjects();
    // One second is enough: the second icon leaves 0.1 seconds after the call and flies for 0.5.
    Frames(20);
    EXPECT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(FloatingEffectsTest, TheIconPoolGrowsToTheLargestRunAndHidesWhatARunDoesNotUse) {
    auto* effect = Effect();
    Start(effect, 3);
    Frames(30);
    EXPECT_EQ(effect->floatingObjects.size(), 3u);
    // Keeps the first icon's address, to tell a reused icon from a new one in the same slot.
    auto first = effect->floatingObjects[0].Get();
    Start(effect, 5);
    // Checked before any frame runs, so the missing icons have to be created within the start
    // call.
    EXPECT_EQ(effect->floatingObjects.size(), 5u);
    EXPECT_EQ(effect->floatingObjects[0].Get(), first) << "icons are reused";
    Frames(30);
    // The first two runs left eight arrivals in the list; clearing it lets the count of 2 below
    // stand for the third run alone.
    arrivals.clear();
    Start(effect, 2);
    Frames(1);
    for (size_t i = 2; i < 5; ++i) EXPECT_FALSE(effect->floatingObjects[i]->gameObject()->activeSelf());
    Frames(30);
    EXPECT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(effect->floatingObjects.size(), 5u);
}

TEST_F(FloatingEffectsTest, ARunLargerThanThePoolWithoutATemplateStillEnds) {
    auto* effect = Effect();
    Start(effect, 2);
    Frames(30);
    // The first run has already made two icons. With the template gone the pool can't grow, so the
    // run of four has to count the icons it really has; waiting for four landings would never end
    // it.
    effect->floatingObjectTemplate = {};
    arrivals.clear();
    ends.clear();
    Start(effect, 4);
    Frames(30);
    EXPECT_EQ(arrivals.size(), 2u) << "the icons there are fly";
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_FALSE(effect->gameObject()->activeSelf()) << "free for the next collect";

    // Without any icon at all the run ends as it lets go.
    auto* empty = Effect(false);
    ends.clear();
    Start(empty, 3);
    Frames(2);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_FALSE(empty->gameObject()->activeSelf());
}

TEST_F(FloatingEffectsTest, TheDurationIsTheDelayTheSpawnEventAndTheLongestFlight) {
    auto* effect = Effect();
    // The last of five icons leaves 0.4 seconds after the first and flies for 0.5, which with the
    // delay of 0.2 gives 1.1 seconds. The movement duration leaves the delay out and comes to 0.9.
    // Both are asked for before any frame has run.
    Start(effect, 5, 0.2f);
    EXPECT_NEAR(effect->GetEffectDuration(), 0.2 + 0.4 + 0.5, 1e-5);
    EXPECT_NEAR(effect->GetObjectsMovementDuration(from, to), 0.9, 1e-5);

    // With an animator, the spawn clip's call to let the icons go counts too.
    auto clip = std::make_shared<engine::AnimationClip>("TokensCollectSpawn", 1.0f);
    // The event's time, 0.35, is what counts and not the clip's length of 1.0. A single icon adds
    // no gap between departures, so the total is 0.35 plus a flight of 0.5.
    clip->AddEvent(Event(0.35f, "StartMovingObjects"));
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle");
    controller->AddState("Spawn", clip);
    app.BeginBuild();
    auto* go = engine::GameObject::Create("Animated", canvasObject);
    go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::Animator>()->runtimeAnimatorController = controller;
    auto* animated = go->AddComponent<FloatingObjectsEffect>();
    animated->floatingObjectTemplate = IconTemplate();
    go->SetActive(false);
    app.EndBuild();
    Start(animated, 1);
    EXPECT_NEAR(animated->GetEffectDuration(), 0.35 + 0.5, 1e-5);
}

TEST_F(FloatingEffectsTest, TheSpawnAnimationsEventsDriveTheBurstTheAmountAndTheDeparture) {
    auto* effect = Effect();
    auto clip = std::make_shared<engine::AnimationClip>("CollectSpawn", 0.3f);
    clip->AddEvent(Event(0.0f, "PlaySpawnParticleEffect"));
    clip->AddEvent(Event(0.1f, "SetAmountText"));
    clip->AddEvent(Event(0.2f, "StartMovingObjects"));
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle");
    controller->AddState("Spawn", clip).transitions.push_back({"Idle", true, 1, {}});
    auto* animator = effect->gameObject()->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = controller;
    auto* label = engine::GameObject::Create("Amount", effect->gameObject())->AddComponent<engine::Text>();
    effect->tokensAmountText = label;
    // Connects the effect to its animation: the start call raises the spawn event, the listener
    // plays the clip, and the clip's events call back into the effect. Idle has no clip, so
    // nothing is triggered before that.
    effect->spawnEvent.AddListener([animator] { animator->Play("Spawn"); });
    Start(effect, 3);
    // These two frames cover 0.1 seconds, before the departure event at 0.2. The next four bring
    // the clock to 0.3, past the amount event at 0.1, so the label must show the number of icons
    // by then.
    Frames(2);
    EXPECT_TRUE(arrivals.empty());
    Frames(4);
    EXPECT_EQ(label->text(), "3");
    Frames(30);
    EXPECT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(FloatingEffectsTest, ACentreFirstRunStartsAtOnceAndGathersAtItsCentre) {
    auto* effect = Effect<FloatingObjectsCenterFirstEffect>();
    std::vector<std::vector<Vector3>> atSpawn;
    // Copies the positions while the event is being raised, because SetObjects later moves the
    // same icons and the starting places could no longer be read.
    effect->spawnEvent.AddListener([&] {
        atSpawn.emplace_back();
        for (auto& icon : effect->floatingObjects) atSpawn.back().push_back(icon->transform()->position());
    });
    const Vector3 centre{540, 960, 0};
    // Called directly, since this effect takes the centre as an extra argument that the Start
    // helper doesn't pass. The delay of 5 seconds would show at once if it were used: the spawn
    // event is expected before a single frame has run.
    effect->OnEffectStart(
        2, centre, from, to, [this] { arrivals.push_back(engine::Time::RealTime()); },
        [this] { ends.push_back(engine::Time::RealTime()); }, nullptr, 5.0f);
    ASSERT_EQ(atSpawn.size(), 1u) << "the delay has no effect";
    for (auto& p : atSpawn[0]) ExpectNear(p, from);
    for (auto& icon : effect->floatingObjects) {
        EXPECT_TRUE(icon->gameObject()->activeSelf());
        EXPECT_FALSE(icon->moving);
    }
    // Stands in for the spawn animation, in its order: first the icons go to the centre, then they
    // are let go. The listener above has kept them from moving until now.
    effect->SetObjects();
    for (auto& icon : effect->floatingObjects) ExpectNear(icon->transform()->position(), centre);
    effect->StartMovingObjects();
    Frames(30);
    EXPECT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(ends.size(), 1u);
    // The flight from the centre (about 108 units away at 1000 per second) after the spawn call.
    EXPECT_NEAR(effect->GetEffectDuration(), -0.3 + 0.1 + Vector3::Distance(centre, to) / 1000, 1e-5);
}

TEST_F(FloatingEffectsTest, ACentreFirstRunWithoutASpawnAnimationStillLetsItsIconsGo) {
    auto* effect = Effect<FloatingObjectsCenterFirstEffect>();
    const Vector3 centre{540, 960, 0};
    effect->OnEffectStart(
        2, centre, from, to, [this] { arrivals.push_back(0); }, [this] { ends.push_back(0); }, nullptr, 0);
    // With no listener on the spawn event nobody would call StartMovingObjects, so the start call
    // must release the icons itself. That is why they are already moving before the first frame.
    for (auto& icon : effect->floatingObjects) EXPECT_TRUE(icon->moving);
    Frames(30);
    EXPECT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_FALSE(effect->gameObject()->activeSelf());
}

TEST_F(FloatingEffectsTest, ACrownFliesToWhereItsTargetIsWhenItStarts) {
    app.BeginBuild();
    auto* go = engine::GameObject::Create("Crown effect", canvasObject);
    go->AddComponent<engine::RectTransform>();
    auto* effect = go->AddComponent<CrownFloatingObjectsEffect>();
    auto* crownObject = engine::GameObject::Create("Crown", go);
    crownObject->AddComponent<engine::RectTransform>();
    effect->floatingObject = crownObject->AddComponent<FloatingObject>();
    effect->floatingObject->moveSpeed = 1000;
    auto* label = engine::GameObject::Create("Amount", go)->AddComponent<engine::Text>();
    effect->amountText = label;
    // Two events, of which the second has a listener. Spawn(1) below reaches it, while Spawn(9)
    // lies beyond the end and must do nothing.
    effect->spawnEvents.resize(2);
    std::vector<int> spawns;
    effect->spawnEvents[1].AddListener([&] { spawns.push_back(1); });
    auto* animator = go->AddComponent<engine::Animator>();
    app.EndBuild();
    EXPECT_FALSE(crownObject->activeSelf()) << "hidden when it wakes";

    auto* target = ui_test::Box("Score", canvasObject, {80, 80}, {0, 0});
    int reached = 0, done = 0;
    // This start is replaced by the next one before the crown moves. Both count into the same
    // variables, so the final 1 and 1 also prove that these callbacks don't run in addition to the
    // later ones.
    effect->Init(
        from, target, [&] { ++reached; }, [&] { ++done; }, {60, 60}, {80, 80}, 0);
    EXPECT_FALSE(label->gameObject()->activeSelf()) << "no amount to show";
    effect->Init(
        from, target, [&] { ++reached; },
        [&] {
            EXPECT_EQ(reached, 1) << "arrival first";
            ++done;
        },
        {60, 60}, {80, 80}, 7);
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_EQ(label->text(), "7");
    EXPECT_TRUE(animator->enabled());
    effect->Spawn(1);
    effect->Spawn(9);
    EXPECT_EQ(spawns, (std::vector<int>{1}));
    EXPECT_TRUE(crownObject->activeSelf());

    target->SetAnchoredPosition({100, 200});  // the counter moved meanwhile
    // Moving the target between Init and this call shows that the destination is read here; a
    // position kept from Init would leave the crown at the old place.
    effect->StartMove();
    EXPECT_FALSE(animator->enabled());
    Frames(40);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(done, 1);
    ExpectNear(crownObject->transform()->position(), target->position());
    auto* crownRect = engine::RectTransform::Of(crownObject->transform());
    EXPECT_NEAR(crownRect->rect().width, 80, 1e-3f) << "grown to the target size on the way";
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(FloatingEffectsTest, AFadeInInterruptsAFadeOutAndStartsFromTransparent) {
    auto* holder = engine::GameObject::Create("Fader", canvasObject);
    auto* fade = holder->AddComponent<FadeCanvas>();
    // The group sits on a child because a finished fade-out deactivates the group's object. The
    // fader on the parent stays active and can run the next fade-in.
    auto* groupObject = engine::GameObject::Create("Group", holder);
    auto* group = groupObject->AddComponent<engine::CanvasGroup>();
    fade->canvasGroup = group;

    fade->FadeOut();
    // At 0.15 seconds the fade is still under way, yet eight frames, or 0.4 seconds, complete one
    // further down. The default fade time has to stay between those for these checks to hold.
    Frames(3);
    EXPECT_GT(group->alpha, 0.2f);
    EXPECT_LT(group->alpha, 1.0f);
    fade->FadeIn();
    // Read before a frame passes: the fade-in sets the group to transparent at once and doesn't
    // continue from the half-faded value.
    EXPECT_EQ(group->alpha, 0.0f);
    Frames(1);
    EXPECT_LT(group->alpha, 0.3f) << "the fade-out no longer runs";
    Frames(8);
    EXPECT_EQ(group->alpha, 1.0f);

    fade->FadeOut();
    Frames(8);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(groupObject->activeSelf());

    // Without a fade time it jumps to the end, never through a division by zero.
    fade->FadeTime = 0;
    // Starts with the group hidden and transparent after the last fade-out, so an alpha of 1 can
    // come only from this call.
    fade->FadeIn();
    Frames(2);
    EXPECT_EQ(group->alpha, 1.0f);
}

}  // namespace
