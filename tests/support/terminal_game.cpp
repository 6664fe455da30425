/*
 * Plays the client from a test through its text screen, against a backend started for that test.
 * SetUp installs process-wide clock, log, reachability and language state, Launch builds the app
 * on top of it, and TearDown takes both down again. Frames run only when a helper asks for them.
 * The WaitFor family limits the wait in game time, the RunUntil family in real time. The admin and
 * backend calls go to the server over HTTP, past the client.
 */
#include "tests/support/terminal_game.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <thread>

#include "engine/assets/asset_registry.h"
#include "engine/core/device_clock.h"
#include "engine/core/localization.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/net/curl_http_transport.h"
#include "engine/net/reachability.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "game/scenes/game_scenes.h"

namespace testsupport {

using nlohmann::json;

namespace {

BackendOptions BackendWith(const std::vector<std::string>& args) {
    BackendOptions backend;
    backend.args = args;
    return backend;
}

// No answer gives null and a malformed body gives a discarded value instead of an exception. The
// status is not looked at, so an error's JSON body comes back like any other.
json Parsed(const httplib::Result& result) { return result ? json::parse(result->body, nullptr, false) : json(); }

}  // namespace

// Members initialise in declaration order, so options has to be declared ahead of backend and dir,
// which read it.
TerminalGame::TerminalGame(TerminalGameOptions given)
    : options(std::move(given)), backend(BackendWith(options.backendArgs)), dir(options.dirPrefix) {}

void TerminalGame::SetUp() {
    // A failed ASSERT here skips the test body but not TearDown, which therefore has to cope with
    // an app that was never launched.
    ASSERT_TRUE(backend.Started()) << backend.Describe();
    if (options.stillClock) engine::DeviceClock::Set(engine::DeviceClock::NowUnixMilliseconds());
    engine::Log::SetEnabled(true);
    // The sink captures this, so TearDown must replace it before the object goes. Lines are kept
    // and printed only if the test fails.
    engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
    if (options.verifiedNetwork)
        engine::ReachabilityChecker::SetCurrent(
            std::make_shared<engine::SettableReachability>(engine::NetworkStatus::NetVerified));
    else
        engine::ReachabilityChecker::SetCurrent(std::make_shared<engine::ServerReachability>());
    if (options.english) {
        std::ifstream table(std::string(VARNELS_SOURCE_DIR) + "/data/localization/en.json");
        std::stringstream text;
        text << table.rdbuf();
        ASSERT_TRUE(engine::Localization::LoadJson(text.str()));
    }
    if (options.launchInSetUp) Launch();
}

void TerminalGame::TearDown() {
    // Going first lets the lines logged while the app closes into the dump below; DescribeFailure
    // then runs without app or frontend.
    Kill();
    if (HasFailure()) {
        for (const auto& line : logLines) std::cerr << line << "\n";
        DescribeFailure();
    }
    engine::Log::SetSink({});
    engine::Log::SetEnabled(false);
    if (options.english) engine::Localization::Clear();
    engine::ReachabilityChecker::SetCurrent(nullptr);
    if (options.stillClock) engine::DeviceClock::UseSystemClock();
}

void TerminalGame::Launch() {
    json settings = {{"serverAddress", backend.Address()}, {"passPhrase", "VARNELSLOCAL2026"}, {"dataDir", dir / "data"}};
    // The test's own settings win over the defaults above wherever the keys match.
    settings.update(options.settings);
    engine::Settings::Reset(settings);
    engine::HttpTransport::SetCurrent(std::make_shared<engine::CurlHttpTransport>());
    app = std::make_unique<engine::App>();
    frontend = std::make_unique<engine::TerminalFrontend>(*app, [this](double s) { Advance(s); });
    app->Extension<engine::AssetRegistry>().SetDataRoot(std::string(VARNELS_SOURCE_DIR) + "/data");
    GameScenes::RegisterAll(*app);
    app->LoadSceneNow(GameScenes::kStartScene);
    Advance(0.1);
}

// The frontend refers to the app, so it goes first. The backend and the data directory stay, so a
// later Launch meets what the previous run left there.
void TerminalGame::Kill() {
    frontend.reset();
    app.reset();
    engine::HttpTransport::SetCurrent(nullptr);
}

void TerminalGame::Advance(double seconds) {
    // Whole frames at 60 a second, rounded down but at least one: 0.1 gives 6, and 0.01 gives 1
    // rather than none.
    const int frames = std::max(1, static_cast<int>(seconds * 60));
    for (int i = 0; i < frames; ++i) {
        app->RunFrame(1.0 / 60.0);
        std::this_thread::sleep_for(options.frameSleep);
    }
}

bool TerminalGame::WaitFor(const std::function<bool(const std::string&)>& done, double maxSeconds) {
    // Time is counted in game steps of 0.1 seconds, however long they really take.
    for (double t = 0; t < maxSeconds; t += 0.1) {
        const std::string screen = frontend->Screen();
        OnScreen(screen);
        if (done(screen)) return true;
        Advance(0.1);
    }
    // One more look, so that what the last step brought still counts; with maxSeconds 0 this is
    // the only check.
    const std::string screen = frontend->Screen();
    OnScreen(screen);
    return done(screen);
}

bool TerminalGame::WaitForScreen(const std::string& text, double maxSeconds) {
    return WaitFor([&](const std::string& screen) { return Has(screen, text); }, maxSeconds);
}

bool TerminalGame::WaitForRoll(double maxSeconds) {
    return WaitFor(
        [this](const std::string& screen) {
            if (screen.rfind("== GameplayScreen ==", 0) != 0)
                for (const auto& answer : options.rollAnswers)
                    if (Tappable(screen, answer + "\n")) {
                        OnAnswer(answer);
                        frontend->Execute("tap " + answer);
                        // The screen text predates the tap, so the roll check waits for the next
                        // pass. One answer is given per pass, the earliest in rollAnswers first.
                        return false;
                    }
            auto* session = GameplayManager::Instance();
            return Tappable(screen, "Roll\n") && session && session->state() == GameplayState::RollReady;
        },
        maxSeconds);
}

void TerminalGame::SignInAndPlay() {
    ASSERT_TRUE(WaitForScreen("Play as guest")) << frontend->Screen();
    Tap("Play as guest");
    ASSERT_TRUE(WaitForRoll(60)) << frontend->Screen();
    uid = PlayerManager::Instance()->GetPlayerId();
    ASSERT_FALSE(uid.empty());
}

void TerminalGame::Tap(const std::string& label, double maxSeconds) {
    // A label of digits only, such as 12, goes to the frontend without waiting. The empty check is
    // needed because all_of is true for an empty string.
    const bool byNumber =
        !label.empty() && std::all_of(label.begin(), label.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!byNumber) {
        // A call in flight covers the screen for a moment.
        EXPECT_TRUE(WaitFor([&](const std::string& screen) { return TappableHolding(screen, label); }, maxSeconds))
            << "no \"" << label << "\" to tap on:\n"
            << frontend->Screen();
    }
    auto result = frontend->Execute("tap " + label);
    ASSERT_TRUE(result.ok) << result.message << "\n" << frontend->Screen();
}

bool TerminalGame::RunUntil(const std::function<bool(const std::string&)>& done) {
    return RunUntil(done, options.runLimit);
}

bool TerminalGame::RunUntil(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const std::string screen = frontend->Screen();
        OnScreen(screen);
        // Checked ahead of the deadline, so the condition is judged at least once even with a zero
        // limit.
        if (done(screen)) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        app->RunFrame(1.0 / 60.0);
        std::this_thread::sleep_for(options.frameSleep);
    }
}

