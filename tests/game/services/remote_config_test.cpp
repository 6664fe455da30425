/*
 * Runs the remote-configuration wrapper and its kit against a JSON document on disk and checks
 * which value a reader ends up with: a fetched one, one activated in an earlier run, or the
 * built-in default. The usual order is to write or remove the document, start the plug-in, which
 * runs frames until the fetch has ended, and only then read values. The tests on saved state and
 * refused files build further kits by hand over the same data directory. The device clock is
 * pinned, so a test ages the cache by advancing it.
 */
#include "game/services/remote_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <nlohmann/json.hpp>

#include "engine/core/main_thread_queue.h"
#include "game/core/string_constants.h"
#include "game/services/firebase_remote_config_records.h"
#include "tests/game/services/services_fixture.h"

namespace {

using SC = StringConstants;

class RemoteConfigTest : public servicestest::ServicesFixture {
protected:
    RemoteConfigKit& Kit() { return plugins->firebasePluginInstance->Kit(); }
};

TEST_F(RemoteConfigTest, WithoutADocumentEveryReaderGetsTheBuiltInDefaults) {
    // The setting still names a path but the file is removed, so the fetch does run and finds
    // nothing there.
    SetRemoteDocument(std::nullopt);
    StartRemoteConfig();
    // Guards the loop below, which would pass without checking anything if the list were empty.
    EXPECT_EQ(RemoteConfig::Defaults().size(), 22u);
    for (auto& entry : RemoteConfig::Defaults())
        EXPECT_EQ(Kit().GetValue(entry.key).source, RemoteConfigKit::ValueSource::Default) << entry.key;

    auto homepage =
        RemoteConfig::GetRecord<FirebaseRemoteConfigJSon>(SC::RemoteConfigShowRewardedVideoOnHomepage);
    EXPECT_TRUE(homepage.display);
    EXPECT_EQ(homepage.frequency, 3);
    auto entry = RemoteConfig::GetRecord<FirebaseRemoteConfigJSon>(SC::RemoteConfigInterstitialOnEntry);
    EXPECT_FALSE(entry.display);
    auto breaks =
        RemoteConfig::GetRecord<FirebaseRemoteConfigInterstitialJSon>(SC::RemoteConfigInterstitialDuringGame);
    EXPECT_TRUE(breaks.display);
    EXPECT_EQ(breaks.step, 10);
    auto notices = RemoteConfig::GetRecord<FirebaseRemoteConfigLNJSon>(SC::RemoteConfigLocalNotifications);
    EXPECT_EQ(notices.refillTitle, "Play Now! 🤑");
    EXPECT_EQ(notices.halfRefillBody, "15 Rolls Refilled. Come back and ROLL!");
    EXPECT_EQ(notices.fullRefillTitle, "Full Balance");
    EXPECT_TRUE(notices.breakablesAvailableTitle.empty());
    EXPECT_TRUE(RemoteConfig::GetBool(SC::RemoteConfigDisplayRewardsSection));
    EXPECT_FALSE(RemoteConfig::GetBool(SC::RemoteConfigDisplay2XPromo));
    EXPECT_TRUE(RemoteConfig::GetBool(SC::RemoteConfigDisplayOnboarding));
    EXPECT_FALSE(RemoteConfig::GetBool(SC::RemoteConfigAppUpdateEnabled));
    EXPECT_EQ(RemoteConfig::GetString(SC::RemoteConfigAppUpdateVersion), "0");
    EXPECT_EQ(RemoteConfig::GetString(SC::RemoteConfigOfferWallButtonLocation), "Shop");
    EXPECT_EQ(RemoteConfig::GetString(SC::RemoteConfigKeepPlayingPopupLayout), "Horizontal");
    EXPECT_TRUE(RemoteConfig::GetBool(SC::RemoteConfigDisplayVarnelsCash));
    // The whole list is compared, so order matters and an extra call fails too. The defaults are
    // registered before the fetch, and activation follows even though the fetch found no document.
    // 21600 is six hours in seconds.
    EXPECT_EQ(Kit().Calls(), (std::vector<std::string>{"CheckAndFixDependencies", "SetDefaults",
                                                       "GetInstallationToken", "Fetch 21600", "Activate"}));
    EXPECT_TRUE(LogContains("document missing"));
}

// The dependency check reports from its own thread; until its report is handed to the main thread
// it counts as work on its way, which a run that must repeat itself waits for before a frame.
TEST_F(RemoteConfigTest, TheDependencyCheckIsWorkOnItsWayUntilItsReportIsPosted) {
    // The callback holds this by reference and reads it on the check's thread, so it has to be
    // atomic, and the test must wait for the check before the flag goes out of scope.
    std::atomic<bool> release{false};
    Kit().CheckAndFixDependenciesAsync([&](const std::string&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // An empty job stands for the report: it only has to be there for Pending() to count.
        engine::MainThreadQueue::Post([] {});
    });
    // The callback is held in its loop until release is set, so this count cannot race with the
    // end of the check.
    EXPECT_EQ(engine::MainThreadQueue::Expected(), 1u);
    release = true;
    ASSERT_TRUE(Kit().WaitForDependencyCheck(std::chrono::seconds(10)));
    EXPECT_EQ(engine::MainThreadQueue::Expected(), 0u);
    EXPECT_EQ(engine::MainThreadQueue::Pending(), 1u) << "its report is posted by then";
    // The queue is reached through static calls and does not belong to this test, so the job is
    // taken out again.
    engine::MainThreadQueue::Drain();
}

// The rewards section is offered exactly when "display_rewards" is true and the hidden build is
// not this one.
struct RewardsCase {
    // JSON text of the remote document. A key it leaves out takes its default, so "{}" tests the
    // defaults of both keys.
    const char* document;
    const char* versionCode;
    bool available;
};

class RewardsRule : public RemoteConfigTest, public ::testing::WithParamInterface<RewardsCase> {};

TEST_P(RewardsRule, FollowsBothKeys) {
    engine::Settings::Set("versionCode", GetParam().versionCode);
    SetRemoteDocument(GetParam().document);
    StartRemoteConfig();
    EXPECT_EQ(RemoteConfig::IsRewardsSectionAvailable(), GetParam().available);
}

// By default the section is displayed and build "1" is hidden, so "{}" refuses "1" and offers it
// to "7". Naming "8" as the hidden build leaves "7" with the section. The text "false" reads as
// the boolean, while "maybe" reads as neither, so the default true applies.
INSTANTIATE_TEST_SUITE_P(, RewardsRule,
                         ::testing::Values(RewardsCase{"{}", "1", false},  // the default hides build "1"
                                           RewardsCase{"{}", "7", true},
                                           RewardsCase{R"({"hide_rewards_build_version":"7"})", "7", false},
                                           RewardsCase{R"({"hide_rewards_build_version":"8"})", "7", true},
                                           RewardsCase{R"({"display_rewards":false})", "7", false},
                                           RewardsCase{R"({"display_rewards":"false"})", "7", false},
                                           RewardsCase{R"({"display_rewards":"maybe"})", "7", true}));

TEST_F(RemoteConfigTest, FetchedValuesBecomeActiveAndWronglyFormedOnesFallBackWithAWarning) {
    // Good and bad values share one document to show that each key is judged alone: a bad one
    // falls back without spoiling its neighbours.
    SetRemoteDocument(R"({
        "free_rolls_2x": true,
        "rv_homepage": {"display": false},
        "rv_low_on_rolls": {"display": "yes", "frequency": 5},
        "interstitial_break": "not json",
        "display_onboarding": "TRUE",
        "keep_playing_popup_layout": "vertical",
        "app_update_version": 2.5
    })");
    StartRemoteConfig();
    EXPECT_TRUE(RemoteConfig::GetBool(SC::RemoteConfigDisplay2XPromo));
    auto homepage =
        RemoteConfig::GetRecord<FirebaseRemoteConfigJSon>(SC::RemoteConfigShowRewardedVideoOnHomepage);
    EXPECT_FALSE(homepage.display);
    // The default frequency is 3, so 0 shows that a sent record is not merged with the default
    // one.
    EXPECT_EQ(homepage.frequency, 0) << "a field missing from the value keeps its zero";
    auto lowOnRolls =
        RemoteConfig::GetRecord<FirebaseRemoteConfigJSon>(SC::RemoteConfigPromptUserWhenLowOnRolls);
    EXPECT_TRUE(lowOnRolls.display) << "a wrongly typed field: the whole default";
    // The 5 that was sent is well typed, yet it is dropped together with the bad "display".
    EXPECT_EQ(lowOnRolls.frequency, 3);
    auto breaks =
        RemoteConfig::GetRecord<FirebaseRemoteConfigInterstitialJSon>(SC::RemoteConfigInterstitialDuringGame);
    EXPECT_EQ(breaks.step, 10);
    // True is the default as well, so this alone cannot tell whether "TRUE" was accepted. The
    // warning checked next shows that it was not.
    EXPECT_TRUE(RemoteConfig::GetBool(SC::RemoteConfigDisplayOnboarding));
    EXPECT_TRUE(LogContains("display_onboarding does not read as expected"));
    EXPECT_TRUE(LogContains("interstitial_break does not read as expected"));
    EXPECT_EQ(RemoteConfig::GetString(SC::RemoteConfigKeepPlayingPopupLayout), "vertical") << "text as sent";
    // Sent as a JSON number, read back as its text.
    EXPECT_EQ(RemoteConfig::GetString(SC::RemoteConfigAppUpdateVersion), "2.5");
}

