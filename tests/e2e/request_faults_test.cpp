// The built client against the built local backend, with the backend's fault injection: every run
// ends with the game data loaded or the popup that holds the failed request, the backend's request
// log shows each request exactly as often as the client's error path sends it, and the client's
// memory stays bounded.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/backend_process.h"
#include "tests/support/process_runner.h"
#include "tests/support/programs.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;
using testsupport::OutputStream;
using namespace std::chrono_literals;

constexpr const char* kLoaded = "Game data loaded";
constexpr const char* kConnectionPopup = "Error popup shown: No Connection";
constexpr const char* kServerErrorPopup = "Error popup shown: Oops Error";

struct FaultRun {
    const char* name;
    json faults;
    const char* outcome;  // the client's log line the run ends with
    // How often each call reached the server, by method and path prefix; calls not named here
    // must not have been sent at all (the reachability check "GET /" aside).
    std::map<std::string, int> sent;
};

void PrintTo(const FaultRun& run, std::ostream* os) {
    *os << run.name;
}

// The peak resident memory of a running process, in MiB; none once it is gone.
std::optional<double> PeakMemoryMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
    return std::nullopt;
}

// "POST /v1/register"-style keys of the API calls the backend saw, in order.
std::vector<std::string> CallsSeen(int port) {
    httplib::Client admin("127.0.0.1", port);
    auto result = admin.Get("/__requests");
    std::vector<std::string> calls;
    if (!result || result->status != 200) return calls;
    auto log = json::parse(result->body);
    for (auto& r : log["requests"]) {
        std::string call = r["method"].get<std::string>() + " " + r["path"].get<std::string>();
        if (call != "GET /") calls.push_back(call);
    }
    return calls;
}

class ClientAgainstFaults : public ::testing::TestWithParam<FaultRun> {};

TEST_P(ClientAgainstFaults, EndsAsTheErrorPathSaysWithNothingLostOrDoubled) {
    const auto& run = GetParam();
    testsupport::BackendProcess backend;
    ASSERT_TRUE(backend.Started()) << backend.Describe();
    httplib::Client admin("127.0.0.1", backend.Port());
    auto added = admin.Post("/__faults", run.faults.dump(), "application/json");
    ASSERT_TRUE(added && added->status == 200) << (added ? added->body : "no answer");

    testsupport::TempDir data("varnels-e2e");
    testsupport::ProcessOptions options;
    options.args = {"--headless", "--log",         "--server",      backend.Address(),
                    "--data-dir", data / "client", "--run-seconds", "90"};
    testsupport::Process client(testsupport::ClientProgram(), options);
    ASSERT_TRUE(client.Started()) << client.StartError();

    auto outcome =
        client.WaitForLine([&](std::string_view line) { return line.find(run.outcome) != std::string::npos; },
                           60s, OutputStream::Err);
    ASSERT_TRUE(outcome) << "the run never reached \"" << run.outcome << "\"\n" << client.Err();
    // A little longer, so a request sent twice or an authentication loop would show in the log.
    client.WaitForLine([](std::string_view) { return false; }, 1500ms, OutputStream::Err);
    auto peak = PeakMemoryMiB(client.Pid());
    client.Stop(SIGTERM);

    ASSERT_TRUE(peak);
    // The sanitizer build's whole client takes some 450 MiB; holding the 400 MB (381 MiB) reply would
    // put it past 800.
    EXPECT_LT(*peak, 600.0) << "the client held far more than a reply's limit";

    std::map<std::string, int> counted;
    std::map<std::string, int> chainCalls;
    auto calls = CallsSeen(backend.Port());
    size_t chainStart = 0;
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].starts_with("GET /v6/gamedata/")) chainStart = i + 1;
    for (size_t i = 0; i < calls.size(); ++i) {
        const auto& call = calls[i];
        // After the game data the start-up chain goes on, as far as it gets in the time left; each
        // of its calls is sent once.
        if (chainStart > 0 && i >= chainStart) {
            EXPECT_EQ(++chainCalls[call], 1) << "sent twice: " << call;
            EXPECT_EQ(run.outcome, kLoaded) << "the chain went on without the game data: " << call;
            continue;
        }
        // Loaded, the client enters its first world, whose session asks for one dice game.
        if (call.find("/dicegame/start") != std::string::npos) {
            EXPECT_EQ(++chainCalls[call], 1) << "sent twice: " << call;
            EXPECT_EQ(run.outcome, kLoaded) << "dice game asked for before the game data: " << call;
            continue;
        }
        bool named = false;
        for (auto& [prefix, expected] : run.sent) {
            if (!call.starts_with(prefix)) continue;
            ++counted[prefix];
            named = true;
        }
        EXPECT_TRUE(named) << "unexpected call " << call;
    }
    for (auto& [prefix, expected] : run.sent) EXPECT_EQ(counted[prefix], expected) << prefix;
}

const std::vector<FaultRun> kRuns = {
    // libcurl used to send a request again when its reused connection dropped; the server then
    // saw two registrations and the client no failure.
    {"dropOnRegister",
     json::array({{{"path", "/v1/register"}, {"drop", true}}}),
     kConnectionPopup,
     {{"POST /v1/register", 1}}},
    {"dropOnAuth",
     json::array({{{"path", "/v1/auth"}, {"drop", true}}}),
     kConnectionPopup,
     {{"POST /v1/register", 1}, {"POST /v1/auth", 1}}},
    {"unauthorisedOnce",
     json::array({{{"path", "/v6/gamedata"}, {"status", 401}}}),
     kLoaded,
     {{"POST /v1/register", 1}, {"POST /v1/auth", 2}, {"GET /v6/gamedata/", 2}}},
    // Every call rejected: one re-authentication, one re-send, then the server error. No loop.
    {"unauthorisedStorm",
     json::array({{{"path", "/v6/gamedata"}, {"status", 401}, {"times", -1}}}),
     kServerErrorPopup,
     {{"POST /v1/register", 1}, {"POST /v1/auth", 2}, {"GET /v6/gamedata/", 2}}},
    {"serverErrorOnce",
     json::array({{{"path", "/v6/gamedata"}, {"status", 500}}}),
     kLoaded,
     {{"POST /v1/register", 1}, {"POST /v1/auth", 1}, {"GET /v6/gamedata/", 2}}},
    {"serverErrorTwice",
     json::array({{{"path", "/v6/gamedata"}, {"status", 500}, {"times", 2}}}),
     kServerErrorPopup,
     {{"POST /v1/register", 1}, {"POST /v1/auth", 1}, {"GET /v6/gamedata/", 2}}},
    {"slowAnswer",
     json::array({{{"path", "/v6/gamedata"}, {"delayMs", 2500}}}),
     kLoaded,
     {{"POST /v1/register", 1}, {"POST /v1/auth", 1}, {"GET /v6/gamedata/", 1}}},
    // 400 MB: the transport stops at the reply limit and reports a failure.
    {"hugeReply",
     json::array({{{"path", "/v6/gamedata"}, {"hugeBody", 400'000'000}}}),
     kConnectionPopup,
     {{"POST /v1/register", 1}, {"POST /v1/auth", 1}, {"GET /v6/gamedata/", 1}}},
    // An authentication answered with nothing used to leave the start hanging with no popup.
    {"authAnsweredEmpty",
     json::array({{{"path", "/v1/auth"}, {"emptyBody", true}}}),
     kServerErrorPopup,
     {{"POST /v1/register", 1}, {"POST /v1/auth", 1}}},
};

INSTANTIATE_TEST_SUITE_P(, ClientAgainstFaults, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
