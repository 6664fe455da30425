#pragma once
#include "engine/core/object.h"
#include "game/board/board_object.h"
#include "game/board/board_object_model_effects.h"

class BoardObjectBehaviourWave;

// A wave placed with the world scene (its board set there): a mover that carries breakables and
// plays its own effects when it vanishes for its jump back to the start and when it reappears.
class WaveObject : public BoardObject {
public:
    engine::Ref<BoardObjectBehaviourWave> waveBehaviour;
    engine::Ref<BoardObjectModel> staticModel;
    EffectHook OnWillTeleportEffect;
    EffectHook OnTeleportedEffect;

    void OnWillTeleport() override { OnWillTeleportEffect.Play(); }
    void OnTeleported() override { OnTeleportedEffect.Play(); }

protected:
    void Awake() override;
};
