/*
 * Drives the client's screens and popups through the terminal front end and compares the text it
 * prints. A test opens a view, runs frames so that it can appear, reads Screen(), sends a command
 * with Execute and runs frames again before checking the result. A popup is printed above the
 * screen it covers, and the covered controls show [~] in place of their number. The localization
 * terms are shared static state, set up for the error popup and cleared after each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/localization.h"
#include "engine/frontend/terminal_frontend.h"
#include "game/core/server_time.h"
#include "game/core/static_data_manager.h"
#include "game/scenes/hud_templates.h"
#include "game/ui/effects/floating_objects_effect.h"
#include "game/ui/landing_screen.h"
#include "tests/support/game_fixture.h"

namespace {

// The views of today's client as the terminal front end shows them.
class GameViewsTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Localization::SetTerm("TXT_ERROR_ACCOUNT_LOCKED_TITLE", "Locked");
        // {ZENDESK} is a placeholder filled from the TXT_ZENDESK term, so the popup reads "Ask the
        // help centre."
        engine::Localization::SetTerm("TXT_ERROR_ACCOUNT_LOCKED_MESSAGE", "Ask {ZENDESK}.");
        engine::Localization::SetTerm("TXT_ERROR_ACCOUNT_LOCKED_ACTION", "OK");
        engine::Localization::SetTerm("TXT_ZENDESK", "the help centre");
    }
    void TearDown() override {
        // The terms are static and would otherwise carry over into the next test in the same
        // process.
        engine::Localization::Clear();
        GameFixture::TearDown();
    }
    // The landing screen offers its buttons once the outside services have started.
    void ShowLanding() {
        ui->ShowScreen(GlobalEnums::UIScreenId::Landing, false, false);
        // The predicate is polled while frames run, and the cast gives null as long as another
        // screen is current. A failed ASSERT here leaves this helper alone, not the test that
        // called it.
        ASSERT_TRUE(app.RunUntil(
            [this] {
                auto* landing = dynamic_cast<LandingScreen*>(ui->GetCurrentScreen());
                return landing && landing->signInButtonsShown;
            },
            20))
            << "the sign-in buttons never showed";
        Settle(2);
    }
    // The front end waits by running frames, 60 to the second and rounded up: 0.01 s is 0.6 frames
    // and becomes 1, so a short wait still advances the game. Being a member of the derived class,
    // it is built after the fixture's app and destroyed before it.
    engine::TerminalFrontend frontend{
        app, [this](double s) { app.RunFrames(static_cast<int>(std::ceil(s * 60))); }};
};

TEST_F(GameViewsTest, TheLandingScreenOffersTheGuestSignInAndATapStartsIt) {
    ShowLanding();
    EXPECT_EQ(frontend.Screen(),
              "== LandingScreen ==\n"
              "  Varnels\n"
              "  [1] Play as guest\n"
              "  By playing you agree to our Terms of Service and Privacy Policy.\n"
              "  [2] Terms of Service (link)\n"
              "  [3] Privacy Policy (link)\n");
    ASSERT_TRUE(fake->Requests().empty()) << "nothing is sent before a button is pressed";

    // The caption is "Play as guest", so the command finds a control whatever the letter case.
    auto result = frontend.Execute("tap play as guest");
    ASSERT_TRUE(result.ok) << result.message;
    // The request goes out while frames run, so it is looked for after this and not straight after
    // the tap.
    Settle(2);
    EXPECT_FALSE(fake->Requests().empty()) << "the guest sign-in went out";
    auto* landing = dynamic_cast<LandingScreen*>(ui->GetCurrentScreen());
    ASSERT_NE(landing, nullptr);
    EXPECT_FALSE(landing->signInButtonsShown);
    EXPECT_NE(frontend.Screen().find("Loading..."), std::string::npos);
}

TEST_F(GameViewsTest, TheErrorPopupShowsTheErrorsTextsAboveTheScreenAndItsButtonActs) {
    ShowLanding();
    ErrorPopup::ShowError(ErrorType::AccountLocked);
    Settle(2);
    // Numbering starts with the popup, whose button takes [1]. The landing buttons lose their
    // numbers while it is open.
    EXPECT_EQ(frontend.Screen(),
              "== ErrorPopup ==\n"
              "  Locked\n"
              "  Ask the help centre.\n"
              "  [1] OK\n"
              "== LandingScreen ==\n"
              "  Varnels\n"
              "  [~] Play as guest\n"
              "  By playing you agree to our Terms of Service and Privacy Policy.\n"
              "  [~] Terms of Service (link)\n"
              "  [~] Privacy Policy (link)\n");
    ASSERT_TRUE(frontend.Execute("tap OK").ok);
    Settle(2);
    EXPECT_EQ(ShownErrorPopup(), nullptr);
}

// Entering the starting world begins the session start; its popup shows over the gameplay screen,
// and the sequence ends with the player's answer.
TEST_F(GameViewsTest, TheSessionStartPopupShowsOverTheWorldsScreenAndTheSequenceEnds) {
    player->userAppStatus = UserAppStatus{};
    player->userAppStatus->onBoardingStep = "NORMAL_FLOW";
    player->freeDailyRolls = FreeDailyRollsData{};
    // A minute in the past means the free rolls are already due, which is what brings up the daily
    // reward popup.
    player->freeDailyRolls->nextAvailable = ServerTime::Current() - 60;
    player->playerData.balance.rolls = 25;
    // The world's session builds only a world the catalogue knows.
    auto world = std::make_shared<WorldData>();
    world->worldId = "world_0";
    StaticDataManager::Instance()->worldsCatalogData.worldsCatalog.push_back(world);
    player->EnterWorld("world_0");
    // The screen id is queued before the scene loads; the gameplay screen is expected once the
    // frames below have run.
    ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::Gameplay);
    app.LoadScene("world_0");
    Settle(5);
    EXPECT_EQ(frontend.Screen(),
              "== DailyRewardWatchAdPopup ==\n"
              "  Free rolls\n"
              "  Watch a video for your daily rolls.\n"
              "  [1] Watch\n"
              "  [2] No thanks\n"
              "== GameplayScreen ==\n"
              "  [~] Rolls 25\n"
              "  [-] Tokens 0\n"
              "  [-] Crowns 0/0\n"
              "  [-] Exit\n"
              "  Zozuzar Udeve\n"
              "  [~] CrownTournament\n"
              "  [-] Doubles 0/6\n"
              "  [~] Store\n"
              "  [~] Progress info\n"
              "  [-] Cash tourney (locked)\n"
              "  [-] World progress: 0 of 0..1\n"
              "  [-] Home\n");  // as the exit
    // The sequence waits at this stage for as long as the popup is open.
    EXPECT_EQ(ui->SessionStartState(), UIManager::SessionStartStage::FDR);
    // Declining is an answer too: it closes the popup and takes the sequence to Done.
    ASSERT_TRUE(frontend.Execute("tap no thanks").ok);
    Settle(5);
    EXPECT_EQ(ui->SessionStartState(), UIManager::SessionStartStage::Done);
    // Numbers follow position and count the [-] controls as well. The popup had 1 and 2, so Rolls
    // is 3, Tokens, Crowns and Exit use up 4 to 6, CrownTournament is 7, Doubles uses up 8 and
    // Store is 9.
    EXPECT_EQ(frontend.Screen(),
              "== GameplayScreen ==\n"
              "  [3] Rolls 25\n"
              "  [-] Tokens 0\n"
              "  [-] Crowns 0/0\n"
              "  [-] Exit\n"
              "  Zozuzar Udeve\n"
              "  [7] CrownTournament\n"
              "  [-] Doubles 0/6\n"
              "  [9] Store\n"
              "  [10] Progress info\n"
              "  [-] Cash tourney (locked)\n"
              "  [-] World progress: 0 of 0..1\n"
              "  [-] Home\n")
        << "the controls keep the numbers they had under the popup";
}

// The currencies are named from the English table, and an effect drawn over the screens is one view
// named by its caption, not by the parts it is made of.
TEST_F(GameViewsTest, CurrenciesAreNamedFromTheTableAndACollectEffectByItsCaption) {
    using CurrencyType = GlobalEnums::CurrencyType;
    // The plural and the singular are separate terms, so a caption is not derived from the other
    // form.
    engine::Localization::SetTerm("TXT_CURRENCY_TOKENS", "Jetons");
    engine::Localization::SetTerm("TXT_CURRENCY_TOKENS_ONE", "Jeton");
    EXPECT_EQ(HudTemplates::LookOf(CurrencyType::TOKENS).caption, "Jetons");
    EXPECT_EQ(HudTemplates::LookOf(CurrencyType::TOKENS).one, "Jeton");
    EXPECT_EQ(HudTemplates::LookOf(CurrencyType::ATM_ALARMS).caption, "Alarms") << "never the raw identifier";
    // Drops the Jetons terms together with those from SetUp, so the "Tokens collected" caption
    // below is read without either.
    engine::Localization::Clear();

    ShowLanding();
    auto* effect = engine::Instantiate(ui->collectTokensTemplate, ui->uiCanvas());
    ASSERT_NE(effect, nullptr);
    effect->SetActive(true);
    effect->GetComponent<FloatingObjectsEffect>()->tokensAmountText->SetText("10");
    const std::string screen = frontend.Screen();
    // rfind with position 0 can match at the very start and nowhere else, so this is a starts-with
    // test: the effect has to be printed before the landing screen.
    EXPECT_EQ(screen.rfind("== Tokens collected ==\n  10\n", 0), 0u) << screen;
}

}  // namespace
