#include "engine/core/random.h"

namespace engine {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(0x5eed1234u);
    return engine;
}
void Random::InitState(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Engine());
}
float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    double u = static_cast<double>(Engine()() >> 11) / static_cast<double>((uint64_t{1} << 53) - 1);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * u);
}
float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace engine
