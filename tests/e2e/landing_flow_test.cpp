// The built client against the built local backend on a fresh data directory, driven by a script of
// the terminal front end: the landing screen's sign-in, the whole start-up chain and the starting
// world it ends in, then a second launch on the same data directory, which goes on from the world to
// the homepage, the profile and its settings. A second script runs the same with faults in the
// backend and still gets there, with nothing sent twice that should not be.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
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

constexpr const char* kLanding = "== LandingScreen ==";
constexpr const char* kGameplay = "== GameplayScreen ==";
constexpr const char* kHomepage = "== HomepageScreen ==";
constexpr const char* kGuestButton = "Play as guest";
constexpr const char* kGoogleButton = "Sign in with Google";

// The start-up chain's calls after the game data, in the order its links send them ("{uid}" stands
// for the player's id), for a new player whose tourneys are still locked; then every world's
// template together.
const std::vector<std::string> kChain = {
    "GET /v1/tournament/common/unclaimed/{uid}", "GET /v1/offer/getUnclaimed/{uid}", "POST /v1/iap/products",
    "POST /v3/userappstatus/welcomeBonus",       "GET /v1/uservarnel/{uid}",         "GET /v1/revenge/{uid}"};
const std::vector<std::string> kWorlds = {"GET /v2/worlds/world_0", "GET /v2/worlds/world_1",
                                          "GET /v2/worlds/world_2", "GET /v2/worlds/world_tourney"};

std::string WithUid(const std::string& call, const std::string& uid) {
    std::string out = call;
    if (auto at = out.find("{uid}"); at != std::string::npos) out.replace(at, 5, uid);
    return out;
}

json Admin(int port, const std::string& path) {
    httplib::Client admin("127.0.0.1", port);
    auto result = admin.Get(path.c_str());
    return result && result->status == 200 ? json::parse(result->body) : json();
}

// "POST /v1/register"-style keys of the API calls the backend saw since the last look, in order.
std::vector<std::string> CallsSeen(int port, size_t& seen) {
    std::vector<std::string> calls;
    const json log = Admin(port, "/__requests");
    size_t index = 0;
    for (auto& r : log["requests"]) {
        if (index++ < seen) continue;
        std::string call = r["method"].get<std::string>() + " " + r["path"].get<std::string>();
        if (call != "GET /") calls.push_back(call);
    }
    seen = index;
    return calls;
}

std::map<std::string, int> Counted(const std::vector<std::string>& calls) {
    std::map<std::string, int> counted;
    for (auto& call : calls) ++counted[call];
    return counted;
}

json LoginRecord(const std::string& dataDir) {
    std::ifstream in(dataDir + "/protected/pcd.dat");
    return json::parse(in, nullptr, false);
}

// One launch of the client under the terminal front end, running a script to its end. The
// screens it printed, one per command (the first before any).
struct Launch {
    testsupport::ProcessResult result;
    std::vector<std::string> screens;

    const std::string& First() const { return screens.front(); }
    const std::string& Last() const { return screens.back(); }
    bool AnyShows(const std::string& text) const {
        for (auto& screen : screens)
            if (screen.find(text) != std::string::npos) return true;
        return false;
    }
};

