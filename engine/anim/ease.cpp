/*
 * Turns a tween's progress into an eased fraction, computed in double and narrowed to float by the
 * public Evaluate. Progress is clamped and both ends return early, so the formulas only see values
 * strictly between 0 and 1. The InOut cases other than Sine and Elastic are built from an In curve
 * by the InOut helper.
 */
#include "engine/anim/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/tween_core.h"

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;
// InBack dips to about -0.1. This larger constant, about 2.595, dips to about -0.2, which InOut
// halves back to -0.1.
constexpr double kBackInOut = kBack * 1.525;

// Four parabolas, each shifted to its own centre. As n equals d squared, each one meets its
// neighbour at exactly 1: the second is lowest, 0.75, at 1.5 / d and is back at 1 at 2 / d.
double OutBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// InOut from an In curve: the first half eases in, the second is its mirror.
template <class F>
double InOut(double t, F in) {
    // Both halves meet at 0.5, provided in(1) is 1. For a square, t 0.25 gives 0.125 and t 0.75
    // gives 0.875.
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

double Power(double t, int n) {
    return std::pow(t, n);
}

}  // namespace

float Evaluate(Ease ease, float t) {
    return static_cast<float>(detail::EvaluatePrecise(ease, t));
}

double detail::EvaluatePrecise(Ease ease, double t) {
    t = std::clamp(t, 0.0, 1.0);
    // The ends are exact for every curve, so a finished tween lands on its end value.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Leaves the result linear for a value that matches no case.
    double r = t;
    switch (ease) {
        case Ease::Linear:
            r = t;
            break;
        case Ease::InSine:
            r = 1 - std::cos(t * kPi / 2);
            break;
        case Ease::OutSine:
            r = std::sin(t * kPi / 2);
            break;
        case Ease::InOutSine:
            r = -(std::cos(kPi * t) - 1) / 2;
            break;
        case Ease::InQuad:
            r = Power(t, 2);
            break;
        case Ease::OutQuad:
            r = 1 - Power(1 - t, 2);
            break;
        case Ease::InOutQuad:
            r = InOut(t, [](double x) { return Power(x, 2); });
            break;
        case Ease::InCubic:
            r = Power(t, 3);
            break;
        case Ease::OutCubic:
            r = 1 - Power(1 - t, 3);
            break;
        case Ease::InOutCubic:
            r = InOut(t, [](double x) { return Power(x, 3); });
            break;
        case Ease::InQuart:
            r = Power(t, 4);
            break;
        case Ease::OutQuart:
            r = 1 - Power(1 - t, 4);
            break;
        case Ease::InOutQuart:
            r = InOut(t, [](double x) { return Power(x, 4); });
            break;
        case Ease::InQuint:
            r = Power(t, 5);
            break;
        case Ease::OutQuint:
            r = 1 - Power(1 - t, 5);
            break;
        case Ease::InOutQuint:
            r = InOut(t, [](double x) { return Power(x, 5); });
            break;
        case Ease::InExpo:
            // The formula alone would start at 2^-10, about 0.001; the early return above supplies
            // the exact 0.
            r = std::pow(2.0, 10 * t - 10);
            break;
        case Ease::OutExpo:
            r = 1 - std::pow(2.0, -10 * t);
            break;
        case Ease::InOutExpo:
            r = InOut(t, [](double x) { return x <= 0 ? 0.0 : std::pow(2.0, 10 * x - 10); });
            break;
        case Ease::InCirc:
            r = 1 - std::sqrt(1 - t * t);
            break;
        case Ease::OutCirc:
            r = std::sqrt(1 - (t - 1) * (t - 1));
            break;
        case Ease::InOutCirc:
            r = InOut(t, [](double x) { return 1 - std::sqrt(1 - x * x); });
            break;
        case Ease::InBack:
            r = (kBack + 1) * t * t * t - kBack * t * t;
            break;
        case Ease::OutBack:
            // t - 1 is negative, which pow accepts because the exponent is whole. At t 0.5 the
            // result is about 1.088, already past the end value.
            r = 1 + (kBack + 1) * Power(t - 1, 3) + kBack * Power(t - 1, 2);
            break;
        case Ease::InOutBack:
            r = InOut(t, [](double x) { return (kBackInOut + 1) * x * x * x - kBackInOut * x * x; });
            break;
        case Ease::InElastic:
            // The sine repeats every 0.3 of t while the power of two grows. Its phase reaches
            // -pi/2 at t 1, so the curve arrives at 1.
            r = -std::pow(2.0, 10 * t - 10) * std::sin((t * 10 - 10.75) * (2 * kPi / 3));
            break;
        case Ease::OutElastic:
            r = std::pow(2.0, -10 * t) * std::sin((t * 10 - 0.75) * (2 * kPi / 3)) + 1;
            break;
        case Ease::InOutElastic:
            // At t 0.5 the sine is -1 and the power is 1, so both branches give 0.5 and join
            // without a jump.
            r = t < 0.5 ? -(std::pow(2.0, 20 * t - 10) * std::sin((20 * t - 11.125) * (2 * kPi / 4.5))) / 2
                        : std::pow(2.0, -20 * t + 10) * std::sin((20 * t - 11.125) * (2 * kPi / 4.5)) / 2 + 1;
            break;
        case Ease::InBounce:
            // OutBounce turned about the centre: at t 0.5 it gives 1 - 0.765625, or 0.234375.
            r = 1 - OutBounce(1 - t);
            break;
        case Ease::OutBounce:
            r = OutBounce(t);
            break;
        case Ease::InOutBounce:
            r = InOut(t, [](double x) { return 1 - OutBounce(1 - x); });
            break;
    }
    return r;
}

}  // namespace engine
