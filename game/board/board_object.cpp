/*
 * Assembles one board object from its catalogue record and layout entry, and serves as the meeting
 * point of its behaviours, model and board. SetData comes first; CreateObject then adds the
 * behaviours at once and asks for the model, which arrives later through a callback. Physics
 * contacts and state changes go out as events on the object, while gameplay news is relayed to the
 * board, or dropped once the board is gone. Save data is not kept here but looked up by world and
 * object id on each request.
 */
#include "game/board/board_object.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/board/board.h"
#include "game/board/board_object_behaviour_crown.h"
#include "game/board/board_object_behaviour_destroyable.h"
#include "game/board/board_object_behaviour_dynamic_add_force.h"
#include "game/board/board_object_behaviour_dynamic_moving.h"
#include "game/board/board_object_behaviour_dynamic_obstacle_collide_effect.h"
#include "game/board/board_object_behaviour_dynamic_sine_moving.h"
#include "game/board/board_object_behaviour_save.h"
#include "game/board/board_object_behaviour_undestroyable.h"
#include "game/board/board_object_behaviour_wave_drop.h"
#include "game/board/board_object_model.h"
#include "game/core/utils.h"
#include "game/worlds/worlds_manager.h"

namespace {

// The behaviour of that class on the object's node, or a new one.
template <class T>
T* GetOrAdd(engine::GameObject& node) {
    // A behaviour already on the node is reused, so setting up the same node again does not leave
    // two of a kind.
    if (T* found = node.GetComponent<T>()) return found;
    return node.AddComponent<T>();
}

}  // namespace

// Only stores what it is given. The layout entry is kept because its rotation is needed later,
// when the model arrives.
void BoardObject::SetData(std::string id, std::shared_ptr<const BoardObjectData> objectData,
                          const Layout& gridData, Board* owner) {
    objectId = std::move(id);
    boardObjectData = std::move(objectData);
    layoutData = gridData;
    board = owner;
}

void BoardObject::CreateObject() {
    if (!boardObjectData) return;
    // Behaviours come before the model request, so any that listen for the model are in place even
    // if the loader answers at once.
    CreateBehaviours();
    // A record without a model address still gets its behaviours, but
    // OnModelInstantiateCompletedAction is then not raised.
    if (boardObjectData->modelAddress.empty()) return;
    if (auto* loader = ModelLoader::Current()) {
        // The callback holds a handle, not this: the object may be destroyed while its model
        // loads, and the result is then ignored.
        engine::Ref<BoardObject> self(this);
        loader->InstantiateAsync(boardObjectData->modelAddress, gameObject(),
                                 [self](const ModelInstantiateResult& r) {
                                     if (BoardObject* object = self.Get())
                                         object->OnModelInstantiateCompleted(r);
                                 });
    }
}

// The flags in the record decide which behaviours the node gets. Add-force, moving and sine-moving
// also need their data block; with the flag set but no block, the behaviour is left out and its
// pointer is not assigned here.
void BoardObject::CreateBehaviours() {
    if (!boardObjectData || !boardObjectData->behaviours) return;
    const BoardObjectBehavioursData& flags = *boardObjectData->behaviours;
    engine::GameObject& node = *gameObject();
    if (flags.hasBehaviourSave) {
        behaviourSave = GetOrAdd<BoardObjectBehaviourSave>(node);
        behaviourSave->SetParentObject(this);
    }
    if (flags.hasBehaviourDestroyableData) {
        behaviourDestroyable = GetOrAdd<BoardObjectBehaviourDestroyable>(node);
        behaviourDestroyable->SetParentObject(this);
    }
    if (flags.hasBehaviourUndestroyableData) {
        behaviourUndestroyable = GetOrAdd<BoardObjectBehaviourUndestroyable>(node);
        behaviourUndestroyable->SetParentObject(this);
    }
    if (flags.hasBehaviourDynamicAddForce && flags.behaviourDynamicAddForceData) {
        behaviourDynamicAddForce = GetOrAdd<BoardObjectBehaviourDynamicAddForce>(node);
        behaviourDynamicAddForce->SetParentObject(this);
        behaviourDynamicAddForce->behaviourData = *flags.behaviourDynamicAddForceData;
    }
    if (flags.hasBehaviourDynamicMoving && flags.behaviourDynamicMovingData) {
        behaviourDynamicMoving = GetOrAdd<BoardObjectBehaviourDynamicMoving>(node);
        behaviourDynamicMoving->SetParentObject(this);
        behaviourDynamicMoving->SetData(*flags.behaviourDynamicMovingData);
    }
    if (flags.hasBehaviourWaveDrop) {
        behaviourWaveDrop = GetOrAdd<BoardObjectBehaviourWaveDrop>(node);
        behaviourWaveDrop->SetParentObject(this);
        // Written explicitly because a reused component may still have its drop switched on.
        behaviourWaveDrop->dropActive = false;
    }
    if (flags.hasBehaviourDynamicSineMoving && flags.behaviourDynamicSineMovingData) {
        behaviourDynamicSineMoving = GetOrAdd<BoardObjectBehaviourDynamicSineMoving>(node);
        behaviourDynamicSineMoving->SetParentObject(this);
        behaviourDynamicSineMoving->SetData(*flags.behaviourDynamicSineMovingData);
    }
    if (flags.hasBehaviourDynamicObstacleCollideEffect) {
        behaviourDynamicObstacleCollideEffect =
            GetOrAdd<BoardObjectBehaviourDynamicObstacleCollideEffect>(node);
        behaviourDynamicObstacleCollideEffect->SetParentObject(this);
    }
    if (flags.hasBehaviourCrown) {
        behaviourCrown = GetOrAdd<BoardObjectBehaviourCrown>(node);
        behaviourCrown->SetParentObject(this);
    }
    // Raised after the last behaviour, so a handler sees the full set. A record without behaviours
    // returns earlier and raises nothing.
    OnAllBehavioursCreatedAction.Raise();
}

