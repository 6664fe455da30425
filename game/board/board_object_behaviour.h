#pragma once
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

class BoardObject;

// Base of every behaviour of a board object, on the object's own node. A behaviour subscribes to
// its parent's events when it is given its parent and again each time it is enabled with a parent,
// and unsubscribes each time it is disabled with one: a hidden object's behaviours hear nothing.
class BoardObjectBehaviour : public engine::Component {
public:
    BoardObject* parentObject() const;
    // Stores the parent and subscribes to it (a previous parent loses the subscriptions).
    virtual void SetParentObject(BoardObject* parent);

    // Whether the other side of a contact is tagged so: a collider by its object, a collision by
    // the other body's object (or the collider's, without a body).
    static bool HasTag(const engine::Collider* other, std::string_view tag);
    static bool HasTag(const engine::Collision& collision, std::string_view tag);

protected:
    void OnEnable() override;
    void OnDisable() override;

    // The subscriptions to the parent's events; called with a live parent, never twice in a row.
    virtual void SubscribeToParent(BoardObject& parent) { (void)parent; }
    virtual void UnsubscribeFromParent(BoardObject& parent) { (void)parent; }

private:
    void Subscribe();
    void Unsubscribe();

    engine::Ref<BoardObject> parentObject_;
    // The object the handlers are on now: a new parent takes them over from the old one.
    engine::Ref<BoardObject> subscribedTo_;
};
