/*
 * Raises a part of the game above the tutorial's dim while an overlay shows and puts it back on
 * the tap. Where an overlay needs a screen, HUD or popup page, Awake finds it once; OnEnable then
 * raises the part and OnTap lowers it. UI parts move by canvas sorting order, while the crowns on
 * the board go through OnboardingManager's extra camera and layer. A target missing in Awake is
 * not looked for again, so the overlay then shows without its highlight.
 */
#include "game/onboarding/crown_tournament_onboarding_screens.h"

#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/competitions/tournament_leaderboard_popups.h"
#include "game/competitions/tournament_popup.h"
#include "game/ui/ui_popup.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/gameplay/gameplay_roll_win_screen.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/gameplay/roll_button.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/ui/hud/currencies_hud.h"
#include "game/ui/ui_manager.h"

using CurrencyType = GlobalEnums::CurrencyType;
using UIScreenId = GlobalEnums::UIScreenId;

namespace {
constexpr int kLiftOrder = 1;
constexpr int kFirstRow = 0;
}  // namespace

// Switches the camera before looking for the board, so turning off still works when the session or
// board is gone. Each call covers the crowns on the board at that moment.
void HighlightSuperCrowns(bool on) {
    auto* onboarding = OnboardingManager::Instance();
    if (!onboarding) return;
    onboarding->EnableOnboardingCamera(on);
    auto* session = GameplayManager::Instance();
    auto* board = session ? session->board.Get() : nullptr;
    if (!board) return;
    for (auto* crown : board->GetBoardObjects("CROWN"))
        if (crown) onboarding->EnableOnboardingRendering(crown->gameObject(), on);
}

// ------------------------------------------------------------------ the crowns tile

void TournamentRollDoubleOnboardingStepScreen1::Awake() {
    if (auto* ui = UIManager::Instance())
        winScreen = dynamic_cast<GameplayRollWinScreen*>(ui->GetScreen(UIScreenId::GameplayRollWin));
}

void TournamentRollDoubleOnboardingStepScreen1::OnEnable() {
    OnboardingScreen::OnEnable();
    if (auto* win = winScreen.Get()) win->ActivateCurrencyCanvasOverrideSorting(CurrencyType::CROWNS, true, kLiftOrder);
}

void TournamentRollDoubleOnboardingStepScreen1::OnTap() {
    OnboardingScreen::OnTap();
    // The base hears every tap, but the tile stays raised until taps are allowed.
    if (!allowTap) return;
    if (auto* win = winScreen.Get()) win->ActivateCurrencyCanvasOverrideSorting(CurrencyType::CROWNS, false, kLiftOrder);
}

// ------------------------------------------------------------------ the crowns counter

void TournamentRollDoubleOnboardingStepScreen2::Awake() {
    auto* ui = UIManager::Instance();
    auto* gameplay = ui ? ui->GetScreen(UIScreenId::Gameplay) : nullptr;
    // Any link of this chain may be missing; currenciesHud then stays empty, and OnEnable and
    // OnTap skip the counter.
    if (auto* hud = gameplay ? gameplay->hud.Get() : nullptr) currenciesHud = hud->currenciesHud.Get();
}

void TournamentRollDoubleOnboardingStepScreen2::OnEnable() {
    OnboardingScreen::OnEnable();
    if (auto* bar = currenciesHud.Get()) bar->ActivateObjCanvasOverrideSorting(CurrencyType::CROWNS, true, kLiftOrder);
}

void TournamentRollDoubleOnboardingStepScreen2::OnTap() {
    OnboardingScreen::OnTap();
    if (!allowTap) return;
    if (auto* bar = currenciesHud.Get()) {
        // The counter holds its collect effect open during these steps; this tap closes it.
        bar->EndCollectEffect(CurrencyType::CROWNS);
        bar->ActivateObjCanvasOverrideSorting(CurrencyType::CROWNS, false, kLiftOrder);
    }
}

// ------------------------------------------------------------------ the super crown's throw

