#pragma once
// What the side-by-side benchmarks (engine against raw Bullet in one run) share.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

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

}  // namespace bench
