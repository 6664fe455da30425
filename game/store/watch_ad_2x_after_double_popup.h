#pragma once
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "game/ui/generic_two_button_popup.h"
#include "game/ui/widgets/animated_slider.h"

// The double offer after a double: a two-button offer whose countdown bar runs out, after which the
// offer is declined as by a tap on its second button.
class WatchAd2xAfterDoublePopup : public GenericTwoButtonPopup {
public:
    engine::Ref<AnimatedSlider> slider;
    float countdownDelay = 1.1f;
    float countdownSeconds = 5.5f;

    // The end of the popup's exit animation: the offer is declined.
    void OnExitAnimationFinished();

protected:
    void OnEnable() override;

private:
    engine::Coroutine Countdown();
};
