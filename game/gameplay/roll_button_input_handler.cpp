/*
 * Forwards pointer events from two touch areas to the roll button. The base Selectable handler
 * runs first, then the button is called if its reference is still live. The throw area passes
 * positions on unchanged, while the multiplier area remembers where the press began and reduces
 * the gesture to a single up or down step on release.
 */
#include "game/gameplay/roll_button_input_handler.h"

#include "game/gameplay/roll_button.h"
#include "game/gameplay/roll_button_base.h"

void RollButtonInputHandler::OnPointerDown(engine::PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (auto* button = rollButton.Get()) button->OnPress(eventData.position);
}

void RollButtonInputHandler::OnDrag(engine::PointerEventData& eventData) {
    if (auto* button = rollButton.Get()) button->OnDragInput(eventData.position);
}

void RollButtonInputHandler::OnPointerUp(engine::PointerEventData& eventData) {
    Selectable::OnPointerUp(eventData);
    if (auto* button = rollButton.Get()) button->OnRelease(eventData.position, true);
}

void RollButtonInputHandler::OnDisable() {
    Selectable::OnDisable();
    // A disabled area may not receive the pointer-up, and without this the button would stay
    // pressed with its haptic running.
    if (auto* button = rollButton.Get()) button->CancelPress();
}

void RollButtonMultiplierInputHandler::OnPointerDown(engine::PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    pointerStartPosition = eventData.position;
    if (auto* button = rollButton.Get()) button->OnMultiplierButtonPointerDown();
}

void RollButtonMultiplierInputHandler::OnPointerUp(engine::PointerEventData& eventData) {
    Selectable::OnPointerUp(eventData);
    // Only the vertical order counts, with no minimum distance: from y 300, a release at 301
    // already steps down, and one at 300 steps up.
    if (auto* button = rollButton.Get()) button->OnMultiplierButton(eventData.position.y <= pointerStartPosition.y);
}
