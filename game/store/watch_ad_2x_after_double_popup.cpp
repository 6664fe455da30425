#include "game/store/watch_ad_2x_after_double_popup.h"

#include "engine/core/game_object.h"

void WatchAd2xAfterDoublePopup::OnEnable() {
    if (auto* bar = slider.Get()) bar->StartAnimateFill(1, 0, countdownSeconds, countdownDelay);
    StartCoroutine(Countdown());
}

// The bar and the exit animation run on the popup's own clock; a popup closed before the end stops
// them with its coroutines.
engine::Coroutine WatchAd2xAfterDoublePopup::Countdown() {
    co_await engine::WaitForSeconds(countdownDelay + countdownSeconds);
    OnExitAnimationFinished();
}

void WatchAd2xAfterDoublePopup::OnExitAnimationFinished() {
    if (auto* decline = button2.Get(); decline && gameObject()->activeInHierarchy()) decline->Click();
}
