#pragma once

namespace engine {

// Easing curves for tweens, as the usual Penner equations. In* start slow, Out* end slow, InOut* both.
// Back and Elastic overshoot (values outside [0, 1] in between); every curve maps 0 to 0 and 1 to 1.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased fraction at t (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

}  // namespace engine
