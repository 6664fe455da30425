#pragma once
#include <functional>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A clickable widget: a left click (or Click()) runs the listeners of onClick in the order they
// were added, when the button is active, enabled and interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void AddListener(std::function<void()> listener) { onClick.AddListener(std::move(listener)); }
    void RemoveAllListeners() { onClick.RemoveAllListeners(); }
    size_t ListenerCount() const { return onClick.ListenerCount(); }
    // Presses the button from code; false (and nothing runs) when it cannot be pressed.
    bool Click() {
        if (!IsActive() || !IsInteractable()) return false;
        onClick.Invoke();
        return true;
    }
    void OnPointerClick(PointerEventData& eventData) override {
        if (eventData.button != PointerButton::Left) return;
        Click();
    }
};

}  // namespace engine
