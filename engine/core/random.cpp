/*
 * Draws integers and floats from one shared Mersenne Twister and traces each draw that Range
 * makes. The fixed starting seed makes runs that never call InitState repeat the same sequence.
 */
#include "engine/core/random.h"

#include <cstdio>
#include <string>

#include "engine/core/trace.h"

namespace engine {
namespace {
void TraceDraw(double low, double high, double value, const Random::Caller& caller) {
    if (!Trace::On()) return;
    std::string file = caller.file;
    // sizeof counts the literal's closing null, which covers the slash after the directory: with
    // "/src" it is 5, so "/src/a.cpp" becomes "a.cpp".
    if (file.starts_with(VARNELS_SOURCE_DIR)) file.erase(0, sizeof(VARNELS_SOURCE_DIR));
    char text[512];
    std::snprintf(text, sizeof text, "random %.9g..%.9g = %.9g at %s:%u", low, high, value, file.c_str(),
                  static_cast<unsigned>(caller.line));
    Trace::Line(text);
}
}  // namespace

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(0x5eed1234u);
    return engine;
}
void Random::InitState(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive, Caller caller) {
    // An empty range neither advances the engine nor leaves a trace line.
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    const int value = d(Engine());
    TraceDraw(minInclusive, maxExclusive, value, caller);
    return value;
}
float Random::Range(float minInclusive, float maxInclusive, Caller caller) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // The top 53 bits fit a double exactly, and dividing by 2^53 - 1 lets u reach both 0 and 1.
    double u = static_cast<double>(Engine()() >> 11) / static_cast<double>((uint64_t{1} << 53) - 1);
    const auto value = static_cast<float>(minInclusive + (maxInclusive - minInclusive) * u);
    TraceDraw(minInclusive, maxInclusive, value, caller);
    return value;
}
float Random::Value(Caller caller) { return Range(0.0f, 1.0f, caller); }

}  // namespace engine
