#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one seedable source of randomness. Integer ranges exclude the upper end, float ranges include it.
// Each draw names its caller in the run's trace (engine/core/trace.h) when that is on.
class Random {
public:
    // Where a draw was made (clang 14 has no std::source_location with this library).
    struct Caller {
        const char* file;
        unsigned line;
        static constexpr Caller current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
            return {file, line};
        }
    };
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive, Caller caller = Caller::current());
    static float Range(float minInclusive, float maxInclusive, Caller caller = Caller::current());
    static float Value(Caller caller = Caller::current());  // 0..1 inclusive
    static std::mt19937_64& Engine();
};

}  // namespace engine
