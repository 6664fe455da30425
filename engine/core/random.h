#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one seedable source of randomness. Integer ranges exclude the upper end, float ranges include it.
class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // 0..1 inclusive
    static std::mt19937_64& Engine();
};

}  // namespace engine
