/*
 * Checks what the landing screen offers and sends when the services are already running. One set
 * of cases switches the sign-in providers on and off and compares the buttons shown. The last test
 * signs a linked account in and checks that the provider is not asked again. Both open the screen
 * through Show, so settings, credentials and replies must be in place before that call.
 */
#include "game/ui/landing_screen.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/game/services/services_fixture.h"
#include "tests/support/net/replies.h"

using engine::FakeHttpTransport;

namespace {

class Landing : public servicestest::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        plugins->appleSignInPluginInstance->Init();
        // The services started earlier in this run.
        player->OnPluginsInitComplete();
    }
    LandingScreen* Show() {
        ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::Landing);
        app.LoadSceneNow("GameMenu");
        return dynamic_cast<LandingScreen*>(ui->GetCurrentScreen());
    }
};

// The three flags are both the settings to apply and the buttons expected, since each button
// follows its own setting.
struct OfferCase {
    const char* name;
    bool facebook, google, apple;  // stand-ins enabled
};

void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

class LandingOffers : public Landing, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(LandingOffers, AProviderIsOfferedOnlyWithItsStandInAndTheGuestAlways) {
    const auto& c = GetParam();
    // Set before Show, because the buttons are checked right after it, with no frame run in
    // between.
    engine::Settings::Set("facebookSignIn.enabled", c.facebook);
    engine::Settings::Set("googleSignIn.enabled", c.google);
    engine::Settings::Set("appleSignIn.enabled", c.apple);
    auto* landing = Show();
    ASSERT_NE(landing, nullptr);
    EXPECT_TRUE(landing->signInButtonsShown) << "the guest choice";
    EXPECT_EQ(landing->facebookButtonShown, c.facebook);
    EXPECT_EQ(landing->googleButtonShown, c.google);
    EXPECT_EQ(landing->appleButtonShown, c.apple);
    EXPECT_TRUE(fake->Requests().empty()) << "nothing is sent before a choice";
}

// The middle case has one provider on and two off, which would expose a button that follows the
// wrong setting.
INSTANTIATE_TEST_SUITE_P(, LandingOffers,
                         ::testing::Values(OfferCase{"none", false, false, false},
                                           OfferCase{"googleOnly", false, true, false},
                                           OfferCase{"all", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Landing, ALinkedAccountSignsInSilentlyWithoutTheProvider) {
    player->playerCredentials.playerId = "p-1";
    player->playerCredentials.socialId = "GOOGLE";
    // Queued before the screen is shown, as a linked account signs in without waiting for a
    // button.
    fake->Enqueue(FakeHttpTransport::Reply(200, testsupport::AuthReply("ACTIVE", "jwt-1")), "/auth");
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200})"), "/gamedata/");
    // A Ref and not a plain pointer: the screen may be destroyed while frames run, and the Ref
    // then tests as empty, so the check below does not touch a dead object.
    engine::Ref<LandingScreen> landing = Show();
    ASSERT_TRUE(landing);
    Settle();
    // The start-up chain may already have left the landing screen for the starting world.
    EXPECT_TRUE(!landing || !landing->signInButtonsShown);
    EXPECT_EQ(fake->CountRequests("/gamedata/p-1"), 1u);
    EXPECT_EQ(fake->CountRequests("/social/connect"), 0u);
    EXPECT_TRUE(plugins->googleSignInPluginInstance->Kit().Calls().empty()) << "no interactive sign-in again";
    auto signUps = EventsNamed("Clicked Sign Up");
    ASSERT_EQ(signUps.size(), 1u);
    // The sign-in goes by the stored player id, so it is reported as Guest although the account is
    // linked.
    EXPECT_EQ(servicestest::TextOf(signUps[0].properties, "Type"), "Guest");
}

}  // namespace
