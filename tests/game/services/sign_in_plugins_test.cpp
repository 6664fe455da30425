/*
 * Signs in through the Google, Apple and Facebook plug-ins and checks what a caller can see: the
 * events raised, the user fields, the kit calls and the log. The fixture hooks the events of all
 * three plug-ins to shared counters. A test usually scripts the kit's next answer, calls Login or
 * SilentLogin and runs frames with Settle before it looks, because kit answers arrive on later
 * frames. The last test scripts nothing and lets the kits answer from the settings.
 */
#include <gtest/gtest.h>

#include "tests/game/services/services_fixture.h"

namespace {

// In order: token, first name, last name, display name, e-mail and picture address. The same texts
// serve as the ones that must not turn up in the log.
const SignInAnswer kAnn = SignInAnswer::User("tok-ann", "Ann", "Lee", "Ann Lee", "ann@example.test",
                                             "https://img.example.test/ann.png");

class SignIn : public servicestest::ServicesFixture {
protected:
    void SetUp() override {
        // Has to come first: it fills plugins, which the next lines dereference.
        ServicesFixture::SetUp();
        google = plugins->googleSignInPluginInstance.get();
        apple = plugins->appleSignInPluginInstance.get();
        facebook = plugins->facebookPluginInstance.get();
        google->OnGoogleSignInLoginComplete.Add([this] { ++completed; });
        google->OnGoogleSignInLoginError.Add([this] { ++failed; });
        google->OnGoogleSignInSilentLoginComplete.Add([this] { ++silent; });
        apple->OnAppleSignInLoginComplete.Add([this] { ++completed; });
        apple->OnAppleSignInLoginError.Add([this] { ++failed; });
        apple->OnAppleSignInSilentLoginComplete.Add([this] { ++silent; });
        facebook->OnFacebookLoginComplete.Add([this] { ++completed; });
        facebook->OnFacebookLoginError.Add([this] { ++failed; });
        facebook->OnFacebookSilentLoginComplete.Add([this] { ++silent; });
    }

    void ExpectNothingPersonalLogged() {
        // LogContains looks for a part of a line and minds the case, so "Ann" also catches "Ann
        // Lee", and the host name catches the picture address whatever its path.
        for (auto* secret : {"tok-ann", "ann@example.test", "Ann", "img.example.test"})
            EXPECT_FALSE(LogContains(secret)) << secret;
    }

