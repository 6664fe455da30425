/*
 * Keeps a behaviour's event handlers on at most one parent object at a time and holds the tag
 * tests for contacts. Storing a parent, enabling and disabling all end in Subscribe or
 * Unsubscribe, and subscribedTo_ makes a repeated call to either harmless.
 */
#include "game/board/board_object_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "game/board/board_object.h"

bool BoardObjectBehaviour::HasTag(const engine::Collider* other, std::string_view tag) {
    return other && other->tag() == tag;
}

bool BoardObjectBehaviour::HasTag(const engine::Collision& collision, std::string_view tag) {
    const engine::GameObject* other =
        collision.rigidbody ? collision.rigidbody->gameObject() : collision.gameObject();
    return other && other->tag == tag;
}

BoardObject* BoardObjectBehaviour::parentObject() const {
    return parentObject_.Get();
}

void BoardObjectBehaviour::SetParentObject(BoardObject* parent) {
    if (parentObject_.Get() != parent) Unsubscribe();
    parentObject_ = parent;
    Subscribe();
}

void BoardObjectBehaviour::OnEnable() {
    Subscribe();
}

void BoardObjectBehaviour::OnDisable() {
    Unsubscribe();
}

void BoardObjectBehaviour::Subscribe() {
    BoardObject* parent = parentObject_.Get();
    // Enabled before a parent is set, a behaviour stops here and is subscribed by SetParentObject
    // instead.
    if (!parent || subscribedTo_) return;
    subscribedTo_ = parent;
    SubscribeToParent(*parent);
}

void BoardObjectBehaviour::Unsubscribe() {
    if (BoardObject* old = subscribedTo_.Get()) UnsubscribeFromParent(*old);
    subscribedTo_.Reset();
}