// A failed load, a missing instance or a missing record ends here without an event, and
// boardObjectModel keeps its former value.
void BoardObject::OnModelInstantiateCompleted(const ModelInstantiateResult& handle) {
    engine::GameObject* instance = handle.result.Get();
    if (!instance || !boardObjectData || !handle.Succeeded()) return;
    // The loaded nodes bring their own layers, so the whole tree is moved to the object's layer.
    Utils::ChangeLayerRecursive(instance, gameObject()->layer);
    BoardObjectModel* model = instance->GetComponent<BoardObjectModel>();
    if (model) {
        model->parentObject = this;
        // Rotation comes from the layout entry and scale from the catalogue record: a scale of 2
        // gives (2, 2, 2). Both go on the model's transform, leaving the object's own node, which
        // the board positioned, untouched.
        model->transform()->SetLocalRotation(
            engine::Quaternion::Euler({layoutData.rotationX, layoutData.rotationY, layoutData.rotationZ}));
        model->transform()->SetLocalScale(engine::Vector3::One() * boardObjectData->scale);
    }
    boardObjectModel = model;
    // Also raised with null when the loaded instance carries no BoardObjectModel, so handlers must
    // test the argument.
    OnModelInstantiateCompletedAction.Raise(model);
    // A handler may have taken the object or its model away.
    if (!boardObjectModel || !behaviourSave || !HasSaveContext()) return;
    // The record can be missing even with a save context. The intro plays only while its state is
    // Init; an object in another state, or without a record, appears without it.
    const WorldBoardObjectSaveData* record = GetSaveData();
    if (record && record->saveState == WorldBoardObjectSaveData::ObjectSaveState::Init)
        boardObjectModel->OnIntroEffect.Play();
}

// This and the two methods below pass the physics event on unchanged; the object itself does not
// react, its subscribers do.
void BoardObject::OnTriggerEnterEvent(engine::Collider* other) {
    OnTriggerEnterAction.Raise(other);
}

void BoardObject::OnTriggerStayEvent(engine::Collider* other) {
    OnTriggerStayAction.Raise(other);
}

void BoardObject::OnCollisionEnterEvent(const engine::Collision& collision) {
    OnCollisionEnterAction.Raise(collision);
}

void BoardObject::OnDestroyableStateChanged(bool destroyed) {
    // The behaviours that keep the state must hear it: a hidden object's are disabled, so it is
    // shown before the news that it is whole and hidden only after the news that it is destroyed.
    if (!destroyed) SetObjectActive(true);
    OnDestroyableStateChangedAction.Raise(destroyed);
    // Hiding is not destroying: the board's list still holds the object and GetBoardObjectById
    // finds it, but GetActiveBoardObjects leaves it out until it is whole again.
    if (destroyed) SetObjectActive(false);
}

// Behaviours report through this and the relays below instead of reaching for the board
// themselves. An empty board handle makes the call do nothing.
void BoardObject::OnDestroyDestroyableObject() {
    if (Board* owner = board.Get()) owner->OnDestroyDestroyableObject(this);
}

void BoardObject::OnBreakableRewardAnimationCreated(BreakableRewardAnimation* animation) {
    if (Board* owner = board.Get()) owner->OnBreakableRewardAnimationCreated(this, animation);
}

void BoardObject::OnHitUndestroyableObject() {
    if (Board* owner = board.Get()) owner->OnHitUndestroyableObject(this);
}

void BoardObject::OnHitUndestroyableObjectRewardAnim() {
    if (Board* owner = board.Get()) owner->OnHitUndestroyableObjectRewardAnim(this);
}

void BoardObject::OnSuperCrownObjectHit() {
    if (Board* owner = board.Get()) owner->OnSuperCrownObjectHit(this);
}

void BoardObject::OnSuperCrownObjectDestroyed() {
    if (Board* owner = board.Get()) owner->OnSuperCrownObjectDestroyed(this);
}

void BoardObject::SetObjectActive(bool active) {
    gameObject()->SetActive(active);
}

// Reads the node's own flag, so it mirrors the last SetActive call on it.
bool BoardObject::IsObjectActive() const {
    return gameObject()->activeSelf();
}

// A save record can be reached only with a worlds manager, a living board and world data on that
// board, since the world id comes from there.
bool BoardObject::HasSaveContext() const {
    Board* owner = board.Get();
    return WorldsManager::Instance() && owner && owner->worldData();
}

WorldBoardObjectSaveData* BoardObject::GetSaveData() const {
    if (!HasSaveContext()) return nullptr;
    // The context check above makes following board and worldData valid here. The record belongs
    // to the manager, and callers must expect null when it has none for this id.
    return WorldsManager::Instance()->GetWorldBoardObjectSaveData(board->worldData()->worldId, objectId);
}

// Returns a reference, so the fallback is a static string that outlives the call.
const std::string& BoardObject::objectType() const {
    static const std::string none;
    return boardObjectData ? boardObjectData->type : none;
}
