/*
 * Checks that the first tutorial step declines every offer until the session reaches
 * OnboardingAfterCreateWorld, and then ends and asks the server what comes next. SetUp makes it
 * the manager's only step, EnterWorld supplies a session, and the manager's callback records in
 * done each event it releases. The step becomes current on the first offer, even with no world, so
 * the tests make one before they enter it.
 */
#include "game/onboarding/welcome_onboarding_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/onboarding/onboarding_manager.h"
#include "tests/support/game_fixture.h"

namespace {

using Type = GlobalEnums::OnboardingEventType;
using StepId = GlobalEnums::OnboardingStepId;
using engine::FakeHttpTransport;

// The real first step against the real world session: the session offers its state changes, the
// step ends itself once the world is built.
class WelcomeOnboardingStepTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        manager = OnboardingManager::Instance();
        ASSERT_NE(manager, nullptr);
        // Replaces the whole step table. The manager shares ownership of the same object the
        // fixture holds, so currentStep can be compared with it by pointer.
        manager->stepsData = {{StepId::WELCOME_BONUS_STEP, welcome}};
        manager->OnOnboardingStepDone.Add([this](Type type) { done.push_back(type); });
        // A fresh status is assigned first, since the next line writes through it.
        player->userAppStatus = UserAppStatus{};
        player->userAppStatus->onBoardingStep = "WELCOME_BONUS_STEP";
        player->playerCredentials.playerId = "p-1";
        player->playerCredentials.jwtToken = "jwt";
    }
    GameplayManager* EnterWorld() {
        auto* session = engine::GameObject::Create("world_0")->AddComponent<GameplayManager>();
        // The session gets one frame to run before a test looks at its state.
        app.RunFrame(0.016);
        return session;
    }
    size_t AppStatusRequests() const { return fake->CountRequests("/userappstatus/"); }
    bool Logged(const std::string& text) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    OnboardingManager* manager = nullptr;
    std::shared_ptr<WelcomeOnboardingStep> welcome = std::make_shared<WelcomeOnboardingStep>();
    std::vector<Type> done;
};

TEST_F(WelcomeOnboardingStepTest, StaysCurrentUntilAWorldIsBuilt) {
    EXPECT_FALSE(manager->CheckUpdateStep(Type::GameplayManagerSetState)) << "no world yet";
    EXPECT_EQ(manager->currentStep(), welcome.get());
    EXPECT_TRUE(Logged("[Onboarding] WelcomeOnboardingStep.OnStart()"));

    auto* session = EnterWorld();
    ASSERT_NE(session, nullptr);
    ASSERT_NE(session->state(), GameplayState::OnboardingAfterCreateWorld);
    // Offered in any other state, or with another event, the step declines and stays.
    for (auto type :
         {Type::GameplayManagerSetState, Type::GameplayManagerOnStartRolling, Type::AttackManagerSetState})
        EXPECT_FALSE(manager->CheckUpdateStep(type));
    EXPECT_EQ(manager->currentStep(), welcome.get());
    EXPECT_EQ(AppStatusRequests(), 0u);
    // One offer before the world and three in the loop make 4, so entering the world added no
    // release of its own.
    EXPECT_EQ(done.size(), 4u) << "every offer was released at once";
}

TEST_F(WelcomeOnboardingStepTest, EndsOnTheFirstWorldBuiltWithoutHoldingTheWorld) {
    ASSERT_FALSE(manager->CheckUpdateStep(Type::GameplayManagerOnStartRolling));
    ASSERT_EQ(manager->currentStep(), welcome.get());
    auto* session = EnterWorld();
    // Drops the release left by the first, declined offer, so the single entry expected at the end
    // can come only from the state change.
    done.clear();
    // Queued before the state change, because the step asks for its successor as soon as it ends.
    fake->Enqueue(
        FakeHttpTransport::Reply(200, R"({"code":13000,"userAppStatus":{"onBoardingStep":"ROLL_1_STEP"}})"),
        "/userappstatus/");

    session->SetState(GameplayState::OnboardingAfterCreateWorld);

    EXPECT_EQ(manager->currentStep(), nullptr);
    EXPECT_TRUE(Logged("[Onboarding] OnboardingManager.OnStepEnd(): step = WelcomeOnboardingStep"));
    EXPECT_EQ(AppStatusRequests(), 1u) << "the server is asked for the next step";
    EXPECT_EQ(done, std::vector<Type>{Type::GameplayManagerSetState});
    // The event was released and not held, so the session has already moved past the state it was
    // just given.
    EXPECT_NE(session->state(), GameplayState::OnboardingAfterCreateWorld) << "the world went on at once";
}

}  // namespace
