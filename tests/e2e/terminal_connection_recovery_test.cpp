// The built client in the terminal front end, driven line by line through a script it reads from a
// pipe, against the built local backend: the backend goes away while the start-up after the sign-in
// is still loading, the client shows the connection error (and keeps it after a retry while the
// backend is away), and once it is back one press of the retry finishes the loading, enters the world
// and runs the session-start popups to their end, each request reaching the backend once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "tests/support/backend_process.h"
#include "tests/support/process_runner.h"
#include "tests/support/programs.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;
using testsupport::OutputStream;
using namespace std::chrono_literals;

// The world template the start-up asks for last is held this long by the first backend.
constexpr const char* kHeldTemplate = "/v2/worlds/world_2";

bool BackendSaw(int port, const std::string& path) {
    httplib::Client admin("127.0.0.1", port);
    auto result = admin.Get("/__requests");
    if (!result || result->status != 200) return false;
    const auto log = json::parse(result->body);
    for (const auto& r : log["requests"])
        if (r["path"].get<std::string>().starts_with(path)) return true;
    return false;
}

class TerminalConnectionRecovery : public ::testing::Test {
protected:
    void SetUp() override {
        fifo = data / "commands";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // Read and write, so that neither side's open waits for the other.
        commands = ::open(fifo.c_str(), O_RDWR);
        ASSERT_GE(commands, 0);
    }
    void TearDown() override {
        if (commands >= 0) ::close(commands);
    }

    void Send(const std::string& line) {
        std::string text = line + "\n";
        ASSERT_EQ(::write(commands, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // The client's next screen line that holds the text.
    bool Shows(const std::string& text, std::chrono::milliseconds timeout = 60s) {
        return client
            ->WaitForLine([&](std::string_view line) { return line.find(text) != std::string::npos; },
                          timeout, OutputStream::Out)
            .has_value();
    }
    // Lets the client run a second at a time until its screen shows the text.
    bool ShowsWhileWaiting(const std::string& text, int seconds = 90) {
        if (Shows(text, 3s)) return true;
        for (int i = 0; i < seconds; ++i) {
            Send("wait 1");
            // The text may come before this wait starts, or on the screen after it.
            auto line = client->WaitForLine(
                [&](std::string_view l) { return l.find(text) != std::string::npos || l == "> wait 1"; }, 60s,
                OutputStream::Out);
            if (!line) return false;
            if (line->find(text) != std::string::npos || Shows(text, 3s)) return true;
        }
        return false;
    }
    // Runs a command and waits until the client has taken it.
    void Run(const std::string& command) {
        Send(command);
        ASSERT_TRUE(Shows("> " + command)) << Describe();
    }
    std::string Describe() const {
        return "--- client stdout ---\n" + client->Out() + "\n--- client stderr ---\n" + client->Err();
    }

    testsupport::TempDir data{"varnels-e2e-terminal"};
    std::filesystem::path fifo;
    int commands = -1;
    std::unique_ptr<testsupport::Process> client;
};

TEST_F(TerminalConnectionRecovery, ShowsTheConnectionErrorWhileTheBackendIsAwayAndRecoversWhenItIsBack) {
    // The backend's data outlives the first process, for the second to start on.
    testsupport::TempDir backendData("varnels-e2e-backend");
    testsupport::BackendOptions first;
    first.dir = backendData.Path();
    auto backend = std::make_unique<testsupport::BackendProcess>(first);
    ASSERT_TRUE(backend->Started()) << backend->Describe();
    const int port = backend->Port();
    const auto backendDir = backend->Dir();
    const std::string address = backend->Address();
    {
        httplib::Client admin("127.0.0.1", port);
        json hold = json::array({{{"path", kHeldTemplate}, {"delayMs", 60000}}});
        auto added = admin.Post("/__faults", hold.dump(), "application/json");
        ASSERT_TRUE(added && added->status == 200);
    }

    testsupport::ProcessOptions options;
    options.args = {"--script", fifo.string(), "--log", "--server", address, "--data-dir", data / "client"};
    client = std::make_unique<testsupport::Process>(testsupport::ClientProgram(), options);
    ASSERT_TRUE(client->Started()) << client->StartError();

    // The landing screen, then the guest sign-in; the loading goes on until the held template.
    ASSERT_TRUE(ShowsWhileWaiting("Play as guest")) << Describe();
    Send("tap play as guest");
    bool held = false;
    for (int i = 0; i < 30 && !held; ++i) {
        Run("wait 1");
        for (int poll = 0; poll < 20 && !(held = BackendSaw(port, kHeldTemplate)); ++poll)
            std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(held) << Describe();

    // The backend goes away with the template still unanswered.
    backend->Program().Stop(SIGKILL);
    backend.reset();
    ASSERT_TRUE(ShowsWhileWaiting("== ErrorPopup ==")) << Describe();
    ASSERT_TRUE(Shows("No Connection")) << Describe();
    ASSERT_TRUE(Shows("[1] Try Again")) << Describe();

    // A retry while it is still away: the check finds no server, nothing goes out, the popup stays.
    const size_t away = client->Out().size();
    Run("tap try again");
    Run("wait 3");
    ASSERT_TRUE(Shows("No Connection", 10s)) << Describe();

    // The backend comes back on the same address and data; one press finishes the loading, the
    // world is entered and its session start shows its popup over the gameplay screen.
    testsupport::BackendOptions again;
    again.port = port;
    again.dir = backendDir;
    testsupport::BackendProcess restarted(again);
    ASSERT_TRUE(restarted.Started()) << restarted.Describe();
    Run("tap try again");
    ASSERT_TRUE(ShowsWhileWaiting("== DailyRewardWatchAdPopup ==")) << Describe();
    const size_t recovered = client->Out().rfind("== DailyRewardWatchAdPopup ==");
    ASSERT_TRUE(Shows("== GameplayScreen ==")) << Describe();
    EXPECT_TRUE(BackendSaw(restarted.Port(), kHeldTemplate)) << "the held template was asked for again";

    // The session-start sequence ends with the player's answer.
    Send("tap no thanks");
    auto ended = client->WaitForLine(
        [](std::string_view line) { return line.find("EndSessionStartSequence()") != std::string::npos; },
        30s, OutputStream::Err);
    EXPECT_TRUE(ended) << Describe();
    Send("quit");
    auto result = client->Wait(30s);
    EXPECT_EQ(result.exitCode, 0) << result.Describe();
    EXPECT_EQ(client->Out().find("== ErrorPopup ==", recovered), std::string::npos)
        << "no error popup once the backend was back\n"
        << Describe();
    EXPECT_EQ(client->Out().find("Oops!", away), std::string::npos) << "a lost request is no server failure";
    // Each request that waited went out once.
    httplib::Client admin("127.0.0.1", restarted.Port());
    auto log = admin.Get("/__requests");
    ASSERT_TRUE(log && log->status == 200);
    std::map<std::string, int> seen;
    const json requests = json::parse(log->body)["requests"];
    for (const auto& r : requests) {
        std::string call = r["method"].get<std::string>() + " " + r["path"].get<std::string>();
        if (call == "GET /") continue;
        EXPECT_EQ(++seen[call], 1) << "sent twice: " << call;
    }
}

}  // namespace
