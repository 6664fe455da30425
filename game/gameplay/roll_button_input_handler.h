#pragma once
#include "engine/core/object.h"
#include "engine/input/event_handlers.h"
#include "engine/math/vector2.h"
#include "engine/ui/selectable.h"

class RollButton;
class RollButtonBase;

// The throw area of a roll button: passes press, drag and release on to the button, the release
// as valid. When the area goes away under a held press, the press ends without a throw.
class RollButtonInputHandler : public engine::Selectable, public engine::IDragHandler {
public:
    engine::Ref<RollButtonBase> rollButton;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

protected:
    void OnDisable() override;
};

// The multiplier area of the roll button: a swipe down (or a release in place) steps the multiplier
// up, a swipe up steps it down.
class RollButtonMultiplierInputHandler : public engine::Selectable {
public:
    engine::Ref<RollButton> rollButton;
    engine::Vector2 pointerStartPosition;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
};
