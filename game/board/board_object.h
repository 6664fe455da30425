#pragma once
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/board/model_loader.h"
#include "game/worlds/world_records.h"
#include "game/worlds/world_save_records.h"

class Board;
class BoardObjectModel;
class BoardObjectBehaviourSave;
class BoardObjectBehaviourDestroyable;
class BoardObjectBehaviourUndestroyable;
class BoardObjectBehaviourDynamicAddForce;
class BoardObjectBehaviourDynamicMoving;
class BoardObjectBehaviourWaveDrop;
class BoardObjectBehaviourDynamicSineMoving;
class BoardObjectBehaviourDynamicObstacleCollideEffect;
class BoardObjectBehaviourCrown;
class BreakableRewardAnimation;

// One object on the board, made from a layout entry and its catalogue record. It attaches the
// behaviours the record asks for, loads its model asynchronously as a child, relays the model's
// contacts to its behaviours through events and passes their hits on to its board.
class BoardObject : public engine::Component {
public:
    std::string objectId;
    std::shared_ptr<const BoardObjectData> boardObjectData;
    engine::Ref<BoardObjectModel> boardObjectModel;  // none until the model has arrived

    engine::Event<engine::Collider*> OnTriggerEnterAction;
    engine::Event<engine::Collider*> OnTriggerStayAction;
    engine::Event<const engine::Collision&> OnCollisionEnterAction;
    engine::Event<BoardObjectModel*> OnModelInstantiateCompletedAction;
    engine::Event<> OnAllBehavioursCreatedAction;
    engine::Event<bool> OnDestroyableStateChangedAction;
    engine::Event<> OnCollideEffectEndAction;
    engine::Event<> OnDestroyEffectEndAction;
    engine::Event<> OnIntroEffectEndAction;

    engine::Ref<BoardObjectBehaviourSave> behaviourSave;
    engine::Ref<BoardObjectBehaviourDestroyable> behaviourDestroyable;
    engine::Ref<BoardObjectBehaviourUndestroyable> behaviourUndestroyable;
    engine::Ref<BoardObjectBehaviourDynamicAddForce> behaviourDynamicAddForce;
    engine::Ref<BoardObjectBehaviourDynamicMoving> behaviourDynamicMoving;
    engine::Ref<BoardObjectBehaviourWaveDrop> behaviourWaveDrop;
    engine::Ref<BoardObjectBehaviourDynamicSineMoving> behaviourDynamicSineMoving;
    engine::Ref<BoardObjectBehaviourDynamicObstacleCollideEffect> behaviourDynamicObstacleCollideEffect;
    engine::Ref<BoardObjectBehaviourCrown> behaviourCrown;

    engine::Ref<Board> board;  // none on the board tester
    Layout layoutData;         // the entry it was built from (its rotations are used)

    void SetData(std::string id, std::shared_ptr<const BoardObjectData> objectData, const Layout& gridData,
                 Board* owner);
    // Behaviours, then the model load; nothing without a record.
    void CreateObject();
    void CreateBehaviours();

    virtual void OnModelInstantiateCompleted(const ModelInstantiateResult& handle);
    virtual void OnTriggerEnterEvent(engine::Collider* other);
    virtual void OnTriggerStayEvent(engine::Collider* other);
    virtual void OnCollisionEnterEvent(const engine::Collision& collision);
    virtual void OnWillTeleport() {}
    virtual void OnTeleported() {}

    // Raises the state event and hides the object (destroyed, after the event) or shows it
    // (whole, before the event).
    void OnDestroyableStateChanged(bool destroyed);
    void OnCollideEffectEnd() { OnCollideEffectEndAction.Raise(); }
    void OnDestroyEffectEnd() { OnDestroyEffectEndAction.Raise(); }
    void OnIntroEffectEnd() { OnIntroEffectEndAction.Raise(); }

    // To the board's operations of the same name; nothing without a board.
    void OnDestroyDestroyableObject();
    void OnBreakableRewardAnimationCreated(BreakableRewardAnimation* animation);
    void OnHitUndestroyableObject();
    void OnHitUndestroyableObjectRewardAnim();
    void OnSuperCrownObjectHit();
    void OnSuperCrownObjectDestroyed();

    void SetObjectActive(bool active);
    bool IsObjectActive() const;
    // The record's type ("" without one).
    const std::string& objectType() const;
    // The worlds manager, the board and its world record, without which nothing is saved.
    bool HasSaveContext() const;
    // The object's saved record in "wsd.dat", or none.
    WorldBoardObjectSaveData* GetSaveData() const;
};
