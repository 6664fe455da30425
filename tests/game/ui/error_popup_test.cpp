/*
 * Drives the error popup through its button and checks the texts, the tracking, the follow-up
 * action and the closing for the different error types. A test shows an error, calls Press, and
 * lets frames pass where the action needs time. The connection error is the slow one: its button
 * asks for a check, waits with the connecting widget shown, and then reads the network status to
 * decide between closing with a retry and staying open. The English table is loaded for every
 * test, so texts can be compared as the player reads them.
 */
#include "game/ui/error_popup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/localization.h"
#include "engine/core/time.h"
#include "engine/net/fake_http_transport.h"
#include "game/services/in_app_updates_manager.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

using namespace uitest;
using engine::FakeHttpTransport;
using engine::NetworkStatus;

// Reads the game's real table from the source tree, so the expected texts below must follow
// changes to it. A file that can't be opened raises no error here and just yields no text.
std::string EnglishTable() {
    std::ifstream in(std::filesystem::path(VARNELS_SOURCE_DIR) / "data" / "localization" / "en.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ErrorPopupTest : public UIFixture {
protected:
    void SetUp() override {
        // The table is loaded before the UI is built. A failed assertion leaves SetUp at once, and
        // GoogleTest then skips the test body, so no test runs with missing texts.
        ASSERT_TRUE(engine::Localization::LoadJson(EnglishTable()));
        UIFixture::SetUp();
        SignIn();
    }
    void TearDown() override {
        // The table is shared by the whole process; clearing it keeps these texts out of tests
        // that run later.
        engine::Localization::Clear();
        UIFixture::TearDown();
    }
    void Press() {
        auto* popup = ShownErrorPopup();
        // An assertion in a helper returns from the helper only. The test itself goes on after a
        // failed Press, but the null popup is not used.
        ASSERT_NE(popup, nullptr);
        popup->OnActionButton();
    }
    std::string ViewedSource() {
        auto viewed = EventsNamed("Viewed Pop Up");
        // Takes the newest event, because earlier shows in a test leave theirs in the list. The
        // check for an empty list comes first, since back() on it would be undefined.
        return viewed.empty() ? "" : servicestest::TextOf(viewed.back().properties, "Source");
    }
};

// ---------------------------------------------------------------- every type's button

struct ButtonCase {
    const char* name;
    ErrorType type;
    const char* title;   // of the English table
    const char* source;  // of "Viewed Pop Up"
    // After the button's work: the popup shown then, whether the landing screen came back, and
    // whether the updates manager heard the confirmation (it declines a flexible update).
    UIPopupId popupAfter = UIPopupId::None;
    bool toLanding = false;
    int updateConfirms = 0;
};
// GoogleTest finds this function through the type's namespace and prints the case's name in its
// messages in place of the raw bytes of the struct.
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class ErrorButtons : public ErrorPopupTest, public ::testing::WithParamInterface<ButtonCase> {};

// Presses the button once for each type and checks the whole outcome, including what must not
// happen: no other popup, no return to the landing screen and no confirmation, unless the case
// asks for it.
TEST_P(ErrorButtons, ShowTheTypesTextsAndDoWhatTheTypeAsks) {
    const auto& c = GetParam();
    int declined = 0;
    // The forced and the flexible update both end in this event here, so counting it shows that
    // the press reached the updates manager exactly once.
    InAppUpdatesManager::Instance()->OnDenyUpdateFlexible.Add([&] { ++declined; });
    ErrorPopup::ShowError(c.type);
    auto* popup = ShownErrorPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->activeType, c.type);
    EXPECT_EQ(popup->ShownTitle(), c.title);
    EXPECT_FALSE(popup->ShownMessage().empty());
    EXPECT_FALSE(popup->closeButton->gameObject()->activeSelf()) << "the action is the only way out";
    EXPECT_EQ(ViewedSource(), c.source);
    Press();
    // Long enough for the two-second connection check; the other types need less but share the
    // same wait.
    app.RunFrames(150);
    EXPECT_EQ(ShownErrorPopup(), nullptr) << "closed";
    EXPECT_EQ(ui->CurrentPopupId(), c.popupAfter);
    EXPECT_EQ(ui->CurrentScreenId() == UIScreenId::Landing, c.toLanding);
    EXPECT_EQ(declined, c.updateConfirms);
    EXPECT_EQ(reach->VerifyCount(), c.type == ErrorType::InternetConnection ? 1 : 0)
        << "the retry checks the connection at every press, even one that reads verified";
}

