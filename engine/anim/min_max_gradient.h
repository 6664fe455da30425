#pragma once
#include "engine/anim/gradient.h"
#include "engine/math/color.h"

namespace engine {

enum class ParticleSystemGradientMode { Color, Gradient, TwoColors };

// A particle colour setting: one colour, a gradient over the particle's life, or a random choice
// between two colours per particle.
struct MinMaxGradient {
    ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
    Color color = Color::White();
    Color colorMin = Color::White();
    Color colorMax = Color::White();
    engine::Gradient gradient;

    MinMaxGradient() = default;
    MinMaxGradient(Color c) : color(c) {}  // NOLINT: implicit, as assigning a colour is
    MinMaxGradient(Color min, Color max)
        : mode(ParticleSystemGradientMode::TwoColors), colorMin(min), colorMax(max) {}
    MinMaxGradient(engine::Gradient g)
        : mode(ParticleSystemGradientMode::Gradient), gradient(std::move(g)) {}  // NOLINT

    // The colour at a normalised time of a particle's life; lerp picks between the two colours
    // (0: colorMin, 1: colorMax).
    Color Evaluate(float time, float lerp = 1.0f) const {
        switch (mode) {
            case ParticleSystemGradientMode::Gradient:
                return gradient.Evaluate(time);
            case ParticleSystemGradientMode::TwoColors:
                return Color::Lerp(colorMin, colorMax, lerp);
            case ParticleSystemGradientMode::Color:
                break;
        }
        return color;
    }
};

}  // namespace engine