class LandingFlow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(backend.Started()) << backend.Describe(); }

    Launch Run(const std::vector<std::string>& commands, const json& settings = json::object()) {
        const std::string script = dir / ("script" + std::to_string(++launches) + ".txt");
        std::ofstream(script) << [&] {
            std::string text;
            for (auto& command : commands) text += command + "\n";
            return text;
        }();
        const std::string settingsFile = dir / ("settings" + std::to_string(launches) + ".json");
        std::ofstream(settingsFile) << settings.dump();
        testsupport::ProcessOptions options;
        options.args = {"--script",   script,           "--log",      "--server", backend.Address(),
                        "--data-dir", dir / "client", "--settings", settingsFile};
        testsupport::Process client(testsupport::ClientProgram(), options);
        Launch launch;
        if (!client.Started()) {
            ADD_FAILURE() << client.StartError();
            launch.screens = {""};
            return launch;
        }
        launch.result = client.Wait(180s);
        // Each command is echoed as "> command", the screen after it follows.
        std::string screen;
        std::istringstream out(launch.result.out);
        for (std::string line; std::getline(out, line);) {
            if (line.starts_with("> ")) {
                launch.screens.push_back(screen);
                screen.clear();
                continue;
            }
            screen += line + "\n";
        }
        // Nothing follows the last command, quit.
        if (!screen.empty() || launch.screens.empty()) launch.screens.push_back(screen);
        return launch;
    }
    std::string Uid() const { return LoginRecord(dir / "client").value("playerId", ""); }
    std::vector<std::string> Calls() { return CallsSeen(backend.Port(), seen); }
    void AddFaults(const json& faults) {
        httplib::Client admin("127.0.0.1", backend.Port());
        auto added = admin.Post("/__faults", faults.dump(), "application/json");
        ASSERT_TRUE(added && added->status == 200) << (added ? added->body : "no answer");
    }
    // The calls after the game data: the chain's in order, then the four templates in any order.
    void ExpectTheChain(const std::vector<std::string>& calls, size_t from, const std::string& uid,
                        bool welcomeBonus) {
        std::vector<std::string> expected;
        for (auto& call : kChain)
            if (welcomeBonus || call.find("welcomeBonus") == std::string::npos) expected.push_back(WithUid(call, uid));
        ASSERT_GE(calls.size(), from + expected.size() + kWorlds.size()) << testing::PrintToString(calls);
        EXPECT_EQ(std::vector<std::string>(calls.begin() + from, calls.begin() + from + expected.size()), expected);
        // What the world sends once it is entered may follow.
        const auto templates = calls.begin() + from + expected.size();
        std::vector<std::string> worlds(templates, templates + kWorlds.size());
        std::sort(worlds.begin(), worlds.end());
        EXPECT_EQ(worlds, kWorlds);
    }

    testsupport::BackendProcess backend;
    testsupport::TempDir dir{"varnels-e2e-landing"};
    int launches = 0;
    size_t seen = 0;
};

TEST_F(LandingFlow, ANewPlayerSignsInAsAGuestAndTheChainEndsInTheStartingWorld) {
    auto first = Run({"tap " + std::string(kGuestButton), "wait 5", "quit"});
    EXPECT_EQ(first.result.exitCode, 0) << first.result.Describe();
    ASSERT_GE(first.screens.size(), 3u) << first.result.Describe();
    EXPECT_NE(first.First().find(kLanding), std::string::npos) << first.First();
    EXPECT_NE(first.First().find(kGuestButton), std::string::npos) << first.First();
    EXPECT_NE(first.First().find("Terms of Service"), std::string::npos) << "the legal line";
    EXPECT_NE(first.Last().find(kGameplay), std::string::npos) << first.Last();
    EXPECT_NE(first.Last().find("Rolls 75"), std::string::npos) << "50 to start, 25 welcome rolls\n" << first.Last();
    EXPECT_NE(first.result.err.find("Scene loaded: world_0"), std::string::npos);

    const std::string uid = Uid();
    ASSERT_FALSE(uid.empty());
    auto calls = Calls();
    const std::vector<std::string> signIn = {"POST /v1/register", "POST /v1/auth", "GET /v6/gamedata/" + uid};
    ASSERT_GE(calls.size(), signIn.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3), signIn);
    ExpectTheChain(calls, signIn.size(), uid, true);

    // A guest is offered the sign-in again; the saved account signs in, and its welcome rolls are
    // not claimed twice.
    auto second = Run({"tap " + std::string(kGuestButton), "wait 5", "quit"});
    EXPECT_EQ(second.result.exitCode, 0) << second.result.Describe();
    EXPECT_NE(second.First().find(kGuestButton), std::string::npos) << second.First();
    EXPECT_NE(second.Last().find(kGameplay), std::string::npos) << second.Last();
    EXPECT_NE(second.Last().find("Rolls 75"), std::string::npos) << second.Last();
    EXPECT_EQ(Uid(), uid);
    calls = Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2),
              (std::vector<std::string>{"POST /v1/auth", "GET /v6/gamedata/" + uid}));
    ExpectTheChain(calls, 2, uid, false);
}

