/*
 * Steps a headless player through frames of a tenth of a second and checks when it presses an
 * error popup's button and which outcome it reports. The fixture sets a wait of 1 second and a
 * bound of 3 presses. The tests then set the network status, show a popup, run frames, and read
 * popupPresses and RunOutcome().
 */
#include "app/headless_player.h"

#include <gtest/gtest.h>

#include "tests/support/game_fixture.h"

namespace {

using client::ExitCode;

class HeadlessPlayerTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto* stand = engine::GameObject::Create("HeadlessPlayer");
        headless = stand->AddComponent<HeadlessPlayer>();
        headless->popupWaitSeconds = 1.0;
        headless->maxPopupPresses = 3;
        app.RunFrame(0.1);
    }
    // Seconds of frames of a tenth of a second.
    void RunSeconds(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 1.2 seconds gives int(12.5) = 12 frames, and a
        // product just under a whole number loses none.
        for (int i = 0; i < int(seconds * 10 + 0.5); ++i) app.RunFrame(0.1);
    }

    HeadlessPlayer* headless = nullptr;
};

TEST_F(HeadlessPlayerTest, PressesAShowingErrorPopupAfterTheWaitAtMostTheBoundTimes) {
    // Offline, each press checks the connection and the popup stays.
    reach->SetStatus(engine::NetworkStatus::Offline);
    ErrorPopup::ShowError(ErrorType::InternetConnection);
    RunSeconds(0.9);
    EXPECT_EQ(headless->popupPresses, 0) << "no press before the wait";
    // 0.9 + 0.2 = 1.1 seconds, just past the wait of 1 second.
    RunSeconds(0.2);
    EXPECT_EQ(headless->popupPresses, 1);
    RunSeconds(0.7);
    EXPECT_EQ(headless->popupPresses, 1) << "the wait starts again after a press";
    // Far longer than the presses still allowed would need, so the count stops at maxPopupPresses
    // and not for lack of time.
    RunSeconds(10);
    EXPECT_EQ(headless->popupPresses, 3);
    EXPECT_NE(ShownErrorPopup(), nullptr);
    EXPECT_EQ(headless->RunOutcome().code, ExitCode::NoConnectionPopup);
}

TEST_F(HeadlessPlayerTest, WaitsWhileTheConnectionIsCheckedAndOnlyForShowingPopups) {
    RunSeconds(3);
    EXPECT_EQ(headless->popupPresses, 0) << "nothing to press";
    ErrorPopup::ShowError(ErrorType::UpdateForced);
    ui->ShowConnectingWidget();
    RunSeconds(3);
    EXPECT_EQ(headless->popupPresses, 0) << "a person waits for the spinner";
    ui->HideConnectingWidget();
    // Long enough for one wait of 1 second but not for two, hence exactly one press.
    RunSeconds(1.2);
    EXPECT_EQ(headless->popupPresses, 1);
}

TEST_F(HeadlessPlayerTest, PressingTheNoConnectionPopupRetriesOnceTheServerAnswers) {
    reach->SetStatus(engine::NetworkStatus::Offline);
    ErrorPopup::ShowError(ErrorType::InternetConnection);
    int retried = 0;
    player->RetryActionAfterInternetConnectionLost = [&] { ++retried; };
    RunSeconds(3.5);  // one press, and a check that finds the server still away
    EXPECT_EQ(headless->popupPresses, 1);
    EXPECT_NE(ShownErrorPopup(), nullptr);
    // Set before the frames run, so that the check behind the second press finds the server and
    // calls the retry.
    reach->SetNextStatus(engine::NetworkStatus::NetVerified);
    RunSeconds(3.5);
    EXPECT_EQ(headless->popupPresses, 2);
    EXPECT_EQ(retried, 1);
    EXPECT_EQ(ShownErrorPopup(), nullptr);
    // With the popup gone the outcome falls back to the sign-in state, and this test has neither
    // game data nor a token.
    EXPECT_EQ(headless->RunOutcome().code, ExitCode::NotSignedIn);
}

TEST_F(HeadlessPlayerTest, SignedInNeedsTheGameDataAndAToken) {
    EXPECT_EQ(headless->RunOutcome().code, ExitCode::NotSignedIn);
    player->playerCredentials.jwtToken = "token";
    EXPECT_EQ(headless->RunOutcome().code, ExitCode::NotSignedIn) << "a saved token alone is not a sign-in";
    player->OnGetGameDataComplete.Raise();
    EXPECT_EQ(headless->RunOutcome().code, ExitCode::Ok);
    EXPECT_EQ(headless->RunOutcome().reason, "");
    ErrorPopup::ShowError(ErrorType::ServerError);
    EXPECT_EQ(headless->RunOutcome().code, ExitCode::ServerErrorPopup) << "signed in, but on an error popup";
}

}  // namespace
