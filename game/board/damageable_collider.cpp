/*
 * Turns a die's collision into a haptic pulse and a hit on the damageable object.
 */
#include "game/board/damageable_collider.h"

#include "engine/core/transform.h"
#include "game/board/board_object_behaviour.h"
#include "game/board/minigame_hooks.h"
#include "game/services/haptic_manager.h"

void DamageableCollider::OnCollisionEnter(const engine::Collision& collision) {
    if (!BoardObjectBehaviour::HasTag(collision, "Dice")) return;
    // DamageableObject is not a component type, hence the cast at run time; an empty or unsuitable
    // reference ends here, before the vibration.
    auto* box = dynamic_cast<DamageableObject*>(parentObject.Get());
    if (!box) return;
    if (auto* haptics = HapticManager::Instance())
        haptics->PlayAdvancedPresetVibration(AdvancedHapticTypes::Laser);
    const engine::Vector3 point =
        collision.contactCount() > 0 ? collision.GetContact(0).point : collision.transform()->position();
    box->OnCollide(point);
}
