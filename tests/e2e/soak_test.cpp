// The long soak (scripts/soak; not part of the test command): one player throws 500 times, with an
// ATM attack and a cash-out every hundred throws and a trip home and back between them (the homepage
// plays the first world only). The client's resident memory is noted after the first throws, every
// hundred throws and at the end, and must stay flat; the backend's is noted alongside. At the end no
// request is left waiting and the backend's records match the run. VARNELS_SOAK_THROWS sets another
// number of throws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/flow_runner.h"

namespace {

// The worlds the player collected tokens in, from the backend's records the run ended with.
std::string WorldsPlayed(const std::string& transcript) {
    const std::string mark = "== records ";
    const auto at = transcript.rfind(mark);
    if (at == std::string::npos) return "";
    const auto records = nlohmann::json::parse(
        transcript.substr(at + mark.size(), transcript.find('\n', at) - at - mark.size()), nullptr, false);
    if (records.is_discarded()) return "";
    std::string worlds;
    for (const auto& world : records["player"].value("worlds", nlohmann::json::array()))
        if (world.value("collectedTokens", 0) > 0)
            worlds += (worlds.empty() ? "" : ", ") + world.value("worldId", std::string()) + " (" +
                      std::to_string(world.value("collectedTokens", 0)) + " tokens)";
    return worlds;
}

int Throws() {
    const char* text = std::getenv("VARNELS_SOAK_THROWS");
    const int throws = text ? std::atoi(text) : 500;
    return throws > 20 ? throws : 500;
}

std::vector<std::string> SoakFlow(int throws) {
    std::vector<std::string> lines = {"tap Play as guest", "@roll 1",
                                      R"(@admin POST /__players/{uid} {"balance":{"rolls":5000}})", "@roll 9",
                                      "@memory start"};
    for (int done = 10; done < throws;) {
        const int batch = std::min(50, throws - done);
        lines.push_back("@roll " + std::to_string(batch));
        done += batch;
        if (done % 100 == 0 && done < throws) {
            lines.push_back("@memory " + std::to_string(done));
            // A minigame, then home and back to the first world.
            lines.push_back(done % 200 == 0 ? R"(@admin POST /__handoff {"minigame":"ATMAttack"})"
                                            : R"(@admin POST /__handoff {"minigame":"ATM"})");
            lines.push_back("@roll 1");
            lines.push_back("@until ] Collect :: drag Swipe 0 300");
            lines.push_back("tap Collect");
            lines.push_back("@roll 0");
            lines.push_back("tap Home");
            lines.push_back("tap Play");
        }
    }
    lines.push_back("@roll 0");
    lines.push_back("@memory end");
    lines.push_back("@check gamesPlayed = throws");
    return lines;
}

TEST(Soak, DISABLED_FiveHundredThrowsKeepTheMemoryFlatAndLeaveNothingWaiting) {
    testsupport::FlowOptions options;
    options.lines = SoakFlow(Throws());
    options.limit = std::chrono::hours(3);
    testsupport::FlowRun run(options);
    const auto problems = run.Play();
    EXPECT_TRUE(problems.empty()) << run.Describe(problems);
    const long start = run.Memory("start"), end = run.Memory("end");
    std::cout << "throws: " << run.Throws() << "\nresident memory (kB), client / backend:\n";
    for (const std::string at : {"start", "100", "200", "300", "400", "end"})
        if (run.Memory(at) > 0)
            std::cout << "  " << (at == "start" ? "after 10 throws" : at == "end" ? "at the end" : "after " + at)
                      << ": " << run.Memory(at) << " / " << run.Memory("backend " + at) << "\n";
    const std::string worlds = WorldsPlayed(run.Transcript());
    std::cout << "worlds played: " << worlds << "\n";
    ASSERT_GT(start, 0);
    // Flat: what a long session adds stays within a fifth of what the client held once warm.
    EXPECT_LE(end, start + start / 5) << "the client's memory grew over the session";
}

}  // namespace
