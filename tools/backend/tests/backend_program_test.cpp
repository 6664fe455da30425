// The varnels-backend program as a user starts it: its command line, its start and its stop.
#include "tests/support/backend_process.h"
#include "tests/support/programs.h"

#include "client_token.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using nlohmann::json;
using testsupport::BackendOptions;
using testsupport::BackendProcess;
using testsupport::ProcessOptions;
using testsupport::RunProcess;

TEST(BackendProgram, ListensOnAFreePortAndStopsCleanlyOnTerm)
{
    BackendProcess backend;
    ASSERT_TRUE(backend.Started()) << backend.Describe();
    EXPECT_EQ(backend.Address(), "http://127.0.0.1:" + std::to_string(backend.Port()));
    httplib::Client client("127.0.0.1", backend.Port());
    // An answered request shows that the program really serves on the port it reported.
    auto result = client.Get("/__requests");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // The exit code and the whole output come from Stop, so they can be checked only after it.
    // Exit code 0 and the word "stopped" together show that the program left by its own shutdown
    // path.
    auto stopped = backend.Stop();
    EXPECT_EQ(stopped.exitCode, 0) << stopped.Describe();
    EXPECT_NE(stopped.out.find("stopped"), std::string::npos);
}

TEST(BackendProgram, RefusesAPortAnotherServerListensOn)
{
    BackendProcess first;
    ASSERT_TRUE(first.Started()) << first.Describe();
    ProcessOptions second;
    // The port is the one the first program got from the system, and that program stays alive to
    // the end of the test, so the clash is certain.
    second.args = {"--port", std::to_string(first.Port()), "--quiet"};
    auto result = RunProcess(testsupport::BackendProgram(), second, std::chrono::seconds(20));
    // Failing to listen exits with 1, while options that are refused exit with 2, as the next test
    // checks.
    EXPECT_EQ(result.exitCode, 1) << result.Describe();
    EXPECT_NE(result.err.find("127.0.0.1:" + std::to_string(first.Port()) + ": the port is already in use"),
              std::string::npos)
        << result.err;
    // The first one keeps every connection.
    httplib::Client client("127.0.0.1", first.Port());
    // Two servers sharing a port could have the connections spread between them, so a single good
    // answer would prove little.
    for (int i = 0; i < 4; ++i) {
        auto answer = client.Get("/__requests");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
    }
}

TEST(BackendProgram, RefusesBadOptionsWithAMessage)
{
    // The message is a piece of the error output, not the whole of it, so each case states just as
    // much as it depends on.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The step name has to match exactly, letter case included: normal_flow is refused although
    // NORMAL_FLOW is a step. 70000 lies above 65535, the highest port number.
    const std::vector<Case> cases = {
        {{"--data-dir", "/nonexistent/varnels-data"}, "--data-dir: Directory does not exist: /nonexistent/varnels-data"},
        {{"--onboarding-step", "NOT_A_STEP"}, "--onboarding-step: NOT_A_STEP not in {"},
        {{"--onboarding-step", "normal_flow"}, "--onboarding-step: normal_flow not in {"},
        {{"--port", "70000"}, "--port"},
        {{"--host", "0.0.0.0"}, "not a loopback address"},
    };
    for (const auto& c : cases) {
        ProcessOptions options;
        // Port 0 comes first, so a case that was wrongly accepted would start on a free port and
        // not fail for a clash with another server.
        options.args = {"--port", "0"};
        options.args.insert(options.args.end(), c.args.begin(), c.args.end());
        auto result = RunProcess(testsupport::BackendProgram(), options);
        EXPECT_EQ(result.exitCode, 2) << c.args[0] << "\n" << result.Describe();
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // Bad options have to be refused before the program begins to listen.
        EXPECT_EQ(result.out.find("listening on"), std::string::npos);
    }
}

TEST(BackendProgram, NewPlayersStartAtTheChosenOnboardingStep)
{
    BackendOptions options;
    // The pass phrase has to be the one the client token below is made with, or the register call
    // is refused and there is no player to look at.
    options.args = {"--onboarding-step", "WELCOME_BONUS_STEP", "--pass-phrase", "TESTPASSPHRASE01", "--quiet"};
    BackendProcess backend(options);
    ASSERT_TRUE(backend.Started()) << backend.Describe();
    httplib::Client client("127.0.0.1", backend.Port());
    auto registered = client.Post("/v1/register", json{{"clientToken", backend::MakeClientToken("TESTPASSPHRASE01")}}.dump(),
                                  "application/json");
    ASSERT_TRUE(registered);
    const std::string uid = json::parse(registered->body).value("uid", "");
    // The /__players path shows the stored player without a bearer token, so registering is enough
    // and no auth call is needed.
    auto player = client.Get(("/__players/" + uid).c_str());
    ASSERT_TRUE(player);
    EXPECT_EQ(json::parse(player->body)["userAppStatus"]["onBoardingStep"], "WELCOME_BONUS_STEP") << player->body;
}

} // namespace