TEST_F(RemoteConfigTest, ABrokenDocumentIsAFailedFetchThatActivatesNothingNew) {
    // Cut off in the middle of "true", so the text does not parse. The default of this key is
    // false, which makes a value taken from the broken text visible.
    SetRemoteDocument("{\"free_rolls_2x\": tru");
    StartRemoteConfig();
    EXPECT_FALSE(RemoteConfig::GetBool(SC::RemoteConfigDisplay2XPromo));
    EXPECT_TRUE(LogContains("not a JSON object"));
    EXPECT_TRUE(LogContains("not fetched, nothing new active"));
}

// The tutorial is skipped for new players exactly when the remote value says so.
class DisplayOnboarding : public RemoteConfigTest,
                          public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(DisplayOnboarding, DecidesWhetherTheWelcomeBonusClaimSkipsTheTutorial) {
    SetRemoteDocument(GetParam().first);
    StartRemoteConfig();
    player->playerCredentials.playerId = "p-1";
    player->playerCredentials.jwtToken = "tok";
    network->ClaimWelcomeRolls(nullptr, nullptr);
    Settle(3);
    ASSERT_EQ(fake->CountRequests("/welcomeBonus"), 1u);
    auto body = nlohmann::json::parse(fake->Requests().back().body);
    // The fallback is the opposite of what is expected, so a body without "skip" fails in each
    // case instead of passing by luck.
    EXPECT_EQ(body.value("skip", !GetParam().second), GetParam().second);
}

