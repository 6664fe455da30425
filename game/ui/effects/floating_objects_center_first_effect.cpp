/*
 * Runs the two-stage variant of the icon flight: the icons appear at the start point at once,
 * SetObjects later arms them at the centre, and StartMovingObjects releases them. A spawn
 * animation triggers both steps by event name, or OnEffectStart calls them itself. The base
 * class's delay countdown isn't used, as this start doesn't set started.
 */
#include "game/ui/effects/floating_objects_center_first_effect.h"

#include "engine/core/game_object.h"

FloatingObjectsCenterFirstEffect::FloatingObjectsCenterFirstEffect() {
    AddAnimationEvent("SetObjects", &FloatingObjectsCenterFirstEffect::SetObjects);
}

void FloatingObjectsCenterFirstEffect::OnEffectStart(int newAmount, engine::Vector3 newCenter,
                                                     engine::Vector3 newStartPos,
                                                     engine::Vector3 newTargetPos,
                                                     std::function<void()> newOnTargetReached,
                                                     std::function<void()> newOnEffectDone,
                                                     std::shared_ptr<engine::Sprite> newIconSprite, float) {
    iconSprite = std::move(newIconSprite);
    center = newCenter;
    startPos = newStartPos;
    targetPos = newTargetPos;
    amount = amountForText = newAmount;
    // The icons must exist before SetObjectsVisible can place them, and that call reads the
    // startPos stored above.
    PrepareObjects();
    transform()->SetPosition(startPos);
    SetObjectsVisible(true);
    ReplaceActions(std::move(newOnTargetReached), std::move(newOnEffectDone));
    gameObject()->SetActive(true);
    if (spawnEvent.ListenerCount() > 0) {
        spawnEvent.Invoke();
    } else {
        // Without a spawn animation nobody would let the icons go and the run would never end.
        SetObjects();
        StartMovingObjects();
    }
}

// The flight is measured from the centre, because that is where the icons leave for the target.
float FloatingObjectsCenterFirstEffect::GetEffectDuration() const {
    return SpawnEventTime("centerfirstcollectspawn") - 0.3f + GetObjectsMovementDuration(center, targetPos);
}
