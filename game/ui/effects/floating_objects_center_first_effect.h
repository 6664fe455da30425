#pragma once
#include "game/ui/effects/floating_objects_effect.h"

// A group of icons that first stand at the start point, then gather at a centre and fly from
// there to the target. The spawn animation calls "SetObjects" and then "StartMovingObjects".
class FloatingObjectsCenterFirstEffect : public FloatingObjectsEffect {
public:
    FloatingObjectsCenterFirstEffect();

    engine::Vector3 center;

    // Starts at once: the delay has no effect.
    void OnEffectStart(int newAmount, engine::Vector3 newCenter, engine::Vector3 newStartPos,
                       engine::Vector3 newTargetPos, std::function<void()> newOnTargetReached,
                       std::function<void()> newOnEffectDone, std::shared_ptr<engine::Sprite> newIconSprite,
                       float newEffectDelay);
    float GetEffectDuration() const override;
    void SetObjects() { SetObjectsAtPosition(center, targetPos); }
};
