// The built client against the built local backend, signing in through the providers' stand-in
// kits (scripted in a settings file): a sign-in chosen on the landing screen links the new
// account, a guest links from the connect popup and earns the linking rolls, and a second device
// whose sign-in belongs to an account on the server switches to that account.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <fstream>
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
using testsupport::OutputStream;
using namespace std::chrono_literals;

constexpr const char* kLoaded = "Game data loaded";
// The same constant goes into the settings, is expected back as the record's playerEmail and is
// searched for in the client's log, so all three checks follow it when it changes.
constexpr const char* kEmail = "ann.e2e@example.test";

// Gives the key prefix under which a provider's settings are written. Anything other than FACEBOOK
// or APPLE falls through to the Google prefix, so a misspelt type enables Google without an error.
std::string SettingsPrefix(const std::string& socialType) {
    if (socialType == "FACEBOOK") return "facebookSignIn";
    if (socialType == "APPLE") return "appleSignIn";
    return "googleSignIn";
}

// A settings file with the provider's stand-in enabled and answering with a user.
std::string WriteSettings(const testsupport::TempDir& dir, const std::string& name,
                          const std::string& socialType, const std::string& providerToken, json headless) {
    const std::string prefix = SettingsPrefix(socialType);
    // The caller's headless choices are the base object and the provider's keys are added to it.
    // For GOOGLE with headlessLink the file holds headlessLink beside googleSignIn.enabled,
    // googleSignIn.token and the rest; no other provider is enabled here.
    json settings = std::move(headless);
    settings[prefix + ".enabled"] = true;
    settings[prefix + ".token"] = providerToken;
    settings[prefix + ".displayName"] = "Ann Lee";
    settings[prefix + ".firstName"] = "Ann";
    settings[prefix + ".lastName"] = "Lee";
    settings[prefix + ".email"] = kEmail;
    const std::string path = dir / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // file is therefore complete before its path reaches the client's command line.
    std::ofstream(path) << settings.dump();
    return path;
}

// Reads one of the backend's admin pages as JSON. No answer, or a status other than 200, gives a
// null value: indexing that result with "links" then yields a null of size 0, and the tests' size
// check of 1 fails instead of the helper throwing.
json Admin(int port, const std::string& path) {
    httplib::Client admin("127.0.0.1", port);
    auto result = admin.Get(path.c_str());
    return result && result->status == 200 ? json::parse(result->body) : json();
}

// "POST /v1/social/connect"-style keys of the API calls the backend saw, in order.
std::vector<std::string> CallsSeen(int port) {
    std::vector<std::string> calls;
    const json log = Admin(port, "/__requests");
    for (auto& r : log["requests"]) {
        std::string call = r["method"].get<std::string>() + " " + r["path"].get<std::string>();
        // The world's own dice games run beside the sign-in calls, in an order that depends on timing.
        if (call != "GET /" && !call.starts_with("GET /v2/worlds/") && call.find("/dicegame/") == std::string::npos)
            calls.push_back(call);
    }
    return calls;
}

// The client's login record in its data directory.
json LoginRecord(const std::string& dataDir) {
    std::ifstream in(dataDir + "/protected/pcd.dat");
    std::stringstream text;
    text << in.rdbuf();
    // Parsing runs with exceptions off, so a missing, empty or malformed record gives a discarded
    // value at this point. The tests read the record after stopping the client, when it is no
    // longer being written.
    return json::parse(text.str(), nullptr, false);
}

// Runs a headless client until `lines` have appeared in order in its log, then stops it.
class Client {
public:
    Client(const testsupport::BackendProcess& backend, const std::string& dataDir,
           const std::string& settings)
        : process_(testsupport::ClientProgram(), Options(backend, dataDir, settings)) {}

