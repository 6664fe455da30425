/*
 * Tests the tutorial side of the onboarding manager and the screens that go with it. The server's
 * step text selects a step, which is then offered each hook's event: if it takes the event the
 * caller waits, and if it declines the event is reported done before the call returns. Ending a
 * step asks the server for the next one, which receives the event still on hold. Recording steps
 * stand in for the real ones, so order and counts can be checked. Later tests cover the tutorial
 * camera, overlays, lifted objects and the bike hint.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/layer_mask.h"
#include "engine/render/audio_listener.h"
#include "engine/render/camera.h"
#include "game/board/door_object.h"
#include "game/onboarding/bike_hint_screen.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/onboarding/onboarding_screen.h"
#include "game/onboarding/onboarding_screen_helper.h"
#include "tests/support/game_fixture.h"

namespace {

using Type = GlobalEnums::OnboardingEventType;
using StepId = GlobalEnums::OnboardingStepId;
using engine::FakeHttpTransport;

// A step that takes one kind of event and records what it was told.
struct RecordingStep : OnboardingStep {
    // By default the step takes Type::None, so it declines the real events these tests offer while
    // still being able to become current.
    explicit RecordingStep(std::string name, Type taken = Type::None, bool canStart = true)
        : OnboardingStep(std::move(name)), taken(taken), canStart(canStart) {}
    bool CheckConditions() override { return canStart; }
    void OnStart() override { ++starts; }
    void OnEnd() override { ++ends; }
    bool CheckUpdateStep(Type type) override {
        // Recorded before the decision, so declined events can be checked as well.
        offered.push_back(type);
        return type == taken;
    }
    void OnScreenTap(OnboardingScreen&) override { ++taps; }
    // The answer comes from a field, so a test can change it while the step is running.
    bool CanShowInterstitial() override { return interstitial; }
    Type taken;
    bool canStart;
    bool interstitial = false;
    int starts = 0, ends = 0, taps = 0;
    std::vector<Type> offered;
};

class OnboardingStepsTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        manager = OnboardingManager::Instance();
        ASSERT_NE(manager, nullptr);
        // Replaces the configured steps with three. Other valid step names then have no entry,
        // which the "noEntry" row relies on.
        manager->stepsData = {{StepId::WELCOME_BONUS_STEP, welcome},
                              {StepId::ROLL_1_STEP, roll1},
                              {StepId::ROLL_2_STEP, roll2}};
        manager->OnOnboardingStepDone.Add([this](Type type) { done.push_back(type); });
    }
    // Starts from a fresh status, so nothing carries over from an earlier call. An empty optional
    // means the server sent no step text, which is not the same as an empty text.
    void ServerStep(std::optional<std::string> step) {
        player->userAppStatus = UserAppStatus{};
        player->userAppStatus->onBoardingStep = std::move(step);
    }

    OnboardingManager* manager = nullptr;
    // Created with the fixture object, before SetUp runs, because SetUp puts these steps into the
    // manager's table.
    std::shared_ptr<RecordingStep> welcome = std::make_shared<RecordingStep>("Welcome");
    std::shared_ptr<RecordingStep> roll1 = std::make_shared<RecordingStep>("Roll1", Type::GameplayManagerOnStartRolling);
    std::shared_ptr<RecordingStep> roll2 = std::make_shared<RecordingStep>("Roll2");
    std::vector<Type> done;
};

struct LookupCase {
    const char* name;
    std::optional<std::string> serverStep;
    // A plain null is used for "no step", since the rows that expect none have no name to compare.
    const char* expected;  // the step made current; null: none
};

// Found by the test framework when it prints a parameter, so failures show the row's name.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class StepLookup : public OnboardingStepsTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(StepLookup, TheServersStepTextPicksTheStep) {
    const auto& c = GetParam();
    ServerStep(c.serverStep);
    // False in all rows: there is either no step to ask or one that declines this event. What
    // differs is which step becomes current.
    EXPECT_FALSE(manager->CheckUpdateStep(Type::GameplayManagerSetState));
    if (c.expected) {
        ASSERT_NE(manager->currentStep(), nullptr);
        EXPECT_EQ(manager->currentStep()->name, c.expected);
    } else {
        EXPECT_EQ(manager->currentStep(), nullptr);
    }
    EXPECT_EQ(done, std::vector<Type>{Type::GameplayManagerSetState}) << "released before the call returned";
    // Back to None, since no caller is left waiting after the call.
    EXPECT_EQ(manager->currentStepEventType(), Type::None);
}

INSTANTIATE_TEST_SUITE_P(
    , StepLookup,
    ::testing::Values(LookupCase{"known", std::string("ROLL_2_STEP"), "Roll2"},
                      // A text that names no step is the normal flow; only a missing one starts the tutorial.
                      LookupCase{"unknown", std::string("ROLL_9_STEP"), nullptr},
                      LookupCase{"empty", std::string(""), nullptr}, LookupCase{"missing", std::nullopt, "Welcome"},
                      LookupCase{"noEntry", std::string("CROWN_STEP"), nullptr},
                      LookupCase{"finished", std::string("NORMAL_FLOW"), nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnboardingStepsTest, AStepThatTakesTheEventHoldsTheCallerUntilItReleasesIt) {
    ServerStep("ROLL_1_STEP");
    // True tells the caller to wait. The step becomes current, is started and takes the event in
    // this one call.
    ASSERT_TRUE(manager->CheckUpdateStep(Type::GameplayManagerOnStartRolling));
    EXPECT_EQ(roll1->starts, 1);
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(manager->currentStepEventType(), Type::GameplayManagerOnStartRolling);

    // Later hooks reach the same step without starting it again.
    EXPECT_FALSE(manager->CheckUpdateStep(Type::GameplayManagerSetState));
    EXPECT_EQ(roll1->starts, 1);
    EXPECT_EQ(done, std::vector<Type>{Type::GameplayManagerSetState});

    ASSERT_TRUE(manager->CheckUpdateStep(Type::GameplayManagerOnStartRolling));
    // Reports the held event as done and clears it. The first hold on this event was not released
    // separately, so the list gains a single entry.
    manager->OnStepDone();
    EXPECT_EQ(done, (std::vector<Type>{Type::GameplayManagerSetState, Type::GameplayManagerOnStartRolling}));
    EXPECT_EQ(manager->currentStepEventType(), Type::None);
    EXPECT_EQ(manager->currentStep(), roll1.get()) << "releasing the caller does not end the step";
}

TEST_F(OnboardingStepsTest, AStepThatMayNotStartYetLeavesNoStepAndReleasesTheCaller) {
    // The last argument makes the start condition fail, so the step is found by the lookup but may
    // not become current.
    manager->stepsData = {{StepId::ROLL_1_STEP, std::make_shared<RecordingStep>("Blocked", Type::None, false)}};
    ServerStep("ROLL_1_STEP");
    // False, so the caller goes on at once; a blocked step must not leave the game waiting.
    EXPECT_FALSE(manager->CheckUpdateStep(Type::CashoutManagerOnRoll));
    EXPECT_EQ(manager->currentStep(), nullptr);
    EXPECT_EQ(done, std::vector<Type>{Type::CashoutManagerOnRoll});
}

TEST_F(OnboardingStepsTest, AnEndedStepAsksTheServerForTheNextOneAndThePausedEventGoesToIt) {
    ServerStep("ROLL_1_STEP");
    ASSERT_TRUE(manager->CheckUpdateStep(Type::GameplayManagerOnStartRolling));
    player->playerCredentials.playerId = "p-1";
    player->playerCredentials.jwtToken = "jwt";

    // roll2 is in the table but not current, so the call must change nothing and send no request.
    manager->OnStepEnd(roll2.get());
    EXPECT_EQ(manager->currentStep(), roll1.get()) << "a step that is not current cannot end";
    EXPECT_EQ(fake->CountRequests("/userappstatus/"), 0u);

    // The reply is queued first because ending the step sends the request at once.
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":13000,"userAppStatus":{"onBoardingStep":"ROLL_2_STEP"}})"),
                  "/userappstatus/");
    manager->OnStepEnd(roll1.get());
    EXPECT_EQ(roll1->ends, 1);
    // Between the end of one step and the server's answer there is no current step, though the
    // event stays on hold.
    EXPECT_EQ(manager->currentStep(), nullptr);
    EXPECT_TRUE(done.empty()) << "the end itself releases nobody";
    EXPECT_EQ(fake->CountRequests("/userappstatus/"), 1u);

    // Lets the reply be handled; this is when the next step is looked up and offered the waiting
    // event.
    Settle(4);
    EXPECT_EQ(manager->currentStep(), roll2.get()) << "the server named the next step";
    // The new step is given the event that roll1 had taken, not a new one, so the original caller
    // can still be released.
    EXPECT_EQ(roll2->offered, std::vector<Type>{Type::GameplayManagerOnStartRolling});
    EXPECT_EQ(done, std::vector<Type>{Type::GameplayManagerOnStartRolling}) << "the next step declined: released";
    // The log line has to name the step that ended, which is why the steps carry names.
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& line) {
        return line.find("[Onboarding] OnboardingManager.OnStepEnd(): step = Roll1") != std::string::npos;
    }));
}

TEST_F(OnboardingStepsTest, ResettingTheUserForgetsTheRunningStep) {
    ServerStep("ROLL_1_STEP");
    ASSERT_TRUE(manager->CheckUpdateStep(Type::GameplayManagerOnStartRolling));
    // A step left current would be carried over into the next user's session.
    player->ResetUser(false);
    EXPECT_EQ(manager->currentStep(), nullptr);
}

// Every part reads the server's step text through the one helper, so the tutorial's end and the
// step agree for every text.
TEST_F(OnboardingStepsTest, TheStepTextReadsTheSameEverywhere) {
    // Local to this test because it compares the step id itself, where the lookup rows compare the
    // step made current.
    struct Case {
        const char* name;
        std::optional<std::string> serverStep;
        StepId step;
    };
    const Case cases[] = {{"known", std::string("ROLL_2_STEP"), StepId::ROLL_2_STEP},
                          {"unknown", std::string("ROLL_9_STEP"), StepId::NORMAL_FLOW},
                          {"empty", std::string(""), StepId::NORMAL_FLOW},
                          {"missing", std::nullopt, StepId::WELCOME_BONUS_STEP},
                          {"finished", std::string("NORMAL_FLOW"), StepId::NORMAL_FLOW}};
    for (const Case& c : cases) {
        ServerStep(c.serverStep);
        EXPECT_EQ(OnboardingManager::CurrentStepId(), c.step) << c.name;
        // The tutorial counts as done exactly when the id is NORMAL_FLOW, so "missing" is the one
        // row without it that must also read as not done, next to "known".
        EXPECT_EQ(manager->IsOnboardingDone(), c.step == StepId::NORMAL_FLOW) << c.name;
    }
    // With no status at all the result is the same as for a status without a step text: the first
    // step.
    player->userAppStatus.reset();
    EXPECT_EQ(OnboardingManager::CurrentStepId(), StepId::WELCOME_BONUS_STEP) << "no app status yet";
    EXPECT_FALSE(manager->IsOnboardingDone());
}

struct ResetCase {
    const char* name;
    std::optional<std::string> serverStep;
    bool allowed;
};

void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

class TournamentReset : public OnboardingStepsTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(TournamentReset, IsHeldBackOnlyByTheTournamentCrownSteps) {
    ServerStep(GetParam().serverStep);
    // No event is offered first: the answer depends on the server's text, not on a running step.
    EXPECT_EQ(manager->CanResetTournament(), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(, TournamentReset,
                         ::testing::Values(ResetCase{"finished", std::string("NORMAL_FLOW"), true},
                                           ResetCase{"destroy", std::string("TOURNAMENT_CROWN_DESTROY_STEP"), false},
                                           ResetCase{"spawn", std::string("TOURNAMENT_CROWN_SPAWN_STEP"), false},
                                           ResetCase{"hit", std::string("TOURNAMENT_CROWN_HIT_STEP"), true},
                                           ResetCase{"first", std::string("WELCOME_BONUS_STEP"), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnboardingStepsTest, InterstitialsFollowTheRunningStep) {
    EXPECT_FALSE(manager->CanShowInterstitial()) << "no step";
    ServerStep("ROLL_1_STEP");
    // roll1 declines this event but still becomes current, which is enough for it to be asked
    // about interstitials.
    manager->CheckUpdateStep(Type::GameplayManagerSetState);
    EXPECT_FALSE(manager->CanShowInterstitial());
    // Changed while the step runs, so the manager has to ask it again instead of keeping an
    // earlier answer.
    roll1->interstitial = true;
    EXPECT_TRUE(manager->CanShowInterstitial());
}

TEST_F(OnboardingStepsTest, TheTutorialCameraCopiesTheMainCameraForTheTutorialLayerOnly) {
    // Runs before any main camera exists, so the call has to cope with having nothing to copy.
    manager->EnableOnboardingCamera(true);
    EXPECT_EQ(manager->onboardingCamera(), nullptr) << "nothing to copy without a main camera";

    auto* eye = engine::GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    auto* main = eye->AddComponent<engine::Camera>();
    // An unusual angle, so an equal value on the copy shows that it was taken over and is not just
    // the default.
    main->fieldOfView = 42;
    // Gives the main camera a listener, so the test can check what happens to the copied one.
    eye->AddComponent<engine::AudioListener>();

    manager->EnableOnboardingCamera(true);
    auto* camera = manager->onboardingCamera();
    ASSERT_NE(camera, nullptr);
    const int layer = engine::LayerMask::NameToLayer("Onboarding");
    // A negative index would mean the layer has no name in the project, and shifting by it below
    // would be undefined.
    ASSERT_GE(layer, 0);
    // The mask holds one bit per layer. A layer with index 6, for example, gives 1 << 6, or 64,
    // and nothing outside it is drawn.
    EXPECT_EQ(camera->cullingMask, 1 << layer);
    EXPECT_EQ(camera->fieldOfView, 42);
    // The copy draws into the manager's texture rather than onto the screen; the next check rules
    // out both being null.
    EXPECT_EQ(camera->targetTexture, manager->onboardingRenderTexture);
    EXPECT_NE(camera->targetTexture, nullptr);
    auto* listener = camera->GetComponent<engine::AudioListener>();
    ASSERT_NE(listener, nullptr);
    EXPECT_FALSE(listener->enabled()) << "the scene is heard once";
    // The copy must not take over as the main camera, or code that asks for it would get the
    // tutorial's view.
    EXPECT_EQ(engine::Camera::main(), main);

    manager->EnableOnboardingCamera(false);
    // Turning it off deactivates the object but keeps it, so the same camera can be switched on
    // again.
    EXPECT_FALSE(camera->gameObject()->activeSelf());
    manager->EnableOnboardingCamera(true);
    EXPECT_EQ(manager->onboardingCamera(), camera) << "made once";
    EXPECT_TRUE(camera->gameObject()->activeSelf());
}

TEST_F(OnboardingStepsTest, AnOverlayHidesItsBubbleWhenShownAndPassesTapsOnceAllowed) {
    auto* object = engine::GameObject::Create("Overlay");
    // Kept inactive while the parts are connected, because the first activation already hides the
    // bubble and runs the shown actions.
    object->SetActive(false);
    auto* overlay = object->AddComponent<OnboardingScreen>();
    auto* bubble = engine::GameObject::Create("Bubble", object);
    overlay->bubble = bubble;
    int shown = 0;
    overlay->onShownActions.push_back([&shown] { ++shown; });
    overlay->parentOnboardingStep = roll1;
    auto* helper = engine::GameObject::Create("Animated", object)->AddComponent<OnboardingScreenHelper>();
    // The helper sits on a child object and passes its calls on to this overlay.
    helper->parentOnboardingScreen = overlay;

    object->SetActive(true);
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_EQ(shown, 1);
    // Dropped by the overlay before it reaches the step, as taps have not been allowed yet.
    overlay->OnTap();
    EXPECT_EQ(roll1->taps, 0) << "not yet allowed";
    helper->ShowBubble();
    helper->AllowTap();
    EXPECT_TRUE(bubble->activeSelf());
    overlay->OnTap();
    EXPECT_EQ(roll1->taps, 1);

    // Turning the object off and on counts as a new showing: the actions run a second time and the
    // bubble is hidden again.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(bubble->activeSelf());
}

TEST_F(OnboardingStepsTest, LiftedObjectsMoveWithTheirChildrenToTheTutorialLayerAndBack) {
    // A null object is accepted and ignored, so callers need no check of their own.
    manager->EnableOnboardingRendering(nullptr, true);  // nothing to lift
    auto* counter = engine::GameObject::Create("Counter");
    // A starting layer other than the default, so that putting the objects back on layer 0 would
    // be caught.
    counter->layer = 5;
    auto* label = engine::GameObject::Create("Label", counter);
    label->layer = 5;
    const int tutorial = engine::LayerMask::NameToLayer("Onboarding");
    ASSERT_GE(tutorial, 0);

    manager->EnableOnboardingRendering(counter, true);
    EXPECT_EQ(counter->layer, tutorial);
    EXPECT_EQ(label->layer, tutorial);
    // The second lift finds the counter on the tutorial layer. If it stored that as the original,
    // the next call would leave the counter there instead of on layer 5.
    manager->EnableOnboardingRendering(counter, true);  // lifted twice, still put back where it was
    manager->EnableOnboardingRendering(counter, false);
    EXPECT_EQ(counter->layer, 5);
    EXPECT_EQ(label->layer, 5);
}

TEST_F(OnboardingStepsTest, TheBikeHintLightsTheDoorsSwitchUntilTappedAway) {
    auto* doorObject = engine::GameObject::Create("Door");
    auto* door = doorObject->AddComponent<DoorObject>();
    auto* glow = engine::GameObject::Create("SwitchGlow", doorObject);
    // Off at the start, so that finding it lit later is the hint's doing.
    glow->SetActive(false);
    door->switchGlow = glow;

    auto* object = engine::GameObject::Create("BikeHint");
    object->SetActive(false);
    auto* hint = object->AddComponent<BikeHintScreen>();
    // Set while the object is inactive, so the parent step is in place when the screen wakes.
    hint->parentOnboardingStep = roll1;
    object->SetActive(true);
    // The test does not hand the door over; the screen looks for it in the scene, so the door has
    // to exist before the hint is activated.
    EXPECT_EQ(hint->doorObj.Get(), door) << "found when it wakes";
    EXPECT_TRUE(glow->activeSelf());

    hint->OnTap();
    EXPECT_EQ(roll1->taps, 0);
    EXPECT_TRUE(glow->activeSelf()) << "a tap before it is allowed changes nothing";
    // Allowed directly on the screen here, without the helper that an animated overlay uses.
    hint->AllowTap(true);
    hint->OnTap();
    EXPECT_EQ(roll1->taps, 1);
    // The allowed tap does two things: it reaches the step and it turns the door's glow off.
    EXPECT_FALSE(glow->activeSelf());
}

}  // namespace
