#pragma once
#include <cstdint>
#include <random>
#include <source_location>

namespace engine {

// The one seedable source of randomness. Integer ranges exclude the upper end, float ranges include it.
// Each draw names its caller in the run's trace (engine/core/trace.h) when that is on.
class Random {
public:
    using Caller = std::source_location;
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive, Caller caller = Caller::current());
    static float Range(float minInclusive, float maxInclusive, Caller caller = Caller::current());
    static float Value(Caller caller = Caller::current());  // 0..1 inclusive
    static std::mt19937_64& Engine();
};

}  // namespace engine
