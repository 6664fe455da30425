#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/frontend/terminal_frontend.h"
#include "tests/support/backend_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/terminal_screen.h"

namespace testsupport {

// What sets one file's games apart from another's.
struct TerminalGameOptions {
    // The backend's command line, e.g. {"--seed", "5", "--quiet"}.
    std::vector<std::string> backendArgs = {};
    std::string dirPrefix = "varnels-e2e";
    // Settings beside the backend's address, the pass phrase and the data directory, e.g. {"versionCode", "2"}.
    nlohmann::json settings = nlohmann::json::object();
    // The English table loaded, as a player reads the texts.
    bool english = true;
    // The device clock stands still unless the test moves it.
    bool stillClock = false;
    // The client starts in SetUp; otherwise the test calls Launch() (and may Kill() and Launch() again).
    bool launchInSetUp = false;
    // The pause after each frame while the backend answers in real time.
    std::chrono::microseconds frameSleep{200};
    // How long the RunUntil waits may take on the wall clock.
    std::chrono::milliseconds runLimit = std::chrono::seconds(30);
    // The popups WaitForRoll and RunUntilReadyToRoll answer on the way, in this order.
    std::vector<std::string> rollAnswers = {};
    // The network taken as verified; otherwise the client finds out itself whether the server answers.
    bool verifiedNetwork = true;
};

// The in-process client with its terminal front end against the real local backend: a backend of
// its own on a free port, a data directory of its own, the client's log kept and printed when the
// test fails, the network verified (unless told otherwise).
class TerminalGame : public ::testing::Test {
protected:
    explicit TerminalGame(TerminalGameOptions options);

    void SetUp() override;
    void TearDown() override;

    // A start of the client on the test's data directory (a new one, the first time).
    void Launch();
    // The client stops where it is: no frame runs after this, nothing is saved on the way out.
    void Kill();

    // The client's own time passes as frames; the backend answers in real time beside it.
    void Advance(double seconds);
    // Frames until the screen satisfies the test, up to maxSeconds of the client's time.
    bool WaitFor(const std::function<bool(const std::string&)>& done, double maxSeconds = 30);
    bool WaitForScreen(const std::string& text, double maxSeconds = 30);
    // Until the roll button takes a throw and the session is ready, the answers' popups tapped away.
    bool WaitForRoll(double maxSeconds = 30);
    // A new guest in the first world, ready to throw; `uid` is theirs.
    void SignInAndPlay();
    // Taps the label (or part of one) once a control with a number holds it; an all-digit label is a
    // number and is tapped at once.
    void Tap(const std::string& label, double maxSeconds = 30);

    // Frames until the screen satisfies the test, up to the run limit on the wall clock.
    bool RunUntil(const std::function<bool(const std::string&)>& done);
    bool RunUntil(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds limit);
    bool RunUntilShown(const std::string& text);
    // RunUntil the roll button takes a throw, tapping the answers as they show.
    bool RunUntilReadyToRoll();
    // Taps the label once it shows and no spinner covers it (on the wall clock).
    void TapShown(const std::string& label);

    // The backend's admin calls ("/__..."): the parsed answer, null without one.
    nlohmann::json AdminGet(const std::string& path);
    nlohmann::json Admin(const std::string& path, const nlohmann::json& body);
    // An admin call that must succeed.
    void AdminPost(const std::string& path, const nlohmann::json& body);
    // A call as the signed-in player (with their token) or, for "/__" paths, an admin call; a POST with a body.
    nlohmann::json Backend(const std::string& path, const std::optional<nlohmann::json>& body = std::nullopt);

    static bool Has(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }
    // The first group of the pattern on the screen, "" when it is not there.
    static std::string Match(const std::string& screen, const std::string& pattern);

    // Every screen a wait looks at, before it is judged.
    virtual void OnScreen(const std::string& /*screen*/) {}
    // A popup WaitForRoll or RunUntilReadyToRoll is about to tap away.
    virtual void OnAnswer(const std::string& /*answer*/) {}
    // More to print after the log when the test has failed.
    virtual void DescribeFailure() {}

    TerminalGameOptions options;
    BackendProcess backend;
    TempDir dir;
    std::unique_ptr<engine::App> app;
    std::unique_ptr<engine::TerminalFrontend> frontend;
    std::vector<std::string> logLines;
    // The signed-in player's id, once a test has one.
    std::string uid;
};

}  // namespace testsupport
