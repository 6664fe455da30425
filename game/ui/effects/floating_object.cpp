/*
 * Flies one icon to its target from frame to frame, in unscaled time. An owner arms it with
 * SetItem, adds its arrival actions and then sets moving; Update waits out the delay before it
 * moves and resizes the icon. Actions have to be added after SetItem, which clears the listeners
 * of the previous flight.
 */
#include "game/ui/effects/floating_object.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

void FloatingObject::SetItem(engine::Vector3 newStartPos, engine::Vector3 newTargetPos,
                             float newMoveStartDelay, const std::shared_ptr<engine::Sprite>& newIconSprite,
                             engine::Vector2 newStartSize, engine::Vector2 newTargetSize) {
    transform()->SetPosition(newStartPos);
    targetPos = newTargetPos;
    targetSize = newTargetSize;
    moveStartDelay = newMoveStartDelay;
    rt = engine::RectTransform::Of(transform());
    // A zero start size leaves anchors and size as they are. Otherwise both anchors go to one
    // point, which makes the size delta the icon's actual size.
    if (auto* r = rt.Get(); r && newStartSize != engine::Vector2::Zero()) {
        r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        r->SetSizeDelta(newStartSize);
    }
    OnTargetReached.RemoveAllListeners();
    if (auto* image = icon.Get(); image && newIconSprite) image->SetSprite(newIconSprite);
    currentTimer = 0;
}

void FloatingObject::AddOnTargetReachedAction(std::function<void()> action) {
    if (action) OnTargetReached.AddListener(std::move(action));
}

// A flight of 500 units at speed 1000 with a delay of 0.2 takes 0.7 seconds.
float FloatingObject::GetMovementDuration(engine::Vector3 start, engine::Vector3 target, float delay) const {
    return engine::Vector3::Distance(start, target) / moveSpeed + delay;
}

void FloatingObject::Update() {
    if (!moving) return;
    float dt = engine::Time::UnscaledDeltaTime();
    currentTimer += dt;
    if (currentTimer <= moveStartDelay) return;
    engine::Transform* t = transform();
    t->SetPosition(engine::Vector3::MoveTowards(t->position(), targetPos, moveSpeed * dt));
    if (auto* r = rt.Get(); r && targetSize != engine::Vector2::Zero()) {
        engine::Rect now = r->rect();
        engine::Vector2 size =
            engine::Vector2::MoveTowards({now.width, now.height}, targetSize, scaleSpeed * dt);
        r->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
        r->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
    }
    // MoveTowards doesn't overshoot, so the distance does reach zero. Hiding comes before the
    // actions, so an action that shows the icon again isn't undone.
    if (engine::Vector3::Distance(t->position(), targetPos) < 0.001f) {
        gameObject()->SetActive(false);
        OnTargetReached.Invoke();
    }
}
