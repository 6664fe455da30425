/*
 * Evaluates a colour from two independent key lists: the colour keys are blended first, then the
 * alpha keys overwrite a, so alpha stored in a colour key has no effect. SetKeys sorts both lists,
 * and Blend relies on that order.
 */
#include "engine/anim/gradient.h"

#include <algorithm>

namespace engine {

namespace {

template <class Key, class Value, class Read>
Value Blend(const std::vector<Key>& keys, float t, Value none, Read read) {
    if (keys.empty()) return none;
    if (t <= keys.front().time) return read(keys.front());
    if (t >= keys.back().time) return read(keys.back());
    // The scan cannot run off the end, since t is below the last key's time here. Keys at 0.2 and
    // 0.6 with t 0.3 give f 0.25.
    size_t i = 1;
    while (keys[i].time < t) ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    float span = b.time - a.time;
    float f = span > 0 ? (t - a.time) / span : 1.0f;
    return read(a) + (read(b) - read(a)) * f;
}

template <class Key>
void SortByTime(std::vector<Key>& keys) {
    // Stable, so two keys at one time keep their given order and form a sharp step from the first
    // to the second.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient() : colorKeys_{{Color::White(), 0}, {Color::White(), 1}}, alphaKeys_{{1, 0}, {1, 1}} {}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
    SortByTime(colorKeys_);
    SortByTime(alphaKeys_);
}

Color Gradient::Evaluate(float time) const {
    float t = Mathf::Clamp01(time);
    Color c = Blend(colorKeys_, t, Color::White(), [](const GradientColorKey& k) { return k.color; });
    c.a = Blend(alphaKeys_, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

}  // namespace engine
