/*
 * Stateless helpers the tutorial steps use to build an overlay and to find the parts of the game
 * it points at. Every lookup starts from the manager singletons on each call, so a null result
 * means that part does not exist at that moment and callers must check for it. The two board
 * helpers build on these lookups to change what is drawn on the tutorial layer and where the roll
 * button may aim.
 */
#include "game/onboarding/onboarding_overlays.h"

#include <vector>

#include "engine/core/app.h"
#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/onboarding/onboarding_screen.h"
#include "game/ui/ui_manager.h"

namespace OnboardingOverlays {

OnboardingScreen* Make(const engine::ObjectTemplate& overlayTemplate, const std::shared_ptr<OnboardingStep>& parent) {
    auto* ui = UIManager::Instance();
    engine::GameObject* canvas = ui ? ui->uiCanvas() : nullptr;
    if (!overlayTemplate || !canvas) return nullptr;
    engine::GameObject* copy = engine::Instantiate(overlayTemplate, canvas);
    if (!copy) return nullptr;
    auto* overlay = copy->GetComponent<OnboardingScreen>();
    if (!overlay) {
        // The copy already sits under the canvas, so it is removed at once instead of staying
        // there without an owner.
        engine::DestroyImmediate(copy);
        return nullptr;
    }
    // The parent is set before activation, so the overlay already knows its step when it is shown.
    overlay->parentOnboardingStep = parent;
    copy->SetActive(true);
    return overlay;
}

void Hide(const engine::Ref<OnboardingScreen>& overlay) {
    if (auto* screen = overlay.Get()) screen->gameObject()->SetActive(false);
}

GameplayScreen* CreatedGameplayScreen() {
    auto* ui = UIManager::Instance();
    return ui ? dynamic_cast<GameplayScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::Gameplay)) : nullptr;
}

RollButton* GameplayRollButton() {
    auto* screen = CreatedGameplayScreen();
    return screen ? screen->rollButton.Get() : nullptr;
}

Board* WorldBoard() {
    auto* gameplay = GameplayManager::Instance();
    return gameplay ? gameplay->board.Get() : nullptr;
}

void LiftBoardObjects(bool lift) {
    auto* onboarding = OnboardingManager::Instance();
    Board* board = WorldBoard();
    if (!onboarding || !board) return;
    for (const auto& ref : board->BoardObjects())
        if (auto* object = ref.Get()) onboarding->EnableOnboardingRendering(object->gameObject(), lift);
}

void RestrictRollButtonToBoard() {
    RollButton* button = GameplayRollButton();
    Board* board = WorldBoard();
    if (!button || !board || board->BoardObjects().empty()) return;
    std::vector<engine::Ref<engine::GameObject>> targets;
    for (const auto& ref : board->BoardObjects())
        if (auto* object = ref.Get()) targets.emplace_back(object->gameObject());
    // Handles without an object are skipped above, so the list can be empty even when the board
    // has entries; the button is then left as it was.
    if (!targets.empty()) button->RestrictInputDirection(targets);
}

}  // namespace OnboardingOverlays
