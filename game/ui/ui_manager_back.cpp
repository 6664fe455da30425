// The back action of the UI manager: the device's back button (Escape on the desktop).
#include "engine/input/input.h"
#include "game/ui/generic_popup.h"
#include "game/ui/ui_manager.h"

void UIManager::Update() {
    if (IsInstance() && engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackButton();
}

UIPopup* UIManager::TopPopup() const {
    UIPopup* top = nullptr;
    for (auto& [id, ref] : popupObjs_) {
        UIPopup* popup = ref.Get();
        if (!popup || !popup->gameObject()->activeInHierarchy()) continue;
        if (!top || popup->gameObject()->GetSiblingIndex() > top->gameObject()->GetSiblingIndex()) top = popup;
    }
    return top;
}

void UIManager::OnBackButton() {
    if (UIPopup* popup = TopPopup()) {
        if (auto* generic = dynamic_cast<GenericPopup*>(popup)) {
            // Its close button runs the caller's close action first; a popup shown without one
            // waits for an answer.
            if (auto* close = generic->closeButton.Get(); close && close->gameObject()->activeInHierarchy())
                close->Click();
            return;
        }
        popup->OnCloseButton();
        return;
    }
    if (previousScreenIds_.empty()) return;
    UIScreen* screen = GetCurrentScreen();
    UIScreen* previous = GetScreen(previousScreenIds_.back());
    // Only a screen that took the place of another goes back to it; one over a visible screen (the
    // roll results over the board) is closed by its own flow.
    if (!screen || !screen->gameObject()->activeSelf() || !previous || previous->gameObject()->activeSelf()) return;
    screen->OnCloseButton();
}