void TournamentCrownHitOnboardingStepScreen1::OnEnable() {
    RollButtonOnboardingScreen::OnEnable();
    HighlightObjects(true);
}

void TournamentCrownHitOnboardingStepScreen1::OnTap() {
    // Once allowed, a tap on the overlay answers like a press on the button.
    if (allowTap) OnRollInput();
}

// An allowed tap on the overlay and a press on the button both end here, so the crowns are lowered
// either way. That clears crownsLit_, and a later DropLifts leaves them alone.
void TournamentCrownHitOnboardingStepScreen1::OnRollInput() {
    RollButtonOnboardingScreen::OnRollInput();
    HighlightObjects(false);
}

void TournamentCrownHitOnboardingStepScreen1::HighlightObjects(bool on) {
    // Remembers whether the crowns still have to be put back; DropLifts reads it.
    crownsLit_ = on;
    HighlightSuperCrowns(on);
}

void TournamentCrownHitOnboardingStepScreen1::DropLifts() {
    RollButtonOnboardingScreen::DropLifts();
    // Hidden before its tap (a scene change, a forced hide): the crowns go back under the dim too.
    if (crownsLit_) HighlightObjects(false);
}

// ------------------------------------------------------------------ the super crown comes back

void TournamentCrownFutureSpawnOnboardingStepScreen1::OnEnable() {
    OnboardingScreen::OnEnable();
    HighlightSuperCrowns(true);
}

void TournamentCrownFutureSpawnOnboardingStepScreen1::OnTap() {
    OnboardingScreen::OnTap();
    // A tap that comes too early leaves the crowns lit and the onboarding camera on.
    if (allowTap) HighlightSuperCrowns(false);
}

// ------------------------------------------------------------------ the crown leaderboard

void CrownLeaderboardOnboardingScreen::Awake() {
    auto* ui = UIManager::Instance();
    auto* container =
        ui ? dynamic_cast<TournamentPopup*>(ui->GetPopup(GlobalEnums::UIPopupId::TournamentLeaderboardPopup)) : nullptr;
    auto* page = container ? container->crownTournament.Get() : nullptr;
    // Stays empty when the popup or its crown page cannot be found, so the popup has to exist
    // before the overlay is created.
    leaderboardPopup = dynamic_cast<CrownTournamentLeaderboardPopup*>(page);
}

void TournamentCrownDestroyOnboardingStepScreen3::OnEnable() {
    OnboardingScreen::OnEnable();
    // Nothing is waited for: the bubble, the permission to tap and the row's lift all come within
    // the enable.
    OnLeaderboardSuccess();
}

void TournamentCrownDestroyOnboardingStepScreen3::OnLeaderboardSuccess() {
    ShowBubble();
    AllowTap(true);
    HighlightObjects(true);
}

void TournamentCrownDestroyOnboardingStepScreen3::HighlightObjects(bool on) {
    if (auto* page = leaderboardPopup.Get()) page->ActivateEntryObjCanvasOverrideSorting(on, kFirstRow, kLiftOrder);
}

void TournamentCrownDestroyOnboardingStepScreen3::OnTap() {
    OnboardingScreen::OnTap();
    // No check of allowTap, since OnEnable has already allowed taps.
    HighlightObjects(false);
}

void TournamentCrownDestroyOnboardingStepScreen4::OnEnable() {
    OnboardingScreen::OnEnable();
    HighlightObjects(true);
}

// Moves the jackpot and the prize of row 0 as a pair, so the same call with false undoes both.
void TournamentCrownDestroyOnboardingStepScreen4::HighlightObjects(bool on) {
    auto* page = leaderboardPopup.Get();
    if (!page) return;
    page->ActivateJackpotCanvasOverrideSorting(on, kLiftOrder);
    page->ActivateEntryPrizeCanvasOverrideSorting(on, kFirstRow, kLiftOrder);
}

void TournamentCrownDestroyOnboardingStepScreen4::OnTap() {
    HighlightObjects(false);
    OnboardingScreen::OnTap();
}