// Cases that stop after the source expect the defaults: no popup, no landing screen, no
// confirmation. The two missing-ad errors share title and source and differ in what follows, since
// only the one for more rolls opens another popup.
INSTANTIATE_TEST_SUITE_P(
    Types, ErrorButtons,
    ::testing::Values(
        ButtonCase{"internetConnectionClosesOnceVerified", ErrorType::InternetConnection, "No Connection",
                   "No Connection"},
        ButtonCase{"serverErrorCloses", ErrorType::ServerError, "Oops!", "Oops Error"},
        ButtonCase{"noAdForMoreRollsOffersTheOtherWays", ErrorType::NoAdAvailableMoreRolls,
                   "No Videos Right Now", "No Ad", UIPopupId::GetMoreRollsPopup},
        ButtonCase{"noAdToContinueCloses", ErrorType::NoAdAvailableContinue, "No Videos Right Now", "No Ad"},
        ButtonCase{"accountLockedGoesBackToTheLandingScreen", ErrorType::AccountLocked, "Account Locked",
                   "Account Blocked", UIPopupId::None, true},
        ButtonCase{"iapErrorCloses", ErrorType::IapError, "Purchase Failed", "IAP Error"},
        ButtonCase{"iapCanceledCloses", ErrorType::IapCanceled, "Purchase Canceled", "IAP Canceled"},
        // The updates manager decides by its own remote setting; here it declines.
        ButtonCase{"forcedUpdateConfirmsToTheUpdatesManager", ErrorType::UpdateForced, "Update Needed",
                   "Update Error", UIPopupId::None, false, 1},
        ButtonCase{"flexibleUpdateConfirmsToTheUpdatesManager", ErrorType::UpdateFlexible,
                   "Update Not Installed", "Update Error", UIPopupId::None, false, 1}));

TEST_F(ErrorPopupTest, TheServerErrorButtonResendsTheRequestThatFailedNotAnother) {
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(500)).For("/balance").Times(2));
    network->GetBalance(nullptr, nullptr);
    ASSERT_TRUE(app.RunUntil([&] { return ShownErrorPopup() != nullptr; }, 10));
    EXPECT_EQ(ShownErrorPopup()->activeType, ErrorType::ServerError);
    // Drops the requests made before the popup appeared, so the count of 1 below is the resend
    // caused by the press.
    fake->ClearRequests();
    Press();
    Settle();
    EXPECT_EQ(fake->CountRequests("/balance"), 1u);
    EXPECT_EQ(ShownErrorPopup(), nullptr);
}

// Without the updates manager nothing else answers an update error: the button still closes it.
TEST_F(ErrorPopupTest, AnUpdateErrorAlwaysHasAWayOut) {
    // Leaves the update errors without the manager that would normally take the confirmation. The
    // popup has to close within the press, as no frame runs before the check.
    engine::DestroyImmediate(InAppUpdatesManager::Instance());
    ASSERT_EQ(InAppUpdatesManager::Instance(), nullptr);
    for (auto type : {ErrorType::UpdateForced, ErrorType::UpdateFlexible}) {
        ErrorPopup::ShowError(type, "Store unreachable");
        Press();
        EXPECT_EQ(ShownErrorPopup(), nullptr);
    }
}

// ---------------------------------------------------------------- the connection re-check

TEST_F(ErrorPopupTest, AVerifiedConnectionClosesThePopupThenRunsTheParkedRetryOnce) {
    // Goes through the button twice, first with a check that fails and then with one that
    // succeeds, to show that the parked retry survives the failed try.
    reach->SetStatus(NetworkStatus::Offline);
    ErrorPopup::ShowError(ErrorType::InternetConnection);
    int retried = 0;
    // The retry looks at the popup itself, because the order matters: a retry that fails again may
    // need to show this popup, and closing it afterwards would hide the new error.
    player->RetryActionAfterInternetConnectionLost = [&] {
        EXPECT_EQ(ShownErrorPopup(), nullptr) << "closed before the retry";
        ++retried;
    };
    Press();
    EXPECT_EQ(reach->VerifyCount(), 1);
    EXPECT_TRUE(ui->IsConnectingWidgetShown());
    // Outlasts the check, so the widget must be gone again although the result is still offline.
    app.RunFrames(150);
    EXPECT_FALSE(ui->IsConnectingWidgetShown());
    EXPECT_NE(ShownErrorPopup(), nullptr) << "still offline: it stays for another try";
    EXPECT_EQ(retried, 0);

    reach->SetNextStatus(NetworkStatus::NetVerified);
    Press();
    app.RunFrames(60);
    EXPECT_NE(ShownErrorPopup(), nullptr) << "the check takes two seconds";
    // Together with the 60 frames before, this makes the same 150 that the failed try was given.
    // The popup being open at 60 and closed now places the decision at the end of the wait.
    app.RunFrames(90);
    EXPECT_EQ(ShownErrorPopup(), nullptr);
    EXPECT_EQ(retried, 1);
    EXPECT_FALSE(player->RetryActionAfterInternetConnectionLost) << "cleared after its one run";
}

