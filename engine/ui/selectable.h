#pragma once
#include "engine/core/object.h"
#include "engine/input/event_handlers.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

// Base of the widgets a player operates: pressable, selectable, and disabled either by its own
// interactable flag or by a canvas group above it.
class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable = true;
    // The graphic that shows the widget's state (and takes its pointer events, usually).
    Ref<Graphic> targetGraphic;

    // Interactable by its own flag and every canvas group that applies.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    bool IsSelected() const { return selected_; }
    // Makes it the event system's selected object.
    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    bool pressed_ = false;
    bool selected_ = false;
};

}  // namespace engine