    ::testing::AssertionResult Reaches(const std::vector<std::string>& lines) {
        if (!process_.Started()) return ::testing::AssertionFailure() << process_.StartError();
        for (auto& wanted : lines) {
            // The 60 seconds apply to each wanted line separately, while the client itself is
            // started with a run time of 90 seconds for the whole list. Matching is by substring,
            // so a wanted text may be just the fixed part of a log line.
            auto line = process_.WaitForLine(
                [&](std::string_view l) { return l.find(wanted) != std::string_view::npos; }, 60s,
                OutputStream::Err);
            if (!line)
                return ::testing::AssertionFailure() << "never reached \"" << wanted << "\"\n"
                                                     << process_.Err();
        }
        return ::testing::AssertionSuccess();
    }
    // Ends the client and hands back its error stream, the same stream Reaches waits on, so the
    // privacy check covers what was logged up to the stop.
    std::string Stop() {
        process_.Stop(SIGTERM);
        return process_.Err();
    }

private:
    // Static because it is called in the constructor's initialiser list, before process_ exists.
    static testsupport::ProcessOptions Options(const testsupport::BackendProcess& backend,
                                               const std::string& dataDir, const std::string& settings) {
        testsupport::ProcessOptions options;
        options.args = {"--headless", "--log",      "--server", backend.Address(), "--data-dir",
                        dataDir,      "--settings", settings,   "--run-seconds",   "90"};
        return options;
    }
    testsupport::Process process_;
};

// Looks for the literal token and e-mail address, so the caller must pass the very token it wrote
// to the settings. The display, first and last names are not checked.
void ExpectNothingPersonalLogged(const std::string& log, const std::string& providerToken) {
    EXPECT_EQ(log.find(providerToken), std::string::npos) << "the provider token was logged";
    EXPECT_EQ(log.find(kEmail), std::string::npos) << "the e-mail address was logged";
}

class ProviderSignIn : public ::testing::TestWithParam<std::string> {};

// The sign-in is chosen before any game data is loaded, so the link comes between authentication
// and the single game data call. The expected call list is compared whole: an extra, missing or
// reordered call fails the test.
TEST_P(ProviderSignIn, TheLandingScreensProviderChoiceLinksTheNewAccount) {
    const std::string socialType = GetParam();
    testsupport::BackendProcess backend;
    ASSERT_TRUE(backend.Started()) << backend.Describe();
    testsupport::TempDir dir("varnels-e2e-social");
    const std::string token = "tok-" + socialType + "-e2e";
    // Declared after the backend and the directory, so it is destroyed before them and neither
    // disappears while the client object still exists.
    Client client(backend, dir / "client",
                  WriteSettings(dir, "settings.json", socialType, token, {{"headlessSignIn", socialType}}));
    ASSERT_TRUE(client.Reaches(
        {"Headless player signs in with " + socialType, "Social connect answered 105", kLoaded}));
    const std::string log = client.Stop();

    EXPECT_EQ(
        CallsSeen(backend.Port()),
        (std::vector<std::string>{"POST /v1/register", "POST /v1/auth", "POST /v1/social/connect",
                                  "GET /v6/gamedata/" + LoginRecord(dir / "client").value("playerId", "")}));
    auto links = Admin(backend.Port(), "/__social")["links"];
    // Stops the test here if the count is wrong, since the next lines index the first link.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]["socialType"], socialType);
    auto record = LoginRecord(dir / "client");
    EXPECT_EQ(record["socialId"], socialType);
    // Ties both sides together: the account the server linked is the one the client saved as its
    // own.
    EXPECT_EQ(links[0]["uid"], record["playerId"]);
    EXPECT_EQ(record["playerEmail"], kEmail);
    ExpectNothingPersonalLogged(log, token);
}

// The provider name becomes the test name's suffix, so a new value may hold only characters
// allowed in a test name, and it needs its own branch in SettingsPrefix unless it is Google.
INSTANTIATE_TEST_SUITE_P(, ProviderSignIn, ::testing::Values("FACEBOOK", "GOOGLE", "APPLE"),
                         [](const auto& info) { return std::string(info.param); });

