// Runs of the built client, as a user starts it: its command line, its settings, its exit codes,
// and headless runs against the real local backend.
#include "app/client.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/backend_process.h"
#include "tests/support/net/loopback_server.h"
#include "tests/support/process_runner.h"
#include "tests/support/programs.h"
#include "tests/support/temp_dir.h"

namespace {

using client::ExitCode;
using nlohmann::json;
using testsupport::BackendOptions;
using testsupport::BackendProcess;
using testsupport::Process;
using testsupport::ProcessOptions;
using testsupport::ProcessResult;
using namespace std::chrono_literals;

int Code(ExitCode code) { return static_cast<int>(code); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test has a directory of its own: the client's data directory and settings files live in it,
// and $XDG_DATA_HOME points into it so that no run touches the user's own data.
class ClientRun : public ::testing::Test {
protected:
    testsupport::TempDir dir{"varnels-client"};
    std::string dataDir = dir / "data";

    ProcessOptions Options(std::vector<std::string> args) const {
        ProcessOptions options;
        options.args = std::move(args);
        options.setEnv = {{"XDG_DATA_HOME", dir / "xdg"}};
        return options;
    }
    ProcessResult Run(std::vector<std::string> args) const {
        return testsupport::RunProcess(testsupport::ClientProgram(), Options(std::move(args)));
    }
    // A headless run of the given seconds against the server, on this test's data directory.
    std::vector<std::string> Headless(const std::string& server, double seconds) const {
        return {"--headless", "--run-seconds", std::to_string(seconds), "--server", server, "--data-dir", dataDir};
    }
    std::string WriteSettings(const std::string& text, const std::string& name = "settings.json") const {
        std::string path = dir / name;
        std::ofstream(path) << text;
        return path;
    }
};

json Get(const BackendProcess& backend, const std::string& path) {
    httplib::Client client("127.0.0.1", backend.Port());
    auto result = client.Get(path.c_str());
    return result ? json::parse(result->body, nullptr, false) : json();
}

int Post(const BackendProcess& backend, const std::string& path, const json& body) {
    httplib::Client client("127.0.0.1", backend.Port());
    auto result = client.Post(path.c_str(), body.dump(), "application/json");
    return result ? result->status : 0;
}

std::vector<std::string> PathsReceived(const BackendProcess& backend) {
    std::vector<std::string> paths;
    auto log = Get(backend, "/__requests");
    // Only the game's calls: the client's reachability check asks for "/".
    for (auto& r : log["requests"])
        if (auto path = r.value("path", ""); path != "/") paths.push_back(path);
    return paths;
}

TEST_F(ClientRun, RefusesAnUnusableSettingsFileWithOneLineWithoutLog) {
    struct Case {
        std::string text;  // empty: no file at all
        std::string said;
    };
    const std::vector<Case> cases = {
        {"", "cannot read the settings file"},
        {"{\"serverAddress\": ", "is not valid JSON"},
        {"[1, 2]", "must hold a JSON object, not an array"},
        {"{\"serverAddress\": 42}", "setting \"serverAddress\" must be a string, not a number"},
        {"{\"dataRoot\": [1]}", "setting \"dataRoot\" must be a string, not an array"},
        {"{\"passPhrase\": 12345678}", "setting \"passPhrase\" must be a string, not a number"},
        {"{\"versionCode\": 1.5}",
         "setting \"versionCode\" must be a string or a whole number, not a number"},
        {"{\"activeNetworkType\": 1.5}",
         "setting \"activeNetworkType\" must be a whole number, not a fraction"},
        {"{\"maxReplyBytes\": \"1\"}",
         "setting \"maxReplyBytes\" must be a whole number from 0 up, not a string"},
        {"{\"ads.rewardedVideoAvailable\": \"yes\"}", "must be true or false, not a string"},
        {"{\"googleSignIn.enabled\": 1}",
         "setting \"googleSignIn.enabled\" must be true or false, not a number"},
        {"{\"facebookSignIn.token\": 12345678}", "must be a string, not a number"},
        {"{\"ads.playSeconds\": -2}", "must be a number from 0 up, not a negative number"},
        {"{\"headlessPopupPresses\": -1}", "must be a whole number from 0 up, not a negative number"},
        {"{\"headlessPopupWaitSeconds\": null}", "must be a number from 0 up, not null"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        auto& c = cases[i];
        std::string path = c.text.empty() ? dir / "missing.json" : WriteSettings(c.text, std::to_string(i) + ".json");
        auto result = Run({"--settings", path, "--data-dir", dataDir});
        EXPECT_EQ(result.exitCode, Code(ExitCode::BadStart)) << c.text << "\n" << result.Describe();
        EXPECT_TRUE(result.err.starts_with("varnels: ") && Contains(result.err, c.said) && Contains(result.err, path))
            << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(Contains(result.err, "12345678")) << "a setting's value is never shown";
        EXPECT_FALSE(std::filesystem::exists(dataDir)) << "nothing starts after a refused setting";
    }
}

// A settings file is read only when it is a regular file of a settings file's size: a pipe in its
// place would hang the start, /dev/zero would fill the memory.
TEST_F(ClientRun, RefusesASettingsFileThatIsAPipeADeviceOrHuge) {
    const std::string fifo = dir / "settings.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge =
        WriteSettings("{\"x\": \"" + std::string(2 * 1024 * 1024, 'x') + "\"}", "huge.json");
    for (const auto& [path, said] :
         std::vector<std::pair<std::string, std::string>>{{fifo, "not a regular file"},
                                                          {"/dev/zero", "not a regular file"},
                                                          {huge, "larger than 1048576 bytes"}}) {
        auto result = testsupport::RunProcess(testsupport::ClientProgram(),
                                              Options({"--settings", path, "--data-dir", dataDir}), 20s);
        EXPECT_FALSE(result.timedOut) << path;
        EXPECT_EQ(result.exitCode, Code(ExitCode::BadStart)) << path << "\n" << result.Describe();
        EXPECT_TRUE(Contains(result.err, "cannot read the settings file " + path) &&
                    Contains(result.err, said))
            << result.err;
    }
}

TEST_F(ClientRun, RefusesARunTimeThatIsNotANumberOfSeconds) {
    for (std::string bad : {"nan", "inf", "-1", "x", "1e400", "2s", ""}) {
        auto result = Run({"--run-seconds", bad, "--data-dir", dataDir});
        EXPECT_EQ(result.exitCode, Code(ExitCode::BadStart)) << bad << "\n" << result.Describe();
        EXPECT_TRUE(Contains(result.err, "--run-seconds: expects a number of seconds")) << bad << ": " << result.err;
    }
    auto unknown = Run({"--nope"});
    EXPECT_EQ(unknown.exitCode, Code(ExitCode::BadStart)) << unknown.Describe();
}

TEST_F(ClientRun, SaysWhyTheDataDirectoryCannotBeUsed) {
    std::ofstream(dir / "a-file") << "x";
    // The last --data-dir holds, as when scripts/run's is overridden.
    auto result = Run({"--data-dir", dataDir, "--data-dir", dir / "a-file/data", "--run-seconds", "0.1"});
    EXPECT_EQ(result.exitCode, Code(ExitCode::DataDirUnusable)) << result.Describe();
    EXPECT_TRUE(result.err.starts_with("varnels: cannot use the data directory " + dir / "a-file/data"))
        << result.err;
    EXPECT_TRUE(Contains(result.err, "Not a directory")) << result.err;
}

// A directory the client cannot write in stores nothing: the start stops there instead of registering
// a new guest at every launch. (Root writes anywhere on a disk: a directory of the process file system
// stands in for one then.)
TEST_F(ClientRun, RefusesADataDirectoryItCannotWriteIn) {
    std::string readOnly = dir / "read-only";
    if (::geteuid() == 0) {
        readOnly = "/proc/self/fdinfo";
    } else {
        std::filesystem::create_directories(readOnly);
        std::filesystem::permissions(readOnly, std::filesystem::perms(0500));
    }
    auto result = Run({"--headless", "--run-seconds", "0.5", "--data-dir", readOnly});
    EXPECT_EQ(result.exitCode, Code(ExitCode::DataDirUnusable)) << result.Describe();
    EXPECT_TRUE(result.err.starts_with("varnels: cannot use the data directory " + readOnly +
                                       " (cannot write in it: "))
        << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

// Two clients on one directory would break each other's saves; the second stops before it touches
// anything, the first one's temporary file among it.
TEST_F(ClientRun, ASecondClientOnTheSameDataDirectoryStopsSayingItIsInUse) {
    BackendProcess backend;
    ASSERT_TRUE(backend.Started()) << backend.Describe();
    Process first(testsupport::ClientProgram(),
                  Options({"--headless", "--log", "--run-seconds", "30", "--server", backend.Address(),
                           "--data-dir", dataDir}));
    ASSERT_TRUE(first.Started()) << first.StartError();
    ASSERT_TRUE(first.WaitForLine([](std::string_view l) { return l.find("Game data loaded") != l.npos; },
                                  30s, testsupport::OutputStream::Err))
        << first.Err();
    const auto live = std::filesystem::path(dataDir) / ".pcd.dat.tmp-LIVE01";
    std::ofstream(live) << "being written";
    auto second = Run(Headless(backend.Address(), 1));
    EXPECT_EQ(second.exitCode, Code(ExitCode::DataDirUnusable)) << second.Describe();
    EXPECT_EQ(second.err,
              "varnels: cannot use the data directory " + dataDir + " (it is in use by another client)\n");
    EXPECT_TRUE(std::filesystem::exists(live)) << "the other client's file is left alone";
    int registrations = 0;
    for (auto& path : PathsReceived(backend)) registrations += path == "/v1/register";
    EXPECT_EQ(registrations, 1);
    first.Stop(SIGTERM);
}

// A terminal script whose command cannot be carried out ends with code 1 and a line saying so.
TEST_F(ClientRun, AFailedScriptCommandEndsWithItsCodeAndALine) {
    const std::string script = WriteSettings("tap Nothing Like This\nquit\n", "steps.txt");
    auto result = Run({"--script", script, "--scene", "BoardTester", "--data-dir", dataDir});
    EXPECT_EQ(result.exitCode, 1) << result.Describe();
    EXPECT_TRUE(result.err.ends_with("varnels: a command of the terminal script could not be carried out\n"))
        << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

TEST_F(ClientRun, HelpSaysWhatAHeadlessRunDoes) {
    auto result = Run({"--help"});
    EXPECT_EQ(result.exitCode, 0) << result.Describe();
    auto line = result.out.substr(result.out.find("--headless"));
    line = line.substr(0, line.find('\n'));
    EXPECT_TRUE(Contains(line, "scripted player")) << line;
    EXPECT_FALSE(Contains(result.out, "window")) << result.out;
}

TEST_F(ClientRun, HeadlessRunThatSignsInExitsZeroAndSaysNothing) {
    BackendProcess backend;
    ASSERT_TRUE(backend.Started()) << backend.Describe();
    auto result = Run(Headless(backend.Address(), 5));
    EXPECT_EQ(result.exitCode, 0) << result.Describe() << backend.Describe();
    EXPECT_EQ(result.err, "");
    auto paths = PathsReceived(backend);
    ASSERT_GE(paths.size(), 3u);
    EXPECT_EQ(paths[0], "/v1/register");
    EXPECT_EQ(paths[1], "/v1/auth");
    EXPECT_TRUE(paths[2].starts_with("/v6/gamedata/")) << paths[2];
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dataDir) / "pld.dat")) << "the local data is saved";
}

// A headless run that does not end signed in with no error popup: its code and its one line.
struct FailedRunCase {
    const char* name;
    json faults;  // rules for the backend; null: no backend at all
    double seconds;
    ExitCode code;
    const char* said;
};

void PrintTo(const FailedRunCase& c, std::ostream* os) { *os << c.name; }

class FailedHeadlessRun : public ClientRun, public ::testing::WithParamInterface<FailedRunCase> {};

TEST_P(FailedHeadlessRun, ExitsWithItsCodeAndSaysWhy) {
    auto& c = GetParam();
    std::unique_ptr<BackendProcess> backend;
    std::string server = "http://127.0.0.1:" + std::to_string(testsupport::UnusedLoopbackPort());
    if (!c.faults.is_null()) {
        backend = std::make_unique<BackendProcess>();
        ASSERT_TRUE(backend->Started()) << backend->Describe();
        ASSERT_EQ(Post(*backend, "/__faults", c.faults), 200);
        server = backend->Address();
    }
    // The popup is left alone so that the run ends on it.
    auto args = Headless(server, c.seconds);
    args.insert(args.end(), {"--settings", WriteSettings("{\"headlessPopupPresses\": 0}")});
    auto result = Run(args);
    EXPECT_EQ(result.exitCode, Code(c.code)) << result.Describe();
    EXPECT_EQ(result.err, std::string("varnels: the headless run ") + c.said + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedHeadlessRun,
    ::testing::Values(
        FailedRunCase{"NoServer", nullptr, 1.5, ExitCode::NoConnectionPopup, "ended on the no-connection popup"},
        // The first failure is re-sent once after a pause; the second one shows the popup.
        FailedRunCase{"ServerError", json{{"path", "/v1/register"}, {"status", 500}, {"times", -1}}, 5,
                      ExitCode::ServerErrorPopup, "ended on the server-error popup"},
        FailedRunCase{"SlowServer", json{{"path", "/v1/register"}, {"delayMs", 3000}}, 1.0, ExitCode::NotSignedIn,
                      "ended before the player was signed in"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClientRun, BlockedAccountEndsOnTheAccountLockedPopup) {
    BackendProcess backend;
    ASSERT_TRUE(backend.Started()) << backend.Describe();
    ASSERT_EQ(Run(Headless(backend.Address(), 5)).exitCode, 0);
    std::string uid;
    for (auto& path : PathsReceived(backend))
        if (path.starts_with("/v6/gamedata/")) uid = path.substr(std::string("/v6/gamedata/").size());
    ASSERT_FALSE(uid.empty());
    ASSERT_EQ(Post(backend, "/__players/" + uid, {{"status", "BLOCKED"}}), 200);

    // Left alone: pressing its button would go back to the sign-in choices and register anew.
    auto args = Headless(backend.Address(), 3);
    args.insert(args.end(), {"--settings", WriteSettings("{\"headlessPopupPresses\": 0}")});
    auto result = Run(args);
    EXPECT_EQ(result.exitCode, Code(ExitCode::AccountLockedPopup)) << result.Describe();
    EXPECT_EQ(result.err, "varnels: the headless run ended on the account-locked popup\n");
}

TEST_F(ClientRun, ReturningPlayerUnknownToAWipedBackendRegistersAnew) {
    {
        BackendProcess first;
        ASSERT_TRUE(first.Started()) << first.Describe();
        auto result = Run(Headless(first.Address(), 5));
        ASSERT_EQ(result.exitCode, 0) << result.Describe();
    }
    // A backend with an empty database: the saved player id means nothing to it.
    BackendProcess wiped;
    ASSERT_TRUE(wiped.Started()) << wiped.Describe();
    auto result = Run(Headless(wiped.Address(), 6));
    EXPECT_EQ(result.exitCode, 0) << result.Describe() << wiped.Describe();
    auto paths = PathsReceived(wiped);
    ASSERT_GE(paths.size(), 4u);
    EXPECT_EQ(paths[0], "/v1/auth") << "the saved login is tried first";
    EXPECT_EQ(paths[1], "/v1/register");
    EXPECT_EQ(paths[2], "/v1/auth");
}

TEST_F(ClientRun, ReachesABackendThatComesUpAfterTheClient) {
    const int port = testsupport::UnusedLoopbackPort();
    ASSERT_GT(port, 0);
    auto args = Headless("http://127.0.0.1:" + std::to_string(port), 15);
    args.insert(args.end(), {"--log", "--settings", WriteSettings("{\"headlessPopupWaitSeconds\": 0.3}")});
    Process client(testsupport::ClientProgram(), Options(args));
    ASSERT_TRUE(client.Started()) << client.StartError();
    // Once the popup has been answered with nothing listening, the backend comes up.
    auto pressed = client.WaitForLine(
        [](std::string_view line) { return line.find("presses the error popup's button (1 of") != line.npos; }, 20s,
        testsupport::OutputStream::Err);
    ASSERT_TRUE(pressed) << client.Err();
    BackendOptions options;
    options.port = port;
    BackendProcess backend(options);
    ASSERT_TRUE(backend.Started()) << backend.Describe();

    auto result = client.Wait();
    EXPECT_EQ(result.exitCode, 0) << result.Describe();
    auto paths = PathsReceived(backend);
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/v1/auth"), paths.end()) << backend.Describe();
}

}  // namespace
