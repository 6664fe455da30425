/*
 * Tests when an app update is offered and how the flexible and forced flows run to their end. Two
 * version checks take part: the remote document's version is compared with the installed
 * versionName, and the store's version code with the installed versionCode. A test sets the remote
 * document and the store settings first, then shows a popup, which leads to the plugin and its
 * service. Running frames moves the flow on, and the results are read from the service's counters,
 * the logged events and the accepted and denied counts.
 */
#include <gtest/gtest.h>

#include "game/core/server_time.h"
#include "game/services/in_app_updates_manager.h"
#include "game/ui/error_popup.h"
#include "tests/game/services/services_fixture.h"

namespace {

using servicestest::TextOf;
using State = AndroidUpdatePlugin::EState;

struct VersionCase {
    const char* installed;
    const char* configured;
    bool newer;
};

class VersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionTest, ComparesComponentByComponentAsNumbers) {
    EXPECT_EQ(InAppUpdatesManager::IsNewerVersion(GetParam().installed, GetParam().configured),
              GetParam().newer)
        << GetParam().installed << " vs " << GetParam().configured;
}

// Components are compared as numbers, so 1.10.0 is above 1.9 although it sorts lower as text.
// Missing components count as zero: 1.2 equals 1.2.0 but is below 1.2.0.1. A component must fit a
// 32-bit signed integer, so 2147483647 is accepted and 99999999999 is rejected. A version that
// can't be parsed, on either side, gives no update.
INSTANTIATE_TEST_SUITE_P(
    , VersionTest,
    ::testing::Values(VersionCase{"1.2.3", "1.2.3", false},  // equal is no update
                      VersionCase{"1.2.3", "0", false},      // the default never offers
                      VersionCase{"1.2.3", "1.2.2", false}, VersionCase{"1.2.3", "1.2.4", true},
                      VersionCase{"1.9", "1.10.0", true}, VersionCase{"1.10.0", "1.9", false},
                      VersionCase{"1.2", "1.2.0", false}, VersionCase{"1.2", "1.2.0.1", true},
                      VersionCase{"1.2.3", "2", true}, VersionCase{"1.2.3", "1.2.x", false},
                      VersionCase{"1.2.3", "99999999999", false},
                      VersionCase{"1.2.3", "1.99999999999", false}, VersionCase{"1.2.3", "2147483647", true},
                      VersionCase{"1.2.3", "", false}, VersionCase{"1.2.3", "1..3", false},
                      VersionCase{"1.2.3", "1.3.", false}, VersionCase{"1.2.3", " 1.3", false},
                      VersionCase{"1.2.3", "-2", false}, VersionCase{"garbage", "2.0", false}));

class Updates : public servicestest::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // These are the baselines for the file: a remote version of 1.1 is newer than 1.0.0, and
        // store code 11 is newer than 10, while 10 is not.
        engine::Settings::Set("versionName", "1.0.0");
        engine::Settings::Set("versionCode", "10");
        updates = InAppUpdatesManager::Instance();
        ASSERT_NE(updates, nullptr);
        updates->OnUpdateFlexible.Add([this] { ++accepted; });
        updates->OnDenyUpdateFlexible.Add([this] { ++denied; });
    }

    void Remote(const std::string& document) {
        // The document has to be in place before the remote configuration starts, since starting
        // is what brings its values in.
        SetRemoteDocument(document);
        StartRemoteConfig();
    }
    // The store's side, read when the update plugin is made.
    void Store(int versionCode, bool accept = true) {
        engine::Settings::Set("inAppUpdate.availableVersionCode", versionCode);
        engine::Settings::Set("inAppUpdate.accept", accept);
    }
    // Needs a live updatePlugin, so call it only after a popup has been shown and frames have run.
    InAppUpdateService& Service() { return updates->updatePlugin->Service(); }
    std::vector<EngagementKit::Call> Answers(const char* name) { return EventsNamed(name); }

    InAppUpdatesManager* updates = nullptr;
    int accepted = 0;
    int denied = 0;
};

struct DueCase {
    const char* document;
    bool forced;
    bool flexible;
};

class UpdateDue : public Updates, public ::testing::WithParamInterface<DueCase> {};

