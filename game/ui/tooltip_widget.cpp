#include "game/ui/tooltip_widget.h"

#include "engine/core/game_object.h"

void TooltipWidget::Show(bool show) {
    gameObject()->SetActive(show);
    if (!autohide) return;
    if (show) {
        hideStarted = true;
        // Each show starts a timer of its own; the earliest one hides the tooltip.
        if (isActiveAndEnabled()) timers_.push_back(StartCoroutine(HideAfter(showDuration)));
        return;
    }
    if (!hideStarted) return;
    hideStarted = false;
    for (auto timer : timers_) StopCoroutine(timer);
    timers_.clear();
}

engine::Coroutine TooltipWidget::HideAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    hideStarted = false;
    timers_.clear();
    gameObject()->SetActive(false);
}
