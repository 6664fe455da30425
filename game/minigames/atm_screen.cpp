/*
 * Keeps the swipe area in step with the throw: the manager's ready signal shows it, and roll start
 * and roll done hide it. The screen listens from OnEnable to OnDisable. The popup works apart from
 * this, opening its info panel by button and folding it away on a release.
 */
#include "game/minigames/atm_screen.h"

#include <memory>
#include <string>

#include "game/gameplay/empty_dice_controller_widget.h"
#include "game/minigames/atm_minigame_manger.h"
#include "game/player/player_manager.h"

void ATMScreen::OnEnable() {
    if (auto* manager = ATMMinigameManger::Instance()) {
        manager->OnRollReady.Add(this, &ATMScreen::OnRollReady);
        manager->OnRollDone.Add(this, &ATMScreen::OnRollDone);
        manager->OnRollStart.Add(this, &ATMScreen::OnRollStart);
        subscribedManager_ = manager;
    }
    // Both parts start hidden: the next ready signal brings the swipe area, and the counter waits
    // for a ShowCashWidget call.
    ShowDiceController(false);
    ShowCashWidget(false);
}

void ATMScreen::OnDisable() {
    // The ref holds a plain Component, so the cast is needed to reach the events.
    if (auto* manager = dynamic_cast<ATMMinigameManger*>(subscribedManager_.Get())) {
        manager->OnRollReady.Remove(this, &ATMScreen::OnRollReady);
        manager->OnRollDone.Remove(this, &ATMScreen::OnRollDone);
        manager->OnRollStart.Remove(this, &ATMScreen::OnRollStart);
    }
    subscribedManager_.Reset();
}

void ATMScreen::ShowDiceController(bool show) {
    if (auto* widget = diceController.Get()) widget->gameObject()->SetActive(show);
}

void ATMScreen::ShowCashWidget(bool show) {
    if (auto* widget = cashWidget.Get()) widget->gameObject()->SetActive(show);
}

void ATMPopup::OnEnable() {
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Viewed Pop Up", PropertyTable{{"Source", std::string("ATM Machine")}});
}

void ATMPopup::OnInfoButton() {
    if (auto* panel = infoPanel.Get()) panel->SetActive(true);
}

void ATMPopup::OnPointerReleased() {
    if (auto* panel = infoPanel.Get(); panel && panel->activeSelf()) panel->SetActive(false);
}