TEST_F(LandingFlow, ALinkedPlayerSignsInSilentlyOnTheNextLaunch) {
    const json settings = {{"googleSignIn.enabled", true},    {"googleSignIn.token", "tok-landing-e2e"},
                           {"googleSignIn.firstName", "Ann"}, {"googleSignIn.lastName", "Lee"},
                           {"googleSignIn.displayName", "Ann Lee"}, {"googleSignIn.email", "ann.landing@example.test"}};
    auto first = Run({"tap " + std::string(kGoogleButton), "wait 5", "quit"}, settings);
    EXPECT_EQ(first.result.exitCode, 0) << first.result.Describe();
    EXPECT_NE(first.First().find(kGoogleButton), std::string::npos) << first.First();
    EXPECT_NE(first.Last().find(kGameplay), std::string::npos) << first.Last();
    const std::string uid = Uid();
    ASSERT_FALSE(uid.empty());
    EXPECT_EQ(LoginRecord(dir / "client")["socialId"], "GOOGLE");
    Calls();

    // The daily offer comes up over the world; declined, the way leads home, into the shop and back,
    // to the profile and its settings.
    auto second = Run({"wait 5", "tap No thanks", "tap Home", "wait 1", "tap Shop", "tap Back", "tap Profile",
                       "tap Settings", "quit"},
                      settings);
    EXPECT_EQ(second.result.exitCode, 0) << second.result.Describe();
    EXPECT_FALSE(second.AnyShows(kGoogleButton)) << "no sign-in offered to a linked player";
    EXPECT_FALSE(second.AnyShows(kGuestButton));
    ASSERT_EQ(second.screens.size(), 9u) << second.result.Describe();
    EXPECT_NE(second.screens[1].find(kGameplay), std::string::npos) << second.screens[1];
    EXPECT_NE(second.screens[4].find(kHomepage), std::string::npos) << second.screens[4];
    EXPECT_NE(second.screens[5].find("== InstantRollsScreen =="), std::string::npos) << second.screens[5];
    EXPECT_NE(second.screens[5].find("$1.99"), std::string::npos) << "the store's packs\n" << second.screens[5];
    EXPECT_NE(second.screens[6].find(kHomepage), std::string::npos) << second.screens[6];
    const std::string& profile = second.screens[7];
    EXPECT_NE(profile.find("== ProfileScreen =="), std::string::npos) << profile;
    EXPECT_NE(profile.find("Ann Lee"), std::string::npos) << "the linked account's name\n" << profile;
    EXPECT_EQ(profile.find("Connect account"), std::string::npos) << "no link offered when linked\n" << profile;
    const std::string& shownSettings = second.screens[8];
    EXPECT_NE(shownSettings.find("== SettingsScreen =="), std::string::npos) << shownSettings;
    EXPECT_NE(shownSettings.find("Log out"), std::string::npos) << shownSettings;
    EXPECT_NE(shownSettings.find("Delete account"), std::string::npos) << shownSettings;
    EXPECT_EQ(Uid(), uid);
    auto calls = Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2),
              (std::vector<std::string>{"POST /v1/auth", "GET /v6/gamedata/" + uid}))
        << "signed in with the saved login: no registration, no provider link";
    ExpectTheChain(calls, 2, uid, false);
    EXPECT_EQ(second.result.err.find("ann.landing@example.test"), std::string::npos) << "the e-mail was logged";
}

TEST_F(LandingFlow, WithFaultsInTheBackendTheChainStillEndsInTheStartingWorld) {
    AddFaults(json::array({{{"path", "/v6/gamedata"}, {"status", 401}},
                           {{"path", "/v2/worlds/world_1"}, {"status", 500}},
                           {{"path", "/v1/uservarnel"}, {"drop", true}}}));
    // The dropped call waits for the player's answer to the connection popup.
    auto run = Run({"tap " + std::string(kGuestButton), "wait 8", "tap Try Again", "wait 5", "quit"});
    EXPECT_EQ(run.result.exitCode, 0) << run.result.Describe();
    ASSERT_GE(run.screens.size(), 5u) << run.result.Describe();
    EXPECT_NE(run.screens[2].find("No Connection"), std::string::npos) << run.screens[2];
    EXPECT_NE(run.Last().find(kGameplay), std::string::npos) << run.Last();
    EXPECT_NE(run.result.err.find("Request failed"), std::string::npos) << "the failed template is logged";

    const std::string uid = Uid();
    auto counted = Counted(Calls());
    const std::map<std::string, int> expected = {
        {"POST /v1/register", 1},
        {"POST /v1/auth", 2},  // again after the rejected game data
        {"GET /v6/gamedata/" + uid, 2},
        {WithUid(kChain[0], uid), 1},
        {WithUid(kChain[1], uid), 1},
        {WithUid(kChain[2], uid), 1},
        {WithUid(kChain[3], uid), 1},
        {WithUid(kChain[4], uid), 2},  // dropped, then sent again on the player's answer
        {WithUid(kChain[5], uid), 1},
        {kWorlds[0], 1},
        {kWorlds[1], 2},  // failed once, sent again once
        {kWorlds[2], 1},
        {kWorlds[3], 1},
    };
    EXPECT_EQ(counted, expected);
}

}  // namespace
