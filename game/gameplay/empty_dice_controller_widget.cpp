/*
 * Turns one press and release into a throw request for the minigame manager that usageType
 * selects. The pointer handlers inform Selectable first and then pass the screen position to Press
 * and Release. Press stores the start point, and Release measures the distance from it and chooses
 * between Swipe and Tap. pressStarted links the two, so a release without an accepted press throws
 * nothing.
 */
#include "game/gameplay/empty_dice_controller_widget.h"

#include "game/gameplay/gameplay_manager.h"
#include "game/minigames/atm_attack_minigame_manager.h"
#include "game/minigames/atm_minigame_manger.h"
#include "game/minigames/daily_reward_manager.h"

void EmptyDiceControllerWidget::OnEnable() {
    Selectable::OnEnable();
    // Being enabled again turns input back on, even after an earlier EnableInput(false).
    inputEnabled = true;
}

bool EmptyDiceControllerWidget::Ignored() const {
    if (!inputEnabled) return true;
    if (usageType != UsageType::DailyReward) return false;
    auto* daily = DailyRewardManager::Instance();
    // Without a daily-reward manager nothing blocks the input; the throw is then dropped in Swipe
    // or Tap.
    return daily && (daily->diceRollStarted() || daily->diceRollResetting());
}

void EmptyDiceControllerWidget::ActivateCanvasOverrideSorting(bool activate) {
    if (auto* c = canvasOverrideSorting.Get()) c->overrideSorting = activate;
}

void EmptyDiceControllerWidget::OnPointerDown(engine::PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    Press(eventData.position);
}

void EmptyDiceControllerWidget::OnPointerUp(engine::PointerEventData& eventData) {
    Selectable::OnPointerUp(eventData);
    Release(eventData.position);
}

void EmptyDiceControllerWidget::Press(engine::Vector2 position) {
    if (Ignored()) return;
    OnRollInput.Raise();
    pressStarted = true;
    pointerStartPosition = position;
}

void EmptyDiceControllerWidget::Release(engine::Vector2 position) {
    if (Ignored()) return;
    if (pressStarted) {
        const engine::Vector2 swipe = position - pointerStartPosition;
        // The comparison is strict: with the default threshold a move of exactly 50 pixels is
        // still a tap.
        if (swipe.Magnitude() > dragThreshold) {
            engine::Vector2 v = swipe.Normalized();
            // A slingshot is pulled away from its target, so a direction with negative y is turned
            // round. From (100, 100) to (100, 40) the swipe is 60 long, its direction (0, -1), and
            // the throw goes (0, 1).
            if (slingshotMechanic && v.y < 0) v = {-v.x, -v.y};
            Swipe(v);
        } else {
            Tap();
        }
    }
    pressStarted = false;
}

void EmptyDiceControllerWidget::Swipe(engine::Vector2 direction) {
    switch (usageType) {
        case UsageType::Gameplay:
            if (auto* session = GameplayManager::Instance()) session->DoDiceRollJoystick(direction);
            break;
        case UsageType::ATMAttack:
            if (auto* attack = ATMAttackMinigameManager::Instance()) attack->OnDiceRollJoystick(direction);
            break;
        case UsageType::DailyReward:
            if (auto* daily = DailyRewardManager::Instance()) daily->DoDiceRollJoystick(direction.x, direction.y);
            break;
        case UsageType::ATM:
            if (auto* cashout = ATMMinigameManger::Instance()) cashout->DoDiceRollJoystick(direction.x, direction.y);
            break;
    }
}

void EmptyDiceControllerWidget::Tap() {
    switch (usageType) {
        case UsageType::Gameplay:
            if (auto* session = GameplayManager::Instance()) session->DoDiceRollTap();
            break;
        case UsageType::ATMAttack:
            if (auto* attack = ATMAttackMinigameManager::Instance()) attack->OnDiceRollTap();
            break;
        case UsageType::DailyReward:
            if (auto* daily = DailyRewardManager::Instance()) daily->DoDiceRollTap();
            break;
        case UsageType::ATM:
            if (auto* cashout = ATMMinigameManger::Instance()) cashout->DoDiceRollTap();
            break;
    }
}
