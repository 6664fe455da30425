#pragma once
#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"

// One dice icon of a jackpot widget: item i stands for the double i + 1. Its looks are the events
// its asset binds.
class JackpotDiceItem : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> completeParticleEffect;
    engine::UIEvent<> completedEvent;     // the double as rolled
    engine::UIEvent<> nonCompletedEvent;  // the double as missing
    engine::UIEvent<> onCompleteEvent;    // the double was just rolled

    void SetCompleted(bool completed) { (completed ? completedEvent : nonCompletedEvent).Invoke(); }
    void PlayCompleteParticleEffect();
    void OnComplete() { onCompleteEvent.Invoke(); }
};
