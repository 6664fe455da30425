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
    if (T* found = node.GetComponent<T>()) return found;
    return node.AddComponent<T>();
}

}  // namespace

void BoardObject::SetData(std::string id, std::shared_ptr<const BoardObjectData> objectData,
                          const Layout& gridData, Board* owner) {
    objectId = std::move(id);
    boardObjectData = std::move(objectData);
    layoutData = gridData;
    board = owner;
}

void BoardObject::CreateObject() {
    if (!boardObjectData) return;
    CreateBehaviours();
}

void BoardObject::CreateBehaviours() {
    if (!boardObjectData || !boardObjectData->behaviours) return;
    OnAllBehavioursCreatedAction.Raise();
}

void BoardObject::OnModelInstantiateCompleted(const ModelInstantiateResult& handle) {
    (void)handle;
}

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
    OnDestroyableStateChangedAction.Raise(destroyed);
    SetObjectActive(!destroyed);
}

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

bool BoardObject::IsObjectActive() const {
    return gameObject()->activeSelf();
}

bool BoardObject::HasSaveContext() const {
    Board* owner = board.Get();
    return WorldsManager::Instance() && owner && owner->worldData();
}

WorldBoardObjectSaveData* BoardObject::GetSaveData() const {
    if (!HasSaveContext()) return nullptr;
    return WorldsManager::Instance()->GetWorldBoardObjectSaveData(board->worldData()->worldId, objectId);
}

const std::string& BoardObject::objectType() const {
    static const std::string none;
    return boardObjectData ? boardObjectData->type : none;
}
