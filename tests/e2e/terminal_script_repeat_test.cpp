// One script of the terminal front end, run again and again with one seed on a fresh backend and a
// fresh data directory each time: the landing screen with its terms link, the guest sign-in, the
// daily offer declined, ten throws in the first world, home, the profile and its settings, and back
// twice. Every run must print the same screens (the clock's countdowns and the backend's port
// aside). VARNELS_SAME_RUNS sets how many runs (2 unless told; each takes most of a minute).
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/backend_process.h"
#include "tests/support/process_runner.h"
#include "tests/support/programs.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

int Runs() {
    const char* text = std::getenv("VARNELS_SAME_RUNS");
    const int runs = text ? std::atoi(text) : 2;
    return runs > 1 ? runs : 2;
}

std::vector<std::string> Script() {
    std::vector<std::string> lines = {"tap Terms of Service", "tap Play as guest", "tap No thanks"};
    for (int i = 0; i < 10; ++i) lines.push_back("tap Roll");
    for (const char* line : {"tap Home", "tap Profile", "tap Settings", "back", "back", "quit"}) lines.push_back(line);
    return lines;
}

// What the run printed, with what the clock or the system chose replaced: a countdown reads
// "HH:MM:SS", or "N days" while a day or more is left.
std::string Normalised(const std::string& out, int port) {
    std::string text = std::regex_replace(out, std::regex("\\d\\d:\\d\\d:\\d\\d|\\d+ days?"), "TIME");
    return std::regex_replace(text, std::regex(":" + std::to_string(port) + "\\b"), ":PORT");
}

// The screens printed after each command (the first before any), keyed by the command.
std::vector<std::pair<std::string, std::string>> Screens(const std::string& out) {
    std::vector<std::pair<std::string, std::string>> screens{{"", ""}};
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("> "))
            screens.push_back({line.substr(2), ""});
        else
            screens.back().second += line + "\n";
    }
    return screens;
}

struct Outcome {
    testsupport::ProcessResult result;
    std::string normalised;
    std::vector<std::string> calls;  // "POST /v9/dicegame/end"-style, as the backend saw them
};

Outcome RunOnce(const std::filesystem::path& dir) {
    testsupport::BackendOptions backendOptions;
    backendOptions.args = {"--seed", "11", "--quiet"};
    testsupport::BackendProcess backend(backendOptions);
    Outcome run;
    if (!backend.Started()) {
        ADD_FAILURE() << backend.Describe();
        return run;
    }
    {
        // The first throw is a double, which wins a crown and shows the roll's results.
        httplib::Client admin("127.0.0.1", backend.Port());
        json dice = {{"dice", {{3, 3}, {1, 2}, {4, 5}, {2, 6}, {1, 3}, {5, 2}, {6, 4}, {2, 1}, {3, 5}, {4, 1}}}};
        auto set = admin.Post("/__dice", dice.dump(), "application/json");
        EXPECT_TRUE(set && set->status == 200);
    }
    const std::string script = dir / "script.txt";
    {
        std::ofstream file(script);
        for (auto& line : Script()) file << line << "\n";
    }
    testsupport::ProcessOptions options;
    options.args = {"--script", script, "--seed", "5", "--server", backend.Address(), "--data-dir", dir / "client"};
    testsupport::Process client(testsupport::ClientProgram(), options);
    if (!client.Started()) {
        ADD_FAILURE() << client.StartError();
        return run;
    }
    run.result = client.Wait(300s);
    run.normalised = Normalised(run.result.out, backend.Port());
    httplib::Client admin("127.0.0.1", backend.Port());
    if (auto log = admin.Get("/__requests"); log && log->status == 200) {
        const json seen = json::parse(log->body);
        for (auto& r : seen["requests"])
            run.calls.push_back(r["method"].get<std::string>() + " " + r["path"].get<std::string>());
    }
    return run;
}

TEST(TerminalScriptRepeat, TheSameScriptWithOneSeedRunsTheSameWayEveryTime) {
    std::vector<Outcome> runs;
    for (int i = 0; i < Runs(); ++i) {
        testsupport::TempDir dir("varnels-e2e-repeat");
        runs.push_back(RunOnce(dir.Path()));
        ASSERT_EQ(runs.back().result.exitCode, 0) << "run " << i + 1 << "\n" << runs.back().result.Describe();
        EXPECT_EQ(runs.back().normalised, runs.front().normalised) << "run " << i + 1 << " went another way";
    }

    const Outcome& first = runs.front();
    const auto screens = Screens(first.normalised);
    ASSERT_EQ(screens.size(), Script().size() + 1) << first.normalised;
    // The terms page of the server in use.
    EXPECT_NE(screens[1].second.find("Opening http://127.0.0.1:PORT/legal/terms"), std::string::npos)
        << screens[1].second;
    // The daily offer is up once the world opens, every time.
    EXPECT_NE(screens[2].second.find("== DailyRewardWatchAdPopup =="), std::string::npos) << screens[2].second;
    // Each throw waited for the dice: the next roll is offered again after it, under the same number.
    std::set<std::string> rollNumbers;
    for (size_t i = 4; i < 14; ++i) {
        ASSERT_EQ(screens[i].first, "tap Roll");
        const std::string& after = screens[i].second;
        std::smatch number;
        const std::string last = after.substr(after.rfind("== GameplayScreen =="));
        ASSERT_TRUE(std::regex_search(last, number, std::regex("\\[(\\d+)\\] Roll\\n"))) << after;
        rollNumbers.insert(number[1]);
    }
    EXPECT_EQ(rollNumbers.size(), 1u) << "the roll button keeps its number";
    // The double's results are printed, though they showed only for a moment, and read as a player reads them.
    EXPECT_NE(screens[4].second.find("== GameplayRollWinScreen ==\n  You won\n  Crowns 1\n"), std::string::npos)
        << screens[4].second;
    EXPECT_NE(screens[4].second.find("Dice 3-3, hits"), std::string::npos);
    EXPECT_NE(screens[4].second.find(" 1 crown\n"), std::string::npos) << screens[4].second;
    EXPECT_NE(screens[13].second.find("Dice 4-1, hits"), std::string::npos) << screens[13].second;
    // The super crown's life bar is named.
    EXPECT_NE(first.normalised.find("== Super crown ==\n  [-] Life: "), std::string::npos);
    // The carousel marks the world the player is in.
    EXPECT_NE(screens[14].second.find("Zozuzar Udeve (selected)"), std::string::npos) << screens[14].second;
    // Back from the settings to the profile, then home.
    EXPECT_NE(screens[16].second.find("== SettingsScreen =="), std::string::npos) << screens[16].second;
    EXPECT_NE(screens[17].second.find("== ProfileScreen =="), std::string::npos) << screens[17].second;
    EXPECT_NE(screens[18].second.find("== HomepageScreen =="), std::string::npos) << screens[18].second;

    // The backend's records: ten throws reported once each.
    size_t ends = 0;
    for (auto& call : first.calls) ends += call.find("/dicegame/end") != std::string::npos;
    EXPECT_EQ(ends, 10u) << testing::PrintToString(first.calls);
}

}  // namespace