    // Borrowed pointers; the plug-ins remain owned by the plugins manager.
    GoogleSignInPlugin* google = nullptr;
    AppleSignInPlugin* apple = nullptr;
    FacebookPlugin* facebook = nullptr;
    // Shared by the three plug-ins, so a test that uses more than one must tell from the fields
    // which of them reported.
    int completed = 0, failed = 0, silent = 0;
};

TEST_F(SignIn, StartsConfigureEachKit) {
    engine::Settings::Set("googleWebClientId", "web-client-1");
    // A plug-in of its own, started after the setting is in place. The fixture's counters are not
    // attached to it.
    GoogleSignInPlugin fresh;
    fresh.Init();
    // Stops the test here when there is no configuration, as the lines below dereference it.
    ASSERT_TRUE(fresh.Kit().configuration);
    EXPECT_EQ(fresh.Kit().configuration->webClientId, "web-client-1");
    EXPECT_TRUE(fresh.Kit().configuration->requestIdToken);
    EXPECT_TRUE(fresh.Kit().configuration->requestEmail);
    EXPECT_TRUE(fresh.Kit().configuration->requestProfile);
    EXPECT_FALSE(fresh.Kit().configuration->useGameSignIn);

    // The Apple kit does not exist until Init, after which it is a component on the manager's game
    // object. Tests must therefore call Init before they script it.
    EXPECT_EQ(apple->Kit(), nullptr);
    apple->Init();
    EXPECT_EQ(apple->Kit(), plugins->gameObject()->GetComponent<AppleSignInKit>());

    int started = 0;
    // Added before Init so that an event raised inside the call would be counted and fail the next
    // check.
    facebook->OnPluginInitComplete.Add([&] { ++started; });
    facebook->Init();
    EXPECT_EQ(started, 0) << "the Facebook kit reports its start later";
    Settle(1);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(facebook->Kit().AdvertiserTrackingEnabled());
}

TEST_F(SignIn, GoogleUserFillsEveryFieldAndFailuresLeaveThemAsTheyWere) {
    google->Kit().Script(kAnn);
    google->Login();
    EXPECT_EQ(completed, 0) << "the kit answers on a later frame";
    Settle(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(google->GetAccessToken(), "tok-ann");
    EXPECT_EQ(google->GetUserFirstName(), "Ann");
    EXPECT_EQ(google->GetUserLastName(), "Lee");
    EXPECT_EQ(google->GetUserDisplayName(), "Ann Lee");
    EXPECT_EQ(google->GetUserEmail(), "ann@example.test");
    EXPECT_EQ(google->GetUserIcon(), std::optional<std::string>("https://img.example.test/ann.png"));

    struct Failure {
        SignInAnswer answer;
        std::string logged;
    };
    // Covers the three wordings of the log: a cancelled sign-in, a fault with its code and message
    // joined by a space, and a fault with both texts empty.
    for (auto& [answer, logged] :
         std::vector<Failure>{{SignInAnswer::Cancelled(), "GoogleSignIn Got Error: Canceled"},
                              {SignInAnswer::Faulted("DeveloperError", "bad configuration"),
                               "GoogleSignIn Got Error: DeveloperError bad configuration"},
                              {SignInAnswer::Faulted("", ""), "GoogleSignIn Got Unexpected Exception?!?"}}) {
        // Failures add up over the loop, so each round compares with the count just before it.
        int failedBefore = failed;
        google->Kit().Script(answer);
        google->Login();
        Settle(2);
        EXPECT_EQ(failed, failedBefore + 1) << logged;
        EXPECT_TRUE(LogContains(logged)) << logged;
        EXPECT_EQ(google->GetAccessToken(), "tok-ann") << "a failed sign-in keeps the previous token";
        EXPECT_EQ(google->GetUserEmail(), "ann@example.test");
    }
    // Still the one success from the start; none of the three failures raised the completion
    // event.
    EXPECT_EQ(completed, 1);
    ExpectNothingPersonalLogged();
}

TEST_F(SignIn, GoogleSilentSignInStoresOnlyTheTokenAndFailsQuietly) {
    google->Kit().Script(SignInAnswer::Faulted("SignInRequired", "no account"));
    google->SilentLogin();
    Settle(2);
    EXPECT_EQ(silent, 0);
    EXPECT_EQ(failed, 0) << "a failed silent sign-in raises nothing";

    google->Kit().Script(kAnn);
    google->SilentLogin();
    Settle(2);
    EXPECT_EQ(silent, 1);
    EXPECT_EQ(google->GetAccessToken(), "tok-ann");
    // The scripted user does carry an e-mail and a picture, so their absence shows that the silent
    // path copies the token alone.
    EXPECT_TRUE(google->GetUserEmail().empty());
    EXPECT_FALSE(google->GetUserIcon());
}

TEST_F(SignIn, AppleGivesTheDisplayNameAsFirstNameAndNeverALastNameOrPicture) {
    apple->Init();
    // Planted so that the empty last name checked below proves that the sign-in clears the field,
    // not merely that nothing wrote to it.
    apple->UserLastName = "stale";
    apple->Kit()->Script(kAnn);
    apple->Login();
    Settle(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(apple->GetAccessToken(), "tok-ann");
    // The answer's own first name is "Ann"; the expected "Ann Lee" is its display name.
    EXPECT_EQ(apple->GetUserFirstName(), "Ann Lee");
    EXPECT_EQ(apple->GetUserDisplayName(), "Ann Lee");
    EXPECT_TRUE(apple->GetUserLastName().empty());
    EXPECT_EQ(apple->GetUserEmail(), "ann@example.test");
    EXPECT_FALSE(apple->GetUserIcon());

    apple->Kit()->Script(SignInAnswer::Cancelled());
    apple->Login();
    Settle(2);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(apple->GetAccessToken(), "tok-ann");
    // No script and no frames are needed: the event is raised inside the call.
    apple->SilentLogin();
    EXPECT_EQ(silent, 1) << "at once";
    ExpectNothingPersonalLogged();
}

TEST_F(SignIn, FacebookAsksTheProfileThenThePictureAndCompletesAfterThePicture) {
    facebook->Kit().Script(kAnn);
    facebook->Login();
    // The log-in, the profile and the picture follow one another, so one frame is too early and
    // the two after it bring the rest.
    Settle(1);
    EXPECT_EQ(completed, 0) << "the Graph answers are still to come";
    Settle(2);
    EXPECT_EQ(completed, 1);
    auto& calls = facebook->Kit().Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "LogInWithReadPermissions public_profile,email");
    EXPECT_EQ(calls[1], "API GET /me?fields=email,name,first_name,last_name");
    EXPECT_EQ(calls[2], "API GET /me/picture?type=square&height=128&width=128&redirect=false");
    EXPECT_EQ(facebook->GetAccessToken(), "tok-ann");
    EXPECT_EQ(facebook->GetUserFirstName(), "Ann");
    EXPECT_EQ(facebook->GetUserLastName(), "Lee");
    EXPECT_EQ(facebook->GetUserDisplayName(), "Ann Lee");
    EXPECT_EQ(facebook->GetUserEmail(), "ann@example.test");
    EXPECT_EQ(facebook->GetUserIcon(), std::optional<std::string>("https://img.example.test/ann.png"));

    // Only the token tells whether someone is signed in; the other fields outlive the sign-out.
    facebook->Logout();
    EXPECT_TRUE(facebook->GetAccessToken().empty());
    EXPECT_EQ(facebook->GetUserEmail(), "ann@example.test") << "signing out clears no field";
    ExpectNothingPersonalLogged();
}

TEST_F(SignIn, FacebookWithoutPictureStillCompletesAndFieldsTheProfileLacksStay) {
    // The empty texts are the fields the profile lacks. A picture address is given on purpose, so
    // that the missing icon below comes from the failed picture request.
    auto bob = SignInAnswer::User("tok-bob", "", "", "Bob", "", "https://img.example.test/bob.png");
    bob.pictureFails = true;
    // Unlike Apple's sign-in, which empties the last name, this one must leave an old value alone
    // when the profile brings none.
    facebook->UserLastName = "kept";
    facebook->Kit().Script(bob);
    facebook->Login();
    Settle(3);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(facebook->GetUserIcon());
    EXPECT_EQ(facebook->GetUserDisplayName(), "Bob");
    EXPECT_EQ(facebook->GetUserLastName(), "kept");
}

TEST_F(SignIn, FacebookCancelOrFaultRaisesTheErrorAndAsksNothingMore) {
    for (auto answer : {SignInAnswer::Cancelled(), SignInAnswer::Faulted("", "network down")}) {
        facebook->Kit().Script(answer);
        facebook->Login();
        Settle(3);
    }
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(completed, 0);
    // One log-in call for each of the two attempts; two complete sign-ins would have recorded six
    // calls.
    EXPECT_EQ(facebook->Kit().Calls().size(), 2u) << "no Graph request";
    facebook->Kit().Script(SignInAnswer::Cancelled());
    facebook->SilentLogin();
    Settle(2);
    EXPECT_EQ(silent, 1) << "the silent log-in completes whatever the result";
}

TEST_F(SignIn, WithoutATestScriptTheKitsAnswerFromTheSettings) {
    engine::Settings::Set("googleSignIn.enabled", true);
    engine::Settings::Set("googleSignIn.token", "tok-set");
    engine::Settings::Set("googleSignIn.email", "set@example.test");
    // Facebook gets an outcome but no "enabled" setting. Its kit reports itself disabled, yet the
    // log-in is still answered, here with a fault.
    engine::Settings::Set("facebookSignIn.outcome", "faulted");
    engine::Settings::Set("facebookSignIn.message", "kit broken");
    EXPECT_TRUE(google->Kit().Enabled());
    EXPECT_FALSE(facebook->Kit().Enabled());
    google->Login();
    facebook->Login();
    Settle(3);
    EXPECT_EQ(google->GetAccessToken(), "tok-set");
    EXPECT_EQ(google->GetUserEmail(), "set@example.test");
    // The failure is Facebook's and the completion Google's, as the token above shows.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(completed, 1);
}

}  // namespace
