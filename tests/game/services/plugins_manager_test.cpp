#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/main_thread_queue.h"
#include "game/services/iron_source_plugin_event_listener.h"
#include "game/services/remote_config.h"
#include "game/ui/landing_screen.h"
#include "tests/game/services/services_fixture.h"

namespace {

using Type = PluginsManager::PluginType;

class TaskHost : public engine::Component {};

class PluginsStart : public servicestest::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        plugins->OnUpdateStep.Add([this] { stepFrames.push_back(app.TimeValues().frameCount); });
        plugins->OnInitComplete.Add([this] {
            ++completions;
            completeFrame = app.TimeValues().frameCount;
        });
    }

    void BeginStart() {
        auto* host = engine::GameObject::Create("Host")->AddComponent<TaskHost>();
        host->StartCoroutine(plugins->InitializePlugins());
    }

    // Runs frames one at a time; once the remote-configuration kit was asked, waits for its
    // worker before the next frame so the frame its report lands in is fixed.
    void RunStart(int frames) {
        bool waited = false;
        for (int i = 0; i < frames && completions == 0; ++i) {
            app.RunFrame(1.0 / 60);
            auto& kit = plugins->firebasePluginInstance->Kit();
            if (!waited && !kit.Calls().empty()) {
                ASSERT_TRUE(kit.WaitForDependencyCheck(std::chrono::seconds(10)));
                waited = true;
            }
        }
    }

    std::vector<std::string> StartedInOrder() const {
        std::vector<std::string> names;
        const std::string prefix = "PluginsManager -> InitializePlugins ";
        for (auto& line : logLines)
            if (line.rfind(prefix, 0) == 0) names.push_back(line.substr(prefix.size()));
        return names;
    }

    std::vector<uint64_t> stepFrames;
    int completions = 0;
    uint64_t completeFrame = 0;
};

TEST_F(PluginsStart, StartsEveryServiceInTypeOrderOneFrameEachUnlessItReportsLater) {
    BeginStart();
    uint64_t begun = app.TimeValues().frameCount;
    RunStart(40);
    EXPECT_EQ(StartedInOrder(),
              (std::vector<std::string>{"Firebase", "Braze", "Segment", "IronSource", "Facebook",
                                        "GoogleSignIn", "AppleSignIn", "AppsFlyer", "Soomla", "Fyber"}));
    ASSERT_EQ(stepFrames.size(), 10u);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completeFrame, stepFrames.back());
    // The remote-configuration kit (worker thread) and the Facebook kit (next frame) report after
    // their Init returns and cost one more frame; every other service signals inside Init.
    std::vector<uint64_t> gaps;
    uint64_t previous = begun;
    for (auto frame : stepFrames) {
        gaps.push_back(frame - previous);
        previous = frame;
    }
    EXPECT_EQ(gaps, (std::vector<uint64_t>{2, 1, 1, 1, 2, 1, 1, 1, 1, 1}));
}

// A service that never reports is given up after 10 s of real time, with a warning, and the start
// goes on with the next one.
struct SilentCase {
    const char* name;
    const char* setting;
    nlohmann::json value;
    const char* silentType;
    friend void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }
};

class SilentService : public PluginsStart, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentService, IsGivenUpAfterTenSecondsAndTheStartGoesOn) {
    engine::Settings::Set(GetParam().setting, GetParam().value);
    BeginStart();
    const double startedAt = app.TimeValues().realTime;
    RunStart(60 * 30);
    ASSERT_EQ(completions, 1);
    EXPECT_EQ(stepFrames.size(), 10u);
    EXPECT_GE(app.TimeValues().realTime - startedAt, PluginsManager::kStartTimeoutSeconds);
    EXPECT_LT(app.TimeValues().realTime - startedAt, PluginsManager::kStartTimeoutSeconds + 1);
    EXPECT_TRUE(
        LogContains(std::string("PluginsManager -> ") + GetParam().silentType + " did not report its start"));
    EXPECT_EQ(StartedInOrder().back(), "Fyber");
}

