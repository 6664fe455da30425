/*
 * Plays a dice item's completion particles, activating their object first.
 */
#include "game/jackpot/jackpot_dice_item.h"

#include "engine/core/game_object.h"

void JackpotDiceItem::PlayCompleteParticleEffect() {
    auto* particles = completeParticleEffect.Get();
    if (!particles) return;
    particles->gameObject()->SetActive(true);
    particles->Play();
}