// Each pair holds the document and the expected "skip", which is the reverse of the display value.
// With "{}" the default display applies and nothing is skipped.
INSTANTIATE_TEST_SUITE_P(, DisplayOnboarding,
                         ::testing::Values(std::pair{R"({"display_onboarding": false})", true},
                                           std::pair{R"({"display_onboarding": true})", false},
                                           std::pair{"{}", false}));

// Neither the document nor the saved state is read when it is not a regular file of a sane size:
// a pipe in its place would hang the start, a huge file would fill the memory.
TEST_F(RemoteConfigTest, ADocumentOrSavedStateThatIsAPipeOrTooLargeIsRefusedAtOnce) {
    auto document = dataDir / "remote_document.json";
    // The path is set by hand because SetRemoteDocument would put a regular file there.
    engine::Settings::Set("remoteConfig.document", document.string());
    ASSERT_EQ(::mkfifo(document.c_str(), 0600), 0);
    // One byte over the limit is the smallest size that must be refused. It is written before the
    // kit is made, as the kit reads its saved state while being constructed.
    std::ofstream(dataDir / RemoteConfigKit::kStateFileName)
        << std::string(RemoteConfigKit::kMaxFileBytes + 1, ' ');
    // The next start: its kit reads the saved state, then fetches.
    auto nextRun = std::make_shared<RemoteConfigKit>();
    EXPECT_TRUE(LogContains("larger than"));
    // Starts as true, so only a completion that reports failure can make it false.
    bool fetched = true;
    nextRun->FetchAsync(FirebasePlugin::kCacheExpirationSeconds).OnComplete([&](bool ok) { fetched = ok; });
    Settle(2);
    EXPECT_FALSE(fetched);
    EXPECT_TRUE(LogContains("not a regular file"));
}

// A later run: a fresh kit over the same data directory, as the next app start makes.
TEST_F(RemoteConfigTest, ActivatedValuesAndTheSixHourCacheLastAcrossRuns) {
    SetRemoteDocument(R"({"free_rolls_2x": true})");
    StartRemoteConfig();
    EXPECT_EQ(Kit().DocumentReads(), 1);

    // The document changes after the first run activated its value, so "true" now means saved
    // state and "false" means a new read.
    SetRemoteDocument(R"({"free_rolls_2x": false})");
    auto nextRun = std::make_shared<RemoteConfigKit>();
    // The registered default is false too, so the "true" below cannot come from it.
    nextRun->SetDefaultsAsync(RemoteConfig::DefaultsMap());
    EXPECT_EQ(nextRun->GetValue("free_rolls_2x").text, "true")
        << "before its fetch, the last run's activated value";

    // Six hours are 21,600,000 ms. This stops one second short of that, and the 2,000 ms added
    // further down go one second past it.
    engine::DeviceClock::Advance(6 * 3600 * 1000 - 1000);
    bool fetched = false;
    nextRun->FetchAsync(FirebasePlugin::kCacheExpirationSeconds).OnComplete([&](bool ok) { fetched = ok; });
    Settle(2);
    // An answer from the cache counts as a successful fetch, though no document is read.
    EXPECT_TRUE(fetched);
    EXPECT_EQ(nextRun->DocumentReads(), 0) << "within six hours the cache answers";

    engine::DeviceClock::Advance(2000);
    auto later = std::make_shared<RemoteConfigKit>();
    later->FetchAsync(FirebasePlugin::kCacheExpirationSeconds);
    // Requested right behind the fetch without waiting for its completion; the frames run next
    // carry both through.
    later->ActivateAsync();
    Settle(2);
    EXPECT_EQ(later->DocumentReads(), 1);
    EXPECT_EQ(later->GetValue("free_rolls_2x").text, "false");
}

}  // namespace