// The two kinds exclude each other: with the forced key on, a newer version is due as forced and
// no longer as flexible. Without the enabled key even version 9 offers nothing.
TEST_P(UpdateDue, FollowsTheThreeRemoteKeys) {
    Remote(GetParam().document);
    EXPECT_EQ(updates->HasUpdateForced(), GetParam().forced);
    EXPECT_EQ(updates->HasUpdateFlexible(), GetParam().flexible);
}

INSTANTIATE_TEST_SUITE_P(
    , UpdateDue,
    ::testing::Values(
        DueCase{"{}", false, false},
        DueCase{R"({"app_update_enabled":"true","app_update_version":"1.1"})", false, true},
        DueCase{R"({"app_update_enabled":"true","app_update_forced":"true","app_update_version":"1.1"})",
                true, false},
        DueCase{R"({"app_update_enabled":"true","app_update_forced":"true","app_update_version":"1.0.0"})",
                false, false},  // a forced update never locks out the current version
        DueCase{R"({"app_update_enabled":"false","app_update_version":"9"})", false, false}));

TEST_F(Updates, FlexibleOfferIsDueOnceADay) {
    Remote(R"({"app_update_enabled":"true","app_update_version":"1.1"})");
    EXPECT_TRUE(updates->CanShowUpdateFlexible()) << "never offered before";
    player->playerLocalData.inAppUpdatesFlexibleLastShowTime = ServerTime::Current() - 100;
    EXPECT_FALSE(updates->CanShowUpdateFlexible());
    // The limit is inclusive: exactly 86400 seconds, one day, after the last offer it is due
    // again, while 100 seconds after it is not.
    player->playerLocalData.inAppUpdatesFlexibleLastShowTime = ServerTime::Current() - 86400;
    EXPECT_TRUE(updates->CanShowUpdateFlexible());
}

TEST_F(Updates, FlexibleOfferWithNothingNewerOnTheStoreEndsSilently) {
    Remote(R"({"app_update_enabled":"true","app_update_version":"1.1"})");
    // The remote version promises an update, but the store's code equals the installed 10, so the
    // flow ends as denied without a prompt.
    Store(10);
    updates->ShowFlexiblePopup();
    Settle(5);
    EXPECT_EQ(denied, 1);
    EXPECT_EQ(Service().PromptsShown(), 0);
    EXPECT_TRUE(Answers("Clicked Not Now").empty());
    // The time is stamped although the player saw nothing, so the next attempt also waits a day.
    EXPECT_EQ(player->playerLocalData.inAppUpdatesFlexibleLastShowTime, ServerTime::Current());
}

TEST_F(Updates, AcceptedFlexibleUpdateDownloadsAndInstallsOnceNoRequestIsInFlight) {
    Remote(R"({"app_update_enabled":"true","app_update_version":"1.1"})");
    Store(11);
    updates->ShowFlexiblePopup();
    Settle(5);
    ASSERT_EQ(Service().PromptsShown(), 1);
    EXPECT_EQ(updates->updatePlugin->State, State::Downloading);
    EXPECT_EQ(accepted, 1);
    auto clicked = Answers("Clicked Update");
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(TextOf(clicked[0].properties, "Type"), "Flexible Update Prompt");
    EXPECT_EQ(TextOf(clicked[0].properties, "Version"), "1.0.0");

    // Marks a request as in flight before the download can finish. Otherwise the install would
    // follow at once and the waiting state could not be observed.
    network->OnConnectionStart.Raise();
    app.RunFrames(60 * 3);
    EXPECT_EQ(updates->updatePlugin->State, State::Downloaded);
    EXPECT_FALSE(updates->IsInstallAllowed());
    EXPECT_EQ(Service().Installs(), 0) << "a restart must not cut a request off";
    network->OnConnectionEnd.Raise();
    // No frame runs between the event and this check, so the install is started directly by the
    // end of the connection.
    EXPECT_EQ(Service().Installs(), 1);
    EXPECT_EQ(updates->updatePlugin->State, State::None);
    EXPECT_EQ(denied, 0);
}

TEST_F(Updates, DeclinedFlexibleUpdateEndsSixSecondsAfterTheAppIsBack) {
    Remote(R"({"app_update_enabled":"true","app_update_version":"1.1"})");
    Store(11, false);
    updates->ShowFlexiblePopup();
    app.RunFrames(60 * 2);
    EXPECT_EQ(Service().PromptsShown(), 1);
    // After two seconds the prompt has been answered with a refusal, but the denial is still held
    // back by the wait.
    EXPECT_EQ(denied, 0);
    // Six seconds plus five spare frames, so the check doesn't depend on the exact frame in which
    // the wait runs out.
    app.RunFrames(60 * 6 + 5);
    EXPECT_EQ(denied, 1);
    auto notNow = Answers("Clicked Not Now");
    ASSERT_EQ(notNow.size(), 1u);
    EXPECT_EQ(TextOf(notNow[0].properties, "Type"), "Flexible Update Prompt");
}

