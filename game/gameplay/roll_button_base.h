#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

// A round button that works as a joystick: a short press and release throws with a random force (a
// tap); pressing, dragging and releasing throws in the dragged direction, by default as a slingshot.
// Pointer positions are screen pixels; the button's sizes are canvas units, turned into pixels with
// the canvas's scale factor. The usage names the dice manager a throw goes to.
class RollButtonBase : public engine::Component {
public:
    enum class UsageType { Gameplay = 0, DailyReward = 1, GameplayEditor = 2, ATM = 3, Tourney = 4 };

    engine::Ref<engine::RectTransform> background;    // the joystick's area; scales the drag threshold
    engine::Ref<engine::RectTransform> handleHolder;  // follows the drag; its height scales the input
    engine::Ref<engine::RectTransform> handleMask;    // a bar from the centre to the handle
    engine::Ref<engine::RectTransform> handleImage;
    bool slingshotMechanic = true;
    float dragThreshold = 0.1f;           // fraction of the background's size
    float dragAllowedMaxWaitTime = 2.0f;  // seconds after which a held press may drag
    UsageType usageType = UsageType::Gameplay;
    engine::UIEvent<> OnTouchStart;
    engine::UIEvent<> OnTouchEnd;
    engine::UIEvent<> OnDragStart;
    engine::UIEvent<> OnDragEnd;
    // Set by the press effect bound to OnTouchStart; only then does a release throw.
    bool pressStarted = false;
    bool dragAllowed = false;
    bool tapAllowed = true;
    engine::Vector2 handledInput;    // shown by the handle
    engine::Vector2 processedInput;  // thrown with
    engine::Ref<engine::Canvas> canvas;
    bool isPointerDown = false;
    engine::Vector2 pointerStartPosition;
    engine::Vector2 pointerLastPosition;
    double pointerDownStartTime = 0;
    bool dragStarted = false;

    virtual void OnPress(engine::Vector2 position);
    virtual void OnDragInput(engine::Vector2 position);
    virtual void OnRelease(engine::Vector2 position, bool valid);

    // A press whose release will never come (the input went away under the finger): the press ends
    // without a throw.
    virtual void CancelPress();

    void ResetUI();
    engine::Vector2 FormatInput(engine::Vector2 input) const;
    void UpdateUI();

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override { CancelPress(); }

    // The dice manager of the usage is busy with a throw: input is ignored.
    bool InputBlocked() const;
    // A press that found the throw not allowed ends, on release, in the out-of-rolls offer.
    void ThrowTap();
    void ThrowJoystick(engine::Vector2 input);
    // Clears the press: input, haptic, handle and flags.
    void EndPress();
    // The canvas's scale factor; 0 without a canvas, which leaves drags unscaled and ignored.
    float ScaleFactor() const;
};
