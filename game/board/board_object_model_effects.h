#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"

// An effect hook: the actions a model asset binds to one moment (animations, particles, sounds).
// Code only plays it.
struct EffectHook : engine::Event<> {
    void Play() const { Raise(); }
};

// Extra effect hooks of a model; the base has none.
class BoardObjectModelEffects : public engine::Component {};
