/*
 * Drives what the player sees around each throw of the attack: the swipe control and the throws
 * counter appear when the manager reports that a roll is ready and are hidden when the roll
 * starts. Enabling subscribes to both manager events, and disabling removes the handlers from the
 * object remembered at that time. The close button hands over to the manager, which changes the
 * scene.
 */
#include "game/minigames/atm_attack_screen.h"

#include <string>

#include "game/gameplay/empty_dice_controller_widget.h"
#include "game/minigames/atm_attack_minigame_manager.h"
#include "game/player/player_manager.h"

void ATMAttackScreen::OnEnable() {
    leaving_ = false;
    if (auto* manager = ATMAttackMinigameManager::Instance()) {
        manager->OnRollReady.Add(this, &ATMAttackScreen::OnRollReady);
        manager->OnRollStart.Add(this, &ATMAttackScreen::OnRollStart);
        // Remembered so that OnDisable removes the handlers from the very object they were added
        // to, whatever Instance() returns by then.
        subscribedManager_ = manager;
    }
    InitUI();
}

void ATMAttackScreen::OnDisable() {
    if (auto* manager = dynamic_cast<ATMAttackMinigameManager*>(subscribedManager_.Get())) {
        manager->OnRollReady.Remove(this, &ATMAttackScreen::OnRollReady);
        manager->OnRollStart.Remove(this, &ATMAttackScreen::OnRollStart);
    }
    subscribedManager_.Reset();
}

// Only the dice control is hidden here; the counter's holder keeps its scene state until the first
// roll event.
void ATMAttackScreen::InitUI() { ShowDiceController(false); }

void ATMAttackScreen::ShowDiceController(bool show) {
    if (auto* widget = diceController.Get()) widget->gameObject()->SetActive(show);
}

void ATMAttackScreen::OnRollReady() {
    ShowDiceController(true);
    auto* player = PlayerManager::Instance();
    auto* counter = rollsCounter.Get();
    // Without session data or a state the counter keeps its former text, but its holder is still
    // shown below.
    if (player && counter && player->atmAttackMinigameSessionUpdateData &&
        player->atmAttackMinigameSessionUpdateData->state)
        counter->SetText(std::to_string(player->atmAttackMinigameSessionUpdateData->state->diceThrowsLeft));
    if (auto* holder = rollsCounterHolder.Get()) holder->SetActive(true);
}

void ATMAttackScreen::OnRollStart() {
    ShowDiceController(false);
    if (auto* holder = rollsCounterHolder.Get()) holder->SetActive(false);
}

void ATMAttackScreen::OnCloseButton() {
    // The scene changes at the end of the frame: a second tap before it must not leave twice.
    if (leaving_) return;
    auto* manager = ATMAttackMinigameManager::Instance();
    if (!manager) return;
    // Set only once a manager is found, so that a tap made without one can be repeated.
    leaving_ = true;
    manager->GoBackToWorldScene();
}

void ATMAttackScreen::ActivateRollsCounterCanvasOverrideSorting(bool activate) {
    if (auto* canvas = rollsCounterCanvasOverrideSorting.Get()) canvas->overrideSorting = activate;
}
