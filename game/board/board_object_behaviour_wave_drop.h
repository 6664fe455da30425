#pragma once
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/board/board_object_behaviour.h"

class BoardObjectBehaviourDestroyable;
class BoardObjectBehaviourSave;
class BoardObjectBehaviourWave;
class BoardObjectModel;

// A breakable that rides a wave, unbreakable meanwhile, until the wave's collider reaches its
// place and drops it there. Only a new breakable (saved as Init) rides.
class BoardObjectBehaviourWaveDrop : public BoardObjectBehaviour {
public:
    engine::Ref<BoardObjectBehaviourWave> behaviourWave;
    engine::Ref<BoardObjectBehaviourSave> behaviourSave;
    engine::Ref<BoardObjectBehaviourDestroyable> behaviourDestroyable;
    bool dropActive = false;

    void AddToWave(BoardObjectBehaviourWave* wave);
    // Shows the drop on its wave.
    void ActivateDrop();
    // Lands it: back in its own place, shown, breakable again and saved as Active.
    void OnDropEffect();

protected:
    void SubscribeToParent(BoardObject& parent) override;
    void UnsubscribeFromParent(BoardObject& parent) override;

private:
    void OnAllBehavioursCreated();
    void OnModelInstantiateCompleted(BoardObjectModel* model);
    void OnTriggerEnter(engine::Collider* other);
    engine::GameObject* Asset2D() const;
};
