/*
 * Tracks whether a widget is pressed and selected. Presses come from the pointer handlers, while
 * selected_ is written only by OnSelect and OnDeselect; Select just asks the event system.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/input/event_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    pressed_ = false;
    // The event system is checked as well, so that another object's selection isn't cleared.
    if (selected_)
        if (auto* events = EventSystem::Current();
            events && events->currentSelectedGameObject() == gameObject())
            events->SetSelectedGameObject(nullptr);
}

void Selectable::Select() {
    if (auto* events = EventSystem::Current()) events->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractable()) return;
    pressed_ = true;
    Select();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    // Interactability isn't tested here, so a widget that was disabled while held still gets
    // released.
    if (eventData.button != PointerButton::Left) return;
    pressed_ = false;
}

void Selectable::OnSelect(BaseEventData&) {
    selected_ = true;
}
void Selectable::OnDeselect(BaseEventData&) {
    selected_ = false;
}

}  // namespace engine
