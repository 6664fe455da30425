#include <benchmark/benchmark.h>

#include <string>

#include "game/core/email_address.h"

namespace {

// The e-mail check on 10,000-character input: the length cap must refuse it in time linear in its
// size, whatever the text holds, so a pasted or hostile field never stalls a frame.
std::string HostileInput(int kind) {
    switch (kind) {
        case 0: return std::string(10000, 'a');
        case 1: return std::string(5000, 'a') + "@" + std::string(4999, 'a');
        case 2: {
            std::string dotted;
            while (dotted.size() < 10000) dotted += "a.";
            return "x@" + dotted.substr(0, 9998);
        }
        default: {
            std::string wide;  // two-byte letters: 10,000 characters, 20,000 bytes
            for (int i = 0; i < 10000; ++i) wide += "\xC3\xBC";
            return wide;
        }
    }
}

void BM_ValidateEmail10kCharacters(benchmark::State& state) {
    const std::string text = HostileInput(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(EmailAddress::validateEmail(text));
    state.SetLabel(state.range(0) == 0   ? "letters"
                   : state.range(0) == 1 ? "one at"
                   : state.range(0) == 2 ? "dotted domain"
                                         : "two-byte letters");
}
BENCHMARK(BM_ValidateEmail10kCharacters)->DenseRange(0, 3);

// The longest input the check matches: the worst a real field can cost, a backtracking one included.
void BM_ValidateEmailLongest(benchmark::State& state) {
    std::string labels;
    for (int i = 0; i < 4; ++i) labels += (i ? "." : "") + std::string(60, 'a');
    const std::string text = state.range(0) == 0 ? std::string(64, 'a') + "@" + labels + ".com" : "a@" + labels + "!";
    for (auto _ : state) benchmark::DoNotOptimize(EmailAddress::validateEmail(text));
    state.SetLabel(state.range(0) == 0 ? "valid" : "backtracking");
}
BENCHMARK(BM_ValidateEmailLongest)->DenseRange(0, 1);

}  // namespace

BENCHMARK_MAIN();
