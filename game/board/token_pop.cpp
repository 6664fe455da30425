/*
 * Hooks the animation event that ends the pop to a handler that enables the animator and plays the
 * loop.
 */
#include "game/board/token_pop.h"

#include "engine/anim/animator.h"

TokenPop::TokenPop() {
    AddAnimationEvent("OnTokenPopAnimationFinished", &TokenPop::OnTokenPopAnimationFinished);
}

void TokenPop::OnTokenPopAnimationFinished() {
    auto* animator = GetComponent<engine::Animator>();
    if (!animator) return;
    animator->SetEnabled(true);
    animator->Play("UnbreakableTokenAnimationLoop");
}
