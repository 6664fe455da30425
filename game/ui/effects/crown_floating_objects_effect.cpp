/*
 * Plays a crown effect in two phases: an animation at the start position, then a flight to a
 * target. Init stores the positions, sizes and callbacks and arms the crown without moving it;
 * Spawn makes it visible, and StartMove arms it again from the final start and hands it over from
 * the animator to the flight. Reaching the target runs the caller's callbacks, after which the
 * effect deactivates its own object for reuse.
 */
#include "game/ui/effects/crown_floating_objects_effect.h"

#include <string>

#include "engine/core/game_object.h"

void CrownFloatingObjectsEffect::Awake() {
    animator = GetComponent<engine::Animator>();
    if (auto* a = animator.Get()) a->keepAnimatorStateOnDisable = false;
    if (auto* crown = floatingObject.Get()) crown->gameObject()->SetActive(false);
}

// The crown is dereferenced unchecked, so callers must have tested floatingObject. Without a
// target the crown's destination is its own start.
void CrownFloatingObjectsEffect::ArmCrown(engine::Vector3 start) {
    FloatingObject* crown = floatingObject.Get();
    engine::Transform* target = targetTrans.Get();
    crown->SetItem(start, target ? target->position() : start, 0, nullptr, startSize, targetSize);
    crown->AddOnTargetReachedAction([this] { OnTargetReachedAction.Invoke(); });
    crown->AddOnTargetReachedAction([this] { OnEffectDone(); });
}

void CrownFloatingObjectsEffect::Init(engine::Vector3 newStartPos, engine::Transform* newTargetTrans,
                                      std::function<void()> newOnTargetReached,
                                      std::function<void()> newOnEffectDone, engine::Vector2 newStartSize,
                                      engine::Vector2 newTargetSize, int amount) {
    // Init clears the offset, so SetOffsetFromObject has to be called after it to have an effect.
    offset = engine::Vector3::Zero();
    startPos = newStartPos;
    targetTrans = newTargetTrans;
    startSize = newStartSize;
    targetSize = newTargetSize;
    crownsAmount = amount;
    transform()->SetPosition(startPos);
    // Listeners of an earlier run are dropped, so a reused effect does not call its previous
    // owner.
    OnEffectDoneAction.RemoveAllListeners();
    if (newOnEffectDone) OnEffectDoneAction.AddListener(std::move(newOnEffectDone));
    OnTargetReachedAction.RemoveAllListeners();
    if (newOnTargetReached) OnTargetReachedAction.AddListener(std::move(newOnTargetReached));
    if (auto* crown = floatingObject.Get()) {
        ArmCrown(startPos);
        crown->moving = false;
    }
    // StartMove switched the animator off, so a reused effect needs it on again.
    if (auto* a = animator.Get()) a->SetEnabled(true);
    if (auto* label = amountText.Get()) {
        // An amount of zero or less hides the label.
        label->gameObject()->SetActive(crownsAmount > 0);
        label->SetText(std::to_string(crownsAmount));
    }
    gameObject()->SetActive(true);
}

void CrownFloatingObjectsEffect::Spawn(int spawnType) {
    if (auto* crown = floatingObject.Get()) crown->gameObject()->SetActive(true);
    // A type outside the list still shows the crown but fires no event.
    if (spawnType >= 0 && spawnType < static_cast<int>(spawnEvents.size()))
        spawnEvents[static_cast<size_t>(spawnType)].Invoke();
}

void CrownFloatingObjectsEffect::StartMove() {
    FloatingObject* crown = floatingObject.Get();
    if (crown && targetTrans) {
        // The offset is this object's position minus the other object's. With startPos at x 10 and
        // the other at x 7 it is 3, so the flight starts at 7, on that object.
        ArmCrown(startPos - offset);
        crown->gameObject()->SetActive(true);
        crown->moving = true;
    }
    // From here on the flight moves the crown, not the animation.
    if (auto* a = animator.Get()) a->SetEnabled(false);
}

float CrownFloatingObjectsEffect::GetEffectDuration() const {
    FloatingObject* crown = floatingObject.Get();
    engine::Transform* target = targetTrans.Get();
    if (!crown || !target) return 0;
    // The duration is measured from where the crown is now, so the result depends on when this is
    // called.
    return crown->GetMovementDuration(crown->transform()->position(), target->position(), 0);
}

void CrownFloatingObjectsEffect::SetOffsetFromObject(const engine::Transform* obj) {
    if (obj) offset = transform()->position() - obj->position();
}

void CrownFloatingObjectsEffect::OnEffectDone() {
    OnEffectDoneAction.Invoke();
    gameObject()->SetActive(false);
}