TEST(SocialLink, AGuestLinksFromTheConnectPopupAndEarnsTheRolls) {
    testsupport::BackendProcess backend;
    ASSERT_TRUE(backend.Started()) << backend.Describe();
    testsupport::TempDir dir("varnels-e2e-social");
    Client client(
        backend, dir / "client",
        WriteSettings(dir, "settings.json", "GOOGLE", "tok-link-e2e", {{"headlessLink", "GOOGLE"}}));
    // The loaded line is wanted twice: once for the guest's start and once for the reload after
    // the link. Stopping at the first would end the run before the connect and rolls calls.
    ASSERT_TRUE(client.Reaches(
        {kLoaded, "Headless player links the account with GOOGLE", "Social connect answered", kLoaded}));
    const std::string log = client.Stop();

    auto record = LoginRecord(dir / "client");
    const std::string uid = record.value("playerId", "");
    EXPECT_EQ(record["socialId"], "GOOGLE");
    // Both game data calls carry the same uid, which shows that linking kept the guest's account
    // rather than moving to another.
    EXPECT_EQ(CallsSeen(backend.Port()),
              (std::vector<std::string>{"POST /v1/register", "POST /v1/auth", "GET /v6/gamedata/" + uid,
                                        "POST /v1/social/connect", "POST /v1/userappstatus/connectRolls",
                                        "GET /v6/gamedata/" + uid}));
    EXPECT_EQ(Admin(backend.Port(), "/__players/" + uid)["balance"]["rolls"], 70)
        << "50 to start, 20 for the link";
    ExpectNothingPersonalLogged(log, "tok-link-e2e");
}

// Two clients share one backend and one provider token but have separate data directories, so the
// server sees the same sign-in coming from two different accounts.
TEST(SocialLink, ASecondDeviceSwitchesToTheAccountThatOwnsItsSignIn) {
    testsupport::BackendProcess backend;
    ASSERT_TRUE(backend.Started()) << backend.Describe();
    testsupport::TempDir dir("varnels-e2e-social");
    const std::string token = "tok-shared-e2e";

    // The first device signs in with Google: a new account holds the sign-in.
    Client first(backend, dir / "first",
                 WriteSettings(dir, "first.json", "GOOGLE", token, {{"headlessSignIn", "GOOGLE"}}));
    ASSERT_TRUE(first.Reaches({"Social connect answered 105", kLoaded}));
    first.Stop();
    const std::string owner = LoginRecord(dir / "first").value("playerId", "");
    // Without an owner id the later comparisons would prove nothing: an empty id would reduce the
    // expected last call to the bare game data path.
    ASSERT_FALSE(owner.empty());

    // The second plays as a guest, links the same sign-in and takes the account found.
    Client second(backend, dir / "second",
                  WriteSettings(dir, "second.json", "GOOGLE", token,
                                {{"headlessLink", "GOOGLE"}, {"headlessAccountFound", "continue"}}));
    // The first device's connect was answered 105, this one 102, which leads to the account-found
    // popup. The scripted "continue" accepts the switch, and the last loaded line belongs to the
    // owner's data.
    ASSERT_TRUE(
        second.Reaches({kLoaded, "Social connect answered 102", "answers the account-found popup: continue",
                        "Switching to the account that owns the sign-in", kLoaded}));
    const std::string log = second.Stop();

    auto record = LoginRecord(dir / "second");
    EXPECT_EQ(record["playerId"], owner);
    EXPECT_EQ(record["socialId"], "GOOGLE");
    // The switch must leave the client with a token saved for the account, not just the new player
    // id.
    EXPECT_FALSE(record.value("jwtToken", "").empty());
    // The backend's log holds the calls of both devices in one list, so just the last is compared.
    auto calls = CallsSeen(backend.Port());
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "GET /v6/gamedata/" + owner) << "the found account's game data is loaded last";
    auto links = Admin(backend.Port(), "/__social")["links"];
    // Still one link after two connects: the second device's attempt added none for its guest
    // account.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]["uid"], owner) << "the sign-in stays with its account";
    ExpectNothingPersonalLogged(log, token);
}

}  // namespace
