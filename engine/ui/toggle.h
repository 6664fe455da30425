#pragma once
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// An on/off switch: a left click flips it; its graphic (the check mark) is drawn only while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Changes the state and notifies onValueChanged (only when the state changes).
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    void OnPointerClick(PointerEventData& eventData) override {
        if (eventData.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
        SetIsOn(!isOn_);
    }

protected:
    void OnEnable() override { ShowState(); }

private:
    void Set(bool value, bool notify) {
        if (value == isOn_) return;
        isOn_ = value;
        ShowState();
        if (notify) onValueChanged.Invoke(isOn_);
    }
    void ShowState() {
        if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
    }

    bool isOn_ = false;
};

}  // namespace engine
