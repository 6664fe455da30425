#pragma once
#include "engine/input/event_handlers.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_event.h"

// Announces the begin and end of every drag that reaches its object (put it beside a scroll view,
// whose own handlers keep running), for components elsewhere that follow the drags.
class ScrollDragEvents : public engine::UIBehaviour, public engine::IBeginDragHandler, public engine::IEndDragHandler {
public:
    engine::UIEvent<> onBeginDrag;
    engine::UIEvent<> onEndDrag;

    void OnBeginDrag(engine::PointerEventData& eventData) override {
        if (eventData.button == engine::PointerButton::Left) onBeginDrag.Invoke();
    }
    void OnEndDrag(engine::PointerEventData& eventData) override {
        if (eventData.button == engine::PointerButton::Left) onEndDrag.Invoke();
    }
};
