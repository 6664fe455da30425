/*
 * Passes each contact on to the model unchanged, leaving the model's virtual handlers to decide
 * what it means; while the reference is empty, contacts are dropped.
 */
#include "game/board/collider_effect.h"

#include "game/board/board_object_model.h"

void ColliderEffect::OnTriggerEnter(engine::Collider* other) {
    if (BoardObjectModel* model = parentObject.Get()) model->OnTriggerEnterEvent(other);
}

void ColliderEffect::OnTriggerStay(engine::Collider* other) {
    if (BoardObjectModel* model = parentObject.Get()) model->OnTriggerStayEvent(other);
}

void ColliderEffect::OnCollisionEnter(const engine::Collision& collision) {
    if (BoardObjectModel* model = parentObject.Get()) model->OnCollisionEnterEvent(collision);
}
