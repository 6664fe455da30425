#include "game/board/board_object_model.h"

#include "game/board/board_object.h"

BoardObjectModel::BoardObjectModel() {
    AddAnimationEvent("OnIntroEffectEnd", &BoardObjectModel::OnIntroEffectEnd);
    AddAnimationEvent("OnCollideEffectEnd", &BoardObjectModel::OnCollideEffectEnd);
    AddAnimationEvent("OnDestroyEffectEnd", &BoardObjectModel::OnDestroyEffectEnd);
}

void BoardObjectModel::OnTriggerEnterEvent(engine::Collider* other) {
    if (BoardObject* parent = parentObject.Get()) parent->OnTriggerEnterEvent(other);
}

void BoardObjectModel::OnTriggerStayEvent(engine::Collider* other) {
    if (BoardObject* parent = parentObject.Get()) parent->OnTriggerStayEvent(other);
}

void BoardObjectModel::OnCollisionEnterEvent(const engine::Collision& collision) {
    if (BoardObject* parent = parentObject.Get()) parent->OnCollisionEnterEvent(collision);
}

void BoardObjectModel::OnIntroEffectEnd() {
    if (BoardObject* parent = parentObject.Get()) parent->OnIntroEffectEnd();
}

void BoardObjectModel::OnCollideEffectEnd() {
    if (BoardObject* parent = parentObject.Get()) parent->OnCollideEffectEnd();
}

void BoardObjectModel::OnDestroyEffectEnd() {
    if (BoardObject* parent = parentObject.Get()) parent->OnDestroyEffectEnd();
}

void BoardObjectModel::AddTokenPopComponent() {}

BreakableRewardAnimation* BoardObjectModel::CreateRewardAnimation(GlobalEnums::EndGameRewardType type) {
    (void)type;
    return nullptr;
}
