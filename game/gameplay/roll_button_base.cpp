/*
 * Turns a pointer press into a dice throw. OnPress records the start and opens the press, Update
 * allows dragging after a wait, OnDragInput converts the pointer offset into a vector of length 0
 * to 1, and OnRelease throws with that vector or as a tap. EndPress then clears the shared press
 * state, which CancelPress also does without throwing. The usage type decides which manager may
 * block input and which one receives the throw.
 */
#include "game/gameplay/roll_button_base.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/vector3.h"
#include "game/competitions/tourney_minigame_manager.h"
#include "game/core/debug_logs.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/services/haptic_manager.h"

namespace {

// Null for every usage but Gameplay, so code that tests the pointer skips the dice session for the
// others.
GameplayManager* SessionOf(RollButtonBase::UsageType usage) {
    return usage == RollButtonBase::UsageType::Gameplay ? GameplayManager::Instance() : nullptr;
}

// The cash-tourney session takes throws only while it is ready for one.
TourneyMinigameManager* TourneyOf(RollButtonBase::UsageType usage) {
    return usage == RollButtonBase::UsageType::Tourney ? TourneyMinigameManager::Instance() : nullptr;
}

// A missing manager counts as not ready, so a tourney button without one takes no input.
bool TourneyReady(const TourneyMinigameManager* tourney) {
    return tourney && tourney->state() == TourneyMinigameManager::GameplayState::RollReady;
}

}  // namespace

void RollButtonBase::Start() {
    canvas = engine::Canvas::FindEnclosing(gameObject());
    if (!canvas) DebugLogs::LogError("The Joystick is not placed inside a canvas");
    dragStarted = false;
    dragAllowed = false;
    // The bar spans its parent's width and hangs from the vertical middle by its pivot, so
    // changing only its height in UpdateUI stretches it away from the centre.
    if (auto* mask = handleMask.Get()) {
        mask->SetAnchors({0, 0.5f}, {1, 0.5f});
        mask->SetPivot({0.5f, 1});
        mask->SetAnchoredPosition({0, 0});
    }
    if (auto* image = handleImage.Get())
        if (auto* holder = handleHolder.Get()) image->SetSizeDelta({holder->rect().width, holder->rect().height});
    ResetUI();
}

void RollButtonBase::ResetUI() {
    if (auto* holder = handleHolder.Get()) {
        holder->SetAnchoredPosition({0, 0});
        holder->SetLocalEulerAngles({0, 0, 0});
    }
    // Only the height is cleared; the width offset is read back and kept.
    if (auto* mask = handleMask.Get()) mask->SetSizeDelta({mask->sizeDelta().x, 0});
}

float RollButtonBase::ScaleFactor() const {
    auto* c = canvas.Get();
    return c ? c->scaleFactor() : 0.0f;
}

// The missing-manager cases differ: a Gameplay button without a session is not blocked, while a
// Tourney button without its manager is. The remaining usages are never blocked.
bool RollButtonBase::InputBlocked() const {
    if (usageType == UsageType::Tourney) return !TourneyReady(TourneyOf(usageType));
    auto* session = SessionOf(usageType);
    return session && session->state() == GameplayState::Rolling;
}

void RollButtonBase::OnPress(engine::Vector2 position) {
    if (usageType == UsageType::Gameplay) {
        auto* session = GameplayManager::Instance();
        // Returning here leaves isPointerDown false, so the refused press cannot become a drag
        // later; OnRelease may still answer it with the out-of-rolls sequence.
        if (session && (session->state() == GameplayState::Rolling || !session->CheckRollAllowed())) return;
    }
    if (usageType == UsageType::Tourney) {
        auto* tourney = TourneyOf(usageType);
        if (!TourneyReady(tourney)) return;
        tourney->HideInteractiveUI();
    } else if (auto* session = GameplayManager::Instance()) {
        session->HideInteractiveUI();
    }
    pointerStartPosition = position;
    pointerLastPosition = position;
    isPointerDown = true;
    pointerDownStartTime = engine::Time::GameTime();
    // With taps off there is nothing to tell a drag apart from, so dragging is open at once
    // instead of after dragAllowedMaxWaitTime.
    if (!tapAllowed) dragAllowed = true;
    if (OnTouchStart.HasSubscribers()) {
        DebugLogs::LogWarning("Haptic - Continuos");
        if (auto* haptics = HapticManager::Instance()) haptics->PlayContinuosHaptic(HapticTypes::LightImpact, this);
        OnTouchStart.Invoke();
    }
}

void RollButtonBase::Update() {
    if (isPointerDown && engine::Time::GameTime() - pointerDownStartTime > dragAllowedMaxWaitTime) dragAllowed = true;
}

