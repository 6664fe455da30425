#pragma once
// What the side-by-side benchmarks (engine against raw Bullet in one run) share.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

namespace bench {

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Takes --rounds=N out of the arguments (the rest go to Google Benchmark); fallback without it.
inline int TakeRounds(int& argc, char** argv, int fallback) {
    int rounds = fallback;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::atoi(argv[i] + 9);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return rounds;
}

// Takes --name=value out of the arguments; empty without it.
inline std::string TakeOption(int& argc, char** argv, const char* name) {
    const std::string prefix = std::string("--") + name + "=";
    std::string value;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
            value = argv[i] + prefix.size();
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return value;
}

// Instruction counts on a loaded machine: under valgrind --tool=callgrind --collect-atstart=no,
// --count=engine (or raw) has callgrind count that side's timed runs and nothing else.
enum class Side { None, Engine, Raw };
inline Side g_counted = Side::None;
inline void TakeCountedSide(int& argc, char** argv) {
    const std::string side = TakeOption(argc, argv, "count");
    g_counted = side == "engine" ? Side::Engine : side == "raw" ? Side::Raw : Side::None;
}
// Called at the start and at the end of a timed run of side.
inline void Count(Side side) {
#ifdef CALLGRIND_TOGGLE_COLLECT
    if (g_counted == side) CALLGRIND_TOGGLE_COLLECT;
#else
    (void)side;
#endif
}

}  // namespace bench
