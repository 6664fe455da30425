#pragma once
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/input/event_handlers.h"
#include "engine/math/vector2.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

// The throw input of the dice minigames: an invisible area that turns one press and release into a
// throw. A release farther than the threshold from the press is a swipe, thrown with the swipe's unit
// direction; a shorter one is a tap. The usage names the dice manager that receives the throw.
class EmptyDiceControllerWidget : public engine::Selectable, public engine::IDragHandler {
public:
    enum class UsageType { Gameplay = 0, DailyReward = 1, ATM = 2, ATMAttack = 3 };

    float dragThreshold = 50.0f;  // screen pixels
    bool slingshotMechanic = true;
    UsageType usageType = UsageType::Gameplay;
    engine::Ref<engine::Canvas> canvasOverrideSorting;
    bool restrictInputDirection = false;  // read by the minigame managers, which aim the throw
    engine::Event<> OnRollInput;
    engine::Vector2 pointerStartPosition;
    bool inputEnabled = false;
    bool pressStarted = false;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData&) override {}
    void OnPointerUp(engine::PointerEventData& eventData) override;

    void EnableInput(bool enable) { inputEnabled = enable; }
    void RestrictInputDirection(bool restrict) { restrictInputDirection = restrict; }
    void ActivateCanvasOverrideSorting(bool activate);

    // The press and release at screen positions (the pointer handlers' work).
    void Press(engine::Vector2 position);
    void Release(engine::Vector2 position);

protected:
    void OnEnable() override;

private:
    // The daily-reward game takes no throw while one runs or its die waits for its reset.
    bool Ignored() const;
    void Swipe(engine::Vector2 direction);
    void Tap();
};
