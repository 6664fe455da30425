#include "game/board/board_object.h"

#include "engine/core/game_object.h"
#include "game/board/board.h"
#include "game/board/board_object_model.h"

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

const std::string& BoardObject::objectType() const {
    static const std::string none;
    return boardObjectData ? boardObjectData->type : none;
}
