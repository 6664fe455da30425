/*
 * Checks the competition parts of the HUD through the text the terminal front end prints, in a
 * loaded world and on the main menu. Statuses, periods and remaining rolls are set on the player
 * manager before the screen is opened; the tests then raise events or tap, let some frames pass
 * and search the printed screen. Searches that end in a line break also pin the end of the line,
 * so extra text after the match fails them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/localization.h"
#include "engine/frontend/terminal_frontend.h"
#include "game/core/static_data_manager.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/ui/hud/crowns_currency_widget.h"
#include "game/ui/hud/currencies_hud.h"
#include "tests/game/competitions/competitions_fixture.h"

namespace {

using competitionstest::Crown;
using competitionstest::Royale;

// The competition buttons of the HUD as the terminal front end shows them in a world.
class HudButtonsViewsTest : public competitionstest::CompetitionsFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, as the player used below is made ready there.
        CompetitionsFixture::SetUp();
        engine::Localization::SetTerm("TXT_TIME_DAYS", "{DD} days");
        engine::Localization::SetTerm("TXT_VARNELS_CASH_LOCKED", "Play {VC_ROLLS} more rolls to unlock VarnelsCash");
        player->playerData.balance.rolls = 25;
    }
    void TearDown() override {
        // The terms are held statically, so they are cleared to keep them from later tests.
        engine::Localization::Clear();
        CompetitionsFixture::TearDown();
    }
    // The world is put in the catalog and the gameplay screen is queued before the scene loads, so
    // the load ends on that screen.
    void EnterWorld() {
        auto world = std::make_shared<WorldData>();
        world->worldId = "world_0";
        StaticDataManager::Instance()->worldsCatalogData.worldsCatalog.push_back(world);
        ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::Gameplay);
        app.LoadScene("world_0");
        Settle(5);
        // The session start offers the free daily rolls first.
        if (Screen().find("] No thanks\n") != std::string::npos) {
            // A failed assertion here leaves this helper only; the calling test goes on.
            ASSERT_TRUE(frontend.Execute("tap No thanks").ok);
        }
        Settle(5);
    }
    std::string Screen() { return frontend.Screen(); }
    // Turns the seconds the front end asks to wait into frames at 60 a second, rounded up, so even
    // a very short wait runs one frame.
    engine::TerminalFrontend frontend{app,
                                      [this](double s) { app.RunFrames(static_cast<int>(std::ceil(s * 60))); }};
};

// The gameplay screen's crowns counter reads the tier its tournament button shows; a screen whose
// counter has no button reads 0/0 whatever the server reported.
TEST_F(HudButtonsViewsTest, TheCrownsCounterReadsTheTierOfTheScreensTournamentButton) {
    SetStatuses(Crown(false, 0, 7), Royale(false, false, 0));
    // The extra minute keeps the time left above three full days while frames run. The crown
    // minimums stay at the fixture's 10 and 50, the right-hand numbers of the counter below.
    SetPeriods(kNow + 3 * 86400 + 60, kNow + 3 * 86400 + 60);
    EnterWorld();
    auto* screen = dynamic_cast<GameplayScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::Gameplay));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->crownTournamentButton);
    auto* crowns = dynamic_cast<CrownsCurrencyWidget*>(
        screen->hud->currenciesHud->GetCurrencyWidget(GlobalEnums::CurrencyType::CROWNS));
    ASSERT_NE(crowns, nullptr);
    EXPECT_EQ(crowns->crownTournamentButton.Get(), screen->crownTournamentButton.Get());
    EXPECT_NE(Screen().find("Crowns 7/10\n"), std::string::npos) << Screen();
    EXPECT_NE(Screen().find("Crown tournament Locked 3 days\n"), std::string::npos) << Screen();

    // Enrolled at the crown tier's top, and in the Royale: the HUD moves to the Royale.
    SetStatuses(Crown(true, 1, 12), Royale(true, true, 4, 60));
    // The button must change tier first, because the counter takes its tier from the button when
    // it is updated on the next line.
    player->OnDiceRollEndComplete.Raise();
    crowns->TryUpdateCurrencyUI(false);
    Settle(2);
    EXPECT_NE(Screen().find("Crown Royale 4 3 days\n"), std::string::npos) << Screen();
    EXPECT_NE(Screen().find("Crowns 60/50\n"), std::string::npos) << Screen();
}

TEST_F(HudButtonsViewsTest, TheLockedCashTourneyButtonTellsTheRollsStillToGo) {
    player->rollsRemainingToUnlockTourney = 4;
    ui->ShowScreen(GlobalEnums::UIScreenId::MainMenu, false, false);
    Settle(5);
    ASSERT_NE(Screen().find("] Cash tourney (locked)\n"), std::string::npos) << Screen();
    auto result = frontend.Execute("tap Cash tourney");
    ASSERT_TRUE(result.ok) << result.message << "\n" << Screen();
    Settle(2);
    EXPECT_NE(Screen().find("  Play 4 more rolls to unlock VarnelsCash\n"), std::string::npos) << Screen();
    // 250 frames: four seconds at 60 a second and ten to spare.
    app.RunFrames(4 * 60 + 10);
    EXPECT_EQ(Screen().find("more rolls to unlock"), std::string::npos) << "gone after 4 seconds";
}

}  // namespace
