#pragma once
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"

class Board;
class GameplayScreen;
class OnboardingScreen;
class OnboardingStep;
class RollButton;

// What the tutorial steps share: making an overlay of theirs and finding the parts of the game they
// point at.
namespace OnboardingOverlays {

// Copies the template under the UI manager's canvas, makes the step its parent and shows it. None,
// and nothing left behind, when the template, the UI manager or its canvas is missing or the copy
// holds no overlay: the step then declines the hook, so no caller waits for a screen that is not there.
OnboardingScreen* Make(const engine::ObjectTemplate& overlayTemplate, const std::shared_ptr<OnboardingStep>& parent);

// Hides a live overlay; an empty handle (its scene was left) is nothing to hide.
void Hide(const engine::Ref<OnboardingScreen>& overlay);

// The created Gameplay screen when it is a GameplayScreen, and its roll button.
GameplayScreen* CreatedGameplayScreen();
RollButton* GameplayRollButton();
// The world's board, while a world is played.
Board* WorldBoard();
// Every object of the world's board on the tutorial layer, or back on its own.
void LiftBoardObjects(bool lift);
// Aims the roll button at every object of the world's board (nothing without a button or objects).
void RestrictRollButtonToBoard();

}  // namespace OnboardingOverlays
