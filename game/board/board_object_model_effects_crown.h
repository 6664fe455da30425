#pragma once
#include "game/board/board_object_model_effects.h"

// The super crown's model: it also plays an effect while the crown counts down to its spawn.
class BoardObjectModelEffectsCrown : public BoardObjectModelEffects {
public:
    EffectHook OnFutureSpawnEffect;
};