TEST_F(Updates, ForcedUpdateShowsThePromptAndInstallsWhenDownloaded) {
    Remote(R"({"app_update_enabled":"true","app_update_forced":"true","app_update_version":"1.1"})");
    Store(11);
    ASSERT_TRUE(updates->HasUpdateForced());
    updates->ShowForcedPopup();
    app.RunFrames(60 * 3);
    EXPECT_EQ(Service().PromptsShown(), 1);
    EXPECT_EQ(Service().LastPromptVersionCode(), 11);
    auto clicked = Answers("Clicked Update");
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(TextOf(clicked[0].properties, "Type"), "Forced Update Prompt");
    // No connection is open in this test, so nothing holds the install back and it follows the
    // download within the three seconds.
    EXPECT_EQ(Service().Installs(), 1);
    EXPECT_EQ(accepted, 0) << "the flexible event is not raised for a forced update";
}

TEST_F(Updates, ForcedUpdateWithNothingNewerShowsTheErrorAndItsConfirmAsksAgain) {
    Remote(R"({"app_update_enabled":"true","app_update_forced":"true","app_update_version":"1.1"})");
    Store(10);
    updates->HasUpdateForced();
    updates->ShowForcedPopup();
    Settle(5);
    auto* popup = ShownErrorPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->activeType, ErrorType::UpdateForced);
    EXPECT_EQ(popup->ShownMessage(), "New version not found");
    EXPECT_TRUE(updates->errorMessage.empty()) << "shown once";
    // The count is taken before confirming, because the flow has already made at least one check.
    // The test then asks for exactly one more.
    int checks = 0;
    for (auto& call : Service().Calls()) checks += call == "CheckForUpdate";
    updates->ErrorConfirm();
    Settle(3);
    int checksAfter = 0;
    for (auto& call : Service().Calls()) checksAfter += call == "CheckForUpdate";
    EXPECT_EQ(checksAfter, checks + 1);
}

TEST_F(Updates, ACheckThatKeepsFailingIsRetriedWithAGrowingDelayAtMostOnceAMinute) {
    Remote(R"({"app_update_enabled":"true","app_update_forced":"true","app_update_version":"1.1"})");
    engine::Settings::Set("inAppUpdate.checkError", "store unreachable");
    Store(11);
    updates->HasUpdateForced();
    updates->ShowForcedPopup();
    std::vector<double> checkTimes;
    // Lives outside the frame loop so that a call already examined is not recorded again in a
    // later frame.
    size_t seen = 0;
    for (int frame = 0; frame < 60 * 300; ++frame) {
        app.RunFrame(1.0 / 60);
        // Service() dereferences the plugin, which may not exist in a given frame.
        if (!updates->updatePlugin) continue;
        auto& calls = Service().Calls();
        for (; seen < calls.size(); ++seen)
            if (calls[seen] == "CheckForUpdate") checkTimes.push_back(app.TimeValues().realTime);
    }
    ASSERT_GE(checkTimes.size(), 5u);
    // Starts at 2 because comparing two neighbouring gaps takes three times. The 0.05 s of slack
    // is three frames at 60 per second, as a retry can only happen on a frame. Equal gaps pass,
    // which is needed once the delay has reached its maximum.
    for (size_t i = 2; i < checkTimes.size(); ++i)
        EXPECT_GE(checkTimes[i] - checkTimes[i - 1], checkTimes[i - 1] - checkTimes[i - 2] - 0.05)
            << "never shorter";
    // At one check a minute, 300 s would hold about five. The limit of 12 leaves room for the
    // shorter delays at the beginning.
    EXPECT_LE(checkTimes.size(), 12u) << "300 s of failures: a handful of checks, not one a frame";
    EXPECT_DOUBLE_EQ(updates->updatePlugin->NextRetrySeconds(), AndroidUpdatePlugin::kMaxRetrySeconds);
    EXPECT_EQ(ShownErrorPopup(), nullptr) << "a check that never answered shows no error";
}

}  // namespace