bool TerminalGame::RunUntilShown(const std::string& text) {
    return RunUntil([&](const std::string& screen) { return Has(screen, text); });
}

bool TerminalGame::RunUntilReadyToRoll() {
    return RunUntil([this](const std::string& screen) {
        // Unlike WaitForRoll, this looks for answers on every screen, and the roll check below
        // still uses the text read before any tap.
        for (const auto& answer : options.rollAnswers)
            if (Tappable(screen, answer + "\n")) {
                OnAnswer(answer);
                frontend->Execute("tap " + answer);
            }
        auto* session = GameplayManager::Instance();
        return Tappable(screen, "Roll\n") && session && session->state() == GameplayState::RollReady;
    });
}

void TerminalGame::TapShown(const std::string& label) {
    // Waits until the spinner has gone as well as for the label; if that never comes, the test
    // fails without tapping.
    ASSERT_TRUE(RunUntil([&](const std::string& screen) {
        return Has(screen, label) && !Has(screen, "== ConnectingSpinner ==");
    })) << "no \"" << label << "\" on:\n"
        << frontend->Screen();
    auto result = frontend->Execute("tap " + label);
    ASSERT_TRUE(result.ok) << result.message << "\n" << frontend->Screen();
}

json TerminalGame::AdminGet(const std::string& path) {
    httplib::Client client("127.0.0.1", backend.Port());
    auto result = client.Get(path.c_str());
    // An error's body is no record.
    if (!result || result->status != 200) return json();
    return Parsed(result);
}

json TerminalGame::Admin(const std::string& path, const json& body) {
    httplib::Client client("127.0.0.1", backend.Port());
    return Parsed(client.Post(path.c_str(), body.dump(), "application/json"));
}

// For calls that must succeed: any status but 200 fails the test, though the ASSERT leaves only
// this function and the caller runs on.
void TerminalGame::AdminPost(const std::string& path, const json& body) {
    httplib::Client client("127.0.0.1", backend.Port());
    auto result = client.Post(path.c_str(), body.dump(), "application/json");
    ASSERT_TRUE(result && result->status == 200) << path << ": " << (result ? result->body : "no answer");
}

json TerminalGame::Backend(const std::string& path, const std::optional<json>& body) {
    httplib::Client client("127.0.0.1", backend.Port());
    httplib::Headers headers;
    // Paths starting with /__ go without a token; others carry the current player's, so a
    // PlayerManager must exist by then. A body makes the call a POST, none a GET.
    if (path.rfind("/__", 0) != 0)
        headers = {{"Authorization", "Bearer " + PlayerManager::Instance()->playerCredentials.jwtToken}};
    return Parsed(body ? client.Post(path.c_str(), headers, body->dump(), "application/json")
                       : client.Get(path.c_str(), headers));
}

std::string TerminalGame::Match(const std::string& screen, const std::string& pattern) {
    std::smatch m;
    // Returns the first capture group, so the pattern needs one: "Rolls: (\d+)" on "Rolls: 50"
    // gives "50". No match gives an empty string.
    return std::regex_search(screen, m, std::regex(pattern)) ? m[1].str() : std::string();
}

}  // namespace testsupport
