/*
 * Fades a canvas group's alpha with coroutines timed by unscaled time, so a paused time scale
 * doesn't hold a fade up. A new fade first stops the running ones, so that two don't write the
 * alpha in turn, and jumps to its own starting alpha. The group's object is activated before a
 * fade-in and, if so configured, deactivated after a fade-out.
 */
#include "game/ui/effects/fade_canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

void FadeCanvas::FadeIn() {
    StopAllCoroutines();
    RefreshCarousel();
    if (auto* group = canvasGroup.Get()) {
        group->alpha = 0;
        group->gameObject()->SetActive(true);
    }
    StartCoroutine(FadeInTask());
}

void FadeCanvas::FadeOut() {
    StopAllCoroutines();
    if (auto* group = canvasGroup.Get()) group->alpha = 1;
    StartCoroutine(FadeOutTask());
}

engine::Coroutine FadeCanvas::FadeInTask() {
    float elapsed = 0;
    // A FadeTime of zero or less skips the loop, and with it the division, so the end alpha is set
    // at once.
    while (FadeTime > 0 && elapsed <= FadeTime) {
        co_await engine::WaitForEndOfFrame();
        if (auto* group = canvasGroup.Get()) group->alpha = elapsed / FadeTime;
        elapsed += engine::Time::UnscaledDeltaTime();
    }
    if (auto* group = canvasGroup.Get()) group->alpha = 1;
    RefreshCarousel();
}

engine::Coroutine FadeCanvas::FadeOutTask() {
    float elapsed = 0;
    while (FadeTime > 0 && elapsed <= FadeTime) {
        co_await engine::WaitForEndOfFrame();
        if (auto* group = canvasGroup.Get()) group->alpha = 1 - elapsed / FadeTime;
        elapsed += engine::Time::UnscaledDeltaTime();
    }
    if (auto* group = canvasGroup.Get()) {
        group->alpha = 0;
        if (DeactivateObject) group->gameObject()->SetActive(false);
    }
}
