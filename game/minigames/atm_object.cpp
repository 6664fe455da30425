/*
 * Turns collisions and trigger contacts into calls on the ATMObject: both callbacks find the
 * object behind the collider, and Report drops what is not tagged as a die and picks the handler
 * by part.
 */
#include "game/minigames/atm_object.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace {

// The object of the body the collider belongs to (a die's collider sits on the die itself).
const engine::GameObject* BodyObject(const engine::Collider* collider) {
    if (!collider) return nullptr;
    // The tag is read from the object holding the body, so a collider on a child still counts;
    // without a body its own object serves.
    if (const engine::Rigidbody* body = collider->attachedRigidbody()) return body->gameObject();
    return collider->gameObject();
}

}  // namespace

void ATMCollider::OnCollisionEnter(const engine::Collision& collision) { Report(BodyObject(collision.collider)); }

void ATMCollider::OnTriggerEnter(engine::Collider* other) { Report(BodyObject(other)); }

void ATMCollider::Report(const engine::GameObject* other) const {
    ATMObject* atm = parentObject.Get();
    if (!atm || !other || other->tag != kDiceTag) return;
    switch (part) {
        case ATMPart::Body:
            atm->OnCollisionBody();
            break;
        case ATMPart::Shield:
            atm->OnCollisionShield();
            break;
        case ATMPart::Target:
            atm->OnCollisionTarget();
            break;
        case ATMPart::Bounds:
            atm->OnCollisionBounds();
            break;
    }
}