void RollButtonBase::OnDragInput(engine::Vector2 position) {
    if (InputBlocked() || !dragAllowed) return;
    auto* bg = background.Get();
    auto* holder = handleHolder.Get();
    const float scale = ScaleFactor();
    if (!bg || !holder || scale <= 0) return;
    const engine::Vector2 size{bg->rect().width * scale, bg->rect().height * scale};
    if (size.x <= 0 || size.y <= 0) return;
    // The threshold compares the offset as a fraction of the background. With a background of 200
    // by 200 units, scale 2 and threshold 0.1, a sideways move must exceed 40 pixels.
    const engine::Vector2 d = (position - pointerLastPosition) / size;
    if (d.Magnitude() <= dragThreshold) return;
    const float unit = holder->rect().height * scale;
    if (unit <= 0) return;
    // One handle height equals full force: at height 100 and scale 2, dragging 100 pixels down
    // gives (0, -0.5).
    const engine::Vector2 v = FormatInput((position - pointerStartPosition) / unit);
    if (!dragStarted) {
        dragStarted = true;
        OnDragStart.Invoke();
    }
    handledInput = v;
    // A pull back is mirrored into a forward throw, (0, -0.5) becoming (0, 0.5), while a forward
    // drag passes unchanged. The thrown y is therefore never negative, and the handle still shows
    // the real drag.
    processedInput = slingshotMechanic && v.y < 0 ? engine::Vector2{-v.x, -v.y} : v;
    UpdateUI();
}

engine::Vector2 RollButtonBase::FormatInput(engine::Vector2 input) const {
    // The order matters: y is dropped before the length is limited. Without the slingshot (3, -4)
    // becomes (3, 0) and then (1, 0); with it, (0.6, -0.8).
    if (input.y < 0 && !slingshotMechanic) input.y = 0;
    if (input.Magnitude() > 1) input = input.Normalized();
    return input;
}

void RollButtonBase::UpdateUI() {
    auto* holder = handleHolder.Get();
    if (!holder) return;
    const float h = holder->rect().height;
    const float length = handledInput.Magnitude();
    holder->SetAnchoredPosition(handledInput * h);
    const float angle = engine::Vector3::SignedAngle({handledInput.x, 0, handledInput.y}, {0, 0, length}, {0, 1, 0});
    holder->SetLocalEulerAngles({0, 0, angle});
    if (auto* mask = handleMask.Get()) mask->SetSizeDelta({mask->sizeDelta().x, h * length});
}

void RollButtonBase::ThrowTap() {
    // The usage matches at most one of the two lookups, so a throw has one receiver, or none for
    // usages other than Gameplay and Tourney.
    if (auto* tourney = TourneyOf(usageType)) tourney->OnDiceRollTap();
    if (auto* session = SessionOf(usageType)) session->DoDiceRollTap();
}

void RollButtonBase::ThrowJoystick(engine::Vector2 input) {
    if (auto* tourney = TourneyOf(usageType)) tourney->OnDiceRollJoystick(input);
    if (auto* session = SessionOf(usageType)) session->DoDiceRollJoystick(input);
}

void RollButtonBase::OnRelease(engine::Vector2 /*position*/, bool valid) {
    if (InputBlocked()) return;
    if (pressStarted) {
        if (valid) {
            // A press held without moving is still a tap even after dragging was allowed, because
            // processedInput is zero. If taps are off, such a release throws nothing.
            const bool tap = !dragAllowed || processedInput.SqrMagnitude() < 1e-10f;
            if (!tap)
                ThrowJoystick(processedInput);
            else if (tapAllowed)
                ThrowTap();
        }
    } else if (usageType == UsageType::Gameplay) {
        if (auto* session = GameplayManager::Instance(); session && !session->CheckRollAllowed())
            session->StartOutOfRollsSequence();
    }
    OnTouchEnd.Invoke();
    OnDragEnd.Invoke();
    // Must come after the throw, since it zeroes processedInput and pressStarted.
    EndPress();
}

void RollButtonBase::CancelPress() {
    // Makes repeated cancels harmless, for instance when both the button and its input area are
    // disabled. OnTouchEnd and OnDragEnd are not raised on this path.
    if (!isPointerDown) return;
    EndPress();
}

void RollButtonBase::EndPress() {
    handledInput = {};
    processedInput = {};
    if (auto* haptics = HapticManager::Instance()) haptics->StopContinuosHaptic();
    ResetUI();
    isPointerDown = false;
    pressStarted = false;
    dragAllowed = false;
    dragStarted = false;
}