INSTANTIATE_TEST_SUITE_P(, SilentService,
                         ::testing::Values(SilentCase{"RemoteConfigDependenciesMissing",
                                                      "remoteConfig.dependencyStatus", "UnavailableMissing",
                                                      "Firebase"},
                                           SilentCase{"FacebookKitNeverReports",
                                                      "facebookSignIn.initNeverReports", true, "Facebook"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PluginsStart, RemoteConfigurationThatNeverStartedAnswersTheBuiltInDefaults) {
    engine::Settings::Set("remoteConfig.dependencyStatus", "UnavailableOther");
    SetRemoteDocument(R"({"free_rolls_2x": true})");
    BeginStart();
    RunStart(60 * 30);
    EXPECT_FALSE(RemoteConfig::GetBool("free_rolls_2x"));
    EXPECT_EQ(RemoteConfig::GetString("hide_rewards_build_version"), "1");
}

// The worker's report is handed whole to the main thread: however quickly the worker runs, the start
// flag is not seen before the next frame, so the start goes on at the same frame every time.
TEST_F(PluginsStart, WorkerThreadReportSetsNothingUntilTheNextFrameHandsItToTheMainThread) {
    auto& firebase = *plugins->firebasePluginInstance;
    plugins->pluginInitComplete = std::make_shared<std::atomic<bool>>(false);
    plugins->AddListener(Type::Firebase);
    int eventsOnMain = 0;
    firebase.OnPluginInitComplete.Add([&] { ++eventsOnMain; });
    firebase.Init();
    ASSERT_TRUE(firebase.Kit().WaitForDependencyCheck(std::chrono::seconds(10)));

    // The worker has reported: nothing of the flag, the game or a listener list is touched yet.
    EXPECT_FALSE(plugins->pluginInitComplete->load());
    EXPECT_EQ(eventsOnMain, 0);
    EXPECT_FALSE(firebase.Kit().AppCreated());
    EXPECT_EQ(engine::MainThreadQueue::Pending(), 1u);

    app.RunFrame(1.0 / 60);
    EXPECT_TRUE(plugins->pluginInitComplete->load());
    EXPECT_TRUE(firebase.Kit().AppCreated());
    EXPECT_EQ(eventsOnMain, 1);
    EXPECT_EQ(firebase.Kit().Calls(),
              (std::vector<std::string>{"CheckAndFixDependencies", "SetDefaults", "GetInstallationToken"}));
    plugins->RemoveListener(Type::Firebase);
    EXPECT_FALSE(firebase.startFlag);
}

TEST_F(PluginsStart, HandsOutEveryWrapperByItsTypeAndNoneOutsideTheTable) {
    EXPECT_NE(plugins->GetPluginAs<FirebasePlugin>(Type::Firebase), nullptr);
    EXPECT_NE(plugins->GetPluginAs<BrazePlugin>(Type::Braze), nullptr);
    EXPECT_NE(plugins->GetPluginAs<SegmentPlugin>(Type::Segment), nullptr);
    EXPECT_NE(plugins->GetPluginAs<IronSourcePlugin>(Type::IronSource), nullptr);
    EXPECT_NE(plugins->GetPluginAs<FacebookPlugin>(Type::Facebook), nullptr);
    EXPECT_NE(plugins->GetPluginAs<GoogleSignInPlugin>(Type::GoogleSignIn), nullptr);
    EXPECT_NE(plugins->GetPluginAs<AppleSignInPlugin>(Type::AppleSignIn), nullptr);
    EXPECT_NE(plugins->GetPluginAs<AppsFlyerPlugin>(Type::AppsFlyer), nullptr);
    EXPECT_NE(plugins->GetPluginAs<SoomlaPlugin>(Type::Soomla), nullptr);
    EXPECT_NE(plugins->GetPluginAs<FyberOfferWallPlugin>(Type::Fyber), nullptr);
    EXPECT_EQ(plugins->GetPluginAs<FacebookPlugin>(Type::GoogleSignIn), nullptr);
    EXPECT_EQ(plugins->GetPlugin(static_cast<Type>(10)), nullptr);
    EXPECT_EQ(plugins->GetPlugin(static_cast<Type>(-1)), nullptr);
    // The listeners sit on the manager's own object.
    EXPECT_NE(plugins->gameObject()->GetComponent<IronSourcePluginEventListener>(), nullptr);
    EXPECT_NE(plugins->gameObject()->GetComponent<BrazePluginEventListener>(), nullptr);
}

// The landing screen starts the services once, tracks the launch and then offers the sign-in.
TEST_F(PluginsStart, LandingScreenStartsTheServicesOnceThenOffersTheSignIn) {
    ui->ShowScreen(GlobalEnums::UIScreenId::Landing, false, false);
    auto* landing = dynamic_cast<LandingScreen*>(ui->GetCurrentScreen());
    ASSERT_NE(landing, nullptr);
    EXPECT_FALSE(landing->signInButtonsShown) << "nothing is offered while the services start";
    RunStart(40);
    EXPECT_TRUE(player->plugingsInitComplete());
    EXPECT_TRUE(landing->signInButtonsShown);
    ASSERT_EQ(EventsNamed("App Launch").size(), 1u);
    EXPECT_EQ(EventsNamed("Arrived at Landing Page").size(), 1u);
    EXPECT_TRUE(fake->Requests().empty());

    ui->HideScreen(GlobalEnums::UIScreenId::Landing);
    ui->ShowScreen(GlobalEnums::UIScreenId::Landing, false, false);
    Settle(20);
    EXPECT_EQ(completions, 1) << "the services start once per app run";
    EXPECT_EQ(EventsNamed("App Launch").size(), 1u);
}

}  // namespace