TEST_F(ErrorPopupTest, APendingCheckIsNotStartedAgainButStillAwaited) {
    reach->SetStatus(NetworkStatus::PendingVerification);
    ErrorPopup::ShowError(ErrorType::InternetConnection);
    Press();
    // A check is already running, so the press must not start a second one.
    EXPECT_EQ(reach->VerifyCount(), 0);
    // The status changes after the press but before the wait is over. If it were read at the
    // press, the popup would still see a pending check and stay open.
    reach->SetStatus(NetworkStatus::NetVerified);
    app.RunFrames(150);
    EXPECT_EQ(ShownErrorPopup(), nullptr) << "the status is read after the wait";
}

TEST_F(ErrorPopupTest, TheCheckWaitsRealTimeWhateverTheGameTimeScale) {
    // At a scale of zero, a wait in game time would never finish, so the popup can close only if
    // the wait counts real time.
    engine::Time::SetTimeScale(0);
    reach->SetStatus(NetworkStatus::PendingVerification);
    ErrorPopup::ShowError(ErrorType::InternetConnection);
    Press();
    reach->SetStatus(NetworkStatus::NetVerified);
    app.RunFrames(130);
    // The scale is global and must be put back before the test ends, or later tests would run with
    // time standing still.
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(ShownErrorPopup(), nullptr);
}

// ---------------------------------------------------------------- texts

TEST_F(ErrorPopupTest, ACustomMessageReplacesOnlyThatShowsMessage) {
    ErrorPopup::ShowError(ErrorType::UpdateForced, "New version not found");
    EXPECT_EQ(ShownErrorPopup()->ShownMessage(), "New version not found");
    // Shown over the popup that still carries the custom message, to check that the type's own
    // text returns and nothing of the earlier show remains.
    ErrorPopup::ShowError(ErrorType::UpdateForced, "");
    EXPECT_EQ(ShownErrorPopup()->ShownMessage(),
              "The update couldn't be installed. Please try again to keep playing.");
    ErrorPopup::ShowError(ErrorType::UpdateFlexible);
    EXPECT_EQ(ShownErrorPopup()->ShownMessage(),
              "The update couldn't be installed. You can keep playing and update later.");
}

TEST_F(ErrorPopupTest, TheBlockedAccountMessageNamesTheHelpCentre) {
    ErrorPopup::ShowError(ErrorType::AccountLocked);
    EXPECT_EQ(
        ShownErrorPopup()->ShownMessage(),
        "Your account has been locked. If you think this is a mistake, please contact our Help Center.");
}

// Shown again while it shows, the popup shows the new error and nothing of the old one.
TEST_F(ErrorPopupTest, ShownAgainWithoutClosingItShowsOneErrorOnly) {
    ErrorPopup::ShowError(ErrorType::ServerError);
    // Goes to the UI manager directly, without ShowError, while the first error is still open. The
    // type travels in the specific properties, and nullopt means there is no custom message.
    ui->ShowGenericPopup(
        UIPopupId::ErrorPopup,
        [] {
            auto properties = std::make_shared<GenericPopupProperties>();
            properties->specificProperties =
                std::make_shared<ErrorPopupSpecificProperties>(ErrorType::IapError, std::nullopt);
            return properties;
        }(),
        false, false);
    auto* popup = ShownErrorPopup();
    ASSERT_NE(popup, nullptr);
    int titlesShown = 0;
    // Each active title adds one to the sum, so a title left over from the server error would make
    // it 2.
    for (auto& item : popup->items) titlesShown += item.title->gameObject()->activeSelf();
    EXPECT_EQ(titlesShown, 1);
    EXPECT_EQ(popup->ShownTitle(), "Purchase Failed");
}

TEST_F(ErrorPopupTest, PropertiesWithoutAnErrorTypeLeaveTheCloseButtonAsTheWayOut) {
    // Shows and closes a typed error first, so that activeType holds a known value which the
    // untyped show must leave alone.
    ErrorPopup::ShowError(ErrorType::IapCanceled);
    Press();
    auto properties = std::make_shared<GenericPopupProperties>();
    properties->title = "Untyped";
    ui->ShowGenericPopup(UIPopupId::ErrorPopup, properties, true, false);
    auto* popup = ShownErrorPopup();
    ASSERT_NE(popup, nullptr);
    // For typed errors this button is hidden, as the action is the way out. Without a type there
    // is no such action, so hiding it here would trap the player.
    EXPECT_TRUE(popup->closeButton->gameObject()->activeSelf());
    EXPECT_EQ(popup->ShownTitle(), "") << "no type's texts";
    EXPECT_EQ(popup->activeType, ErrorType::IapCanceled) << "the type last shown is kept";
    popup->closeButton->Click();
    EXPECT_EQ(ShownErrorPopup(), nullptr);
}

}  // namespace
