/*
 * Checks a table of server calls against the requests they produce and the reply codes they
 * accept. Each row is run through one parameterized test, which sends the call, compares method,
 * address, headers and body, then repeats it for the remaining reply codes. The test ends by
 * removing the player id and then the player manager, to see which calls are still sent. Separate
 * tests cover bodies built before any game has started and a path rebuilt when a request is sent
 * again. All of them share the fixture's fake transport, whose recorded requests are the evidence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <ostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "game/services/plugins_manager.h"
#include "tests/support/game_fixture.h"

using engine::FakeHttpTransport;
using Cb = GameNetworkManager::Callback;

namespace {

// What a call needs before it may go out. The test uses it twice: a Manager row that is not sent
// for lack of a player id must log a warning naming the call, and once the player manager is gone
// just a None row without the bearer token could still be sent.
enum class Guard { None, Manager, Login };
// A reply that carries no code at all.
constexpr int kNoCode = INT_MIN;

// One row of the call catalogue. The state every row reads is set up by the fixture: player "p-1"
// with token "tok", entered world "world_3", current game "g-9", previous game "g-8", 4 crown hits,
// multiplier 3, stored social login GOOGLE / "st-1", and the three sign-in plugins signed in.
struct CallRow {
    // Also the text searched for in the log when an unsent call has to warn, so it must match the
    // name the warning uses.
    const char* call;
    // Tells apart two rows for the same call. It is joined to the call name to form the test name,
    // which has to be unique and made of letters, digits or underscores.
    const char* variant;
    std::function<void(GameNetworkManager&, Cb, Cb)> send;
    const char* method;
    const char* url;  // after the server address
    bool bearer;
    const char* body;  // exact text, "<any>" for any JSON string; empty: no body
    // Must hold at least one code: the first is the reply to the opening send, from which the
    // request shape is checked.
    std::vector<int> accepted;
    // Codes that arrive with HTTP status 200 and still have to count as failures, because the
    // success rule looks at the code in the body.
    std::vector<int> rejected;
    Guard guard;
    // Says that the body or path can be built without the id. It does not promise a send by
    // itself: a row with the bearer token is still expected to stay unsent.
    bool sentWithoutPlayerId;
    // Whether sending raises OnConnectionStart. The two DiceGameEnd rows set it to false, so
    // ending a game must not raise the event.
    bool busy = true;
    // Changes the shared state for one row, after the fixture's set-up and before the first send.
    // Left empty, the row uses that state as it is.
    std::function<void(PlayerManager&)> arrange = {};
    // A call that is not re-sent on failure reports it to its own error callback instead.
    bool retried = true;
};

// The server's tutorial step: "NORMAL_FLOW" once the tutorial is over.
std::function<void(PlayerManager&)> TutorialAt(const char* step) {
    // Only the pointer is captured, so the step must outlive the returned function; the string
    // literals used here do. The whole status is replaced, which leaves its other fields at their
    // defaults.
    return [step](PlayerManager& player) {
        UserAppStatus status;
        status.onBoardingStep = step;
        player.userAppStatus = status;
    };
}

// Makes a sender for any call that takes just the two callbacks. The member function is a template
// argument, so the lambda captures nothing. Calls with further arguments, such as a world id, have
// their own lambda in the table.
template <auto Op>
auto Plain() {
    return [](GameNetworkManager& n, Cb ok, Cb err) { (n.*Op)(std::move(ok), std::move(err)); };
}

// These two lists have to stand above the table: it copies them while it is being initialized, and
// objects in one source file are initialized in order of definition.
const std::vector<int> kDefaultOk = {200};
// Code 12000 is a success for GetBalance and ClaimAdWatchRolls, so having it here shows that one
// call's success code is not accepted by another.
const std::vector<int> kDefaultBad = {201, 12000, kNoCode};

// The codes show where each rule ends. GetUserAppStatus accepts 13000 and refuses its neighbours
// 12999 and 13001, while GetSocialBonus also accepts a reply with no code. GetBalance refuses even
// 200. Bodies are compared as exact text, so key order matters, and a key whose value is not
// available is absent, as in the Facebook row that runs without plugins.
const std::vector<CallRow> kCalls = {
    {"Register", "", Plain<&GameNetworkManager::Register>(), "POST", "/v1/register", false,
     R"({"clientToken":<any>})", kDefaultOk, kDefaultBad, Guard::Manager, true},
    {"Auth",
     "",
     Plain<&GameNetworkManager::Auth>(),
     "POST",
     "/v1/auth",
     false,
     R"({"uid":"p-1","clientToken":<any>,"countryCode":<any>})",
     {200, 107},
     {106, 108, kNoCode},
     Guard::Manager,
     true},
    {"AuthorizeFacebookToken",
     "",
     Plain<&GameNetworkManager::AuthorizeFacebookToken>(),
     "POST",
     "/v1/social/connect",
     true,
     R"({"uid":"p-1","socialType":"FACEBOOK","userAccessToken":"fb-tok","userDisplayName":"Fay"})",
     {102, 103, 104, 105, 106, 107, 200},
     {101, kNoCode},
     Guard::None,
     true},
    {"AuthorizeFacebookToken",
     "WithoutPlugins",
     Plain<&GameNetworkManager::AuthorizeFacebookToken>(),
     "POST",
     "/v1/social/connect",
     true,
     R"({"uid":"p-1","socialType":"FACEBOOK"})",
     {102},
     {101},
     Guard::None,
     true,
     true,
     [](PlayerManager&) { engine::DestroyImmediate(PluginsManager::Instance()->gameObject()); }},
    {"AuthorizeGoogleSignInToken",
     "",
     Plain<&GameNetworkManager::AuthorizeGoogleSignInToken>(),
     "POST",
     "/v1/social/connect",
     true,
     R"({"uid":"p-1","socialType":"GOOGLE","userAccessToken":"g-tok","userDisplayName":"Gus"})",
     {102, 200},
     {101},
     Guard::None,
     true},
    {"AuthorizeAppleSignInToken",
     "",
     Plain<&GameNetworkManager::AuthorizeAppleSignInToken>(),
     "POST",
     "/v1/social/connect",
     true,
     R"({"uid":"p-1","socialType":"APPLE","userAccessToken":"a-tok","userDisplayName":"Abe"})",
     {102, 200},
     {101},
     Guard::None,
     true},
    {"UpdateUserSocialToken", "", Plain<&GameNetworkManager::UpdateUserSocialToken>(), "POST",
     "/v1/social/update", true, R"({"uid":"p-1","socialType":"GOOGLE","userAccessToken":"st-1"})", kDefaultOk,
     kDefaultBad, Guard::None, true},
    {"GetSocialBonus",
     "",
     Plain<&GameNetworkManager::GetSocialBonus>(),
     "POST",
     "/v1/userappstatus/connectRolls",
     true,
     R"({"uid":"p-1"})",
     {13003, 200, kNoCode},
     {13004},
     Guard::None,
     true},
    {"DeleteAccount", "", Plain<&GameNetworkManager::DeleteAccount>(), "POST", "/v1/users/delete", true, "",
     kDefaultOk, kDefaultBad, Guard::Login, false},
    {"GetGameData", "", Plain<&GameNetworkManager::GetGameData>(), "GET", "/v6/gamedata/p-1", true, "",
     kDefaultOk, kDefaultBad, Guard::Manager, false},
    {"GetBalance",
     "",
     Plain<&GameNetworkManager::GetBalance>(),
     "GET",
     "/v1/balance/public/p-1",
     true,
     "",
     {12000},
     {200, 13000, kNoCode},
     Guard::Manager,
     false},
    {"GetUserAppStatus",
     "",
     Plain<&GameNetworkManager::GetUserAppStatus>(),
     "GET",
     "/v1/userappstatus/p-1",
     true,
     "",
     {13000},
     {200, 12999, 13001},
     Guard::Login,
     false},
    {"ClaimWelcomeRolls",
     "",
     Plain<&GameNetworkManager::ClaimWelcomeRolls>(),
     "POST",
     "/v3/userappstatus/welcomeBonus",
     true,
     R"({"uid":"p-1","skip":false})",
     {13000, 12000, kNoCode},
     {13001},
     Guard::Login,
     false},
    {"UnlockDiceRollMultiplier",
     "",
     Plain<&GameNetworkManager::UnlockDiceRollMultiplier>(),
     "POST",
     "/v4/userappstatus/unlockMultiplier",
     true,
     R"({"uid":"p-1"})",
     {13003, kNoCode},
     {13004},
     Guard::Login,
     false},

    {"LoadWorldMapTemplate", "",
     [](GameNetworkManager& n, Cb ok, Cb err) {
         // The argument differs from the entered world, "world_3", so the path must come from the
         // argument.
         n.LoadWorldMapTemplate("world_1", std::move(ok), std::move(err));
     },
     "GET", "/v2/worlds/world_1", true, "", kDefaultOk, kDefaultBad, Guard::Manager, true},
    {"DiceGameStart", "", Plain<&GameNetworkManager::DiceGameStart>(), "POST", "/v8/dicegame/start", true,
     R"({"uid":"p-1","worldId":"world_3","onboarding":false})", kDefaultOk, kDefaultBad, Guard::Login, false,
     true, TutorialAt("NORMAL_FLOW")},
    {"DiceGameStart", "Tutorial", Plain<&GameNetworkManager::DiceGameStart>(), "POST", "/v8/dicegame/start",
     true, R"({"uid":"p-1","worldId":"world_3","onboarding":true})", kDefaultOk, kDefaultBad, Guard::Login,
     false, true, TutorialAt("ROLL_1_STEP")},
    {"DiceGameEnd", "",
     [](GameNetworkManager& n, Cb ok, Cb err) {
         // The counts 5 and 2 differ so that a swap of breakables and unbreakables would show.
         // "world_5" is likewise not the entered world, while both game ids and the multiplier
         // come from the player's state.
         n.DiceGameEnd("world_5", 5, 2, std::move(ok), std::move(err));
     },
     "POST", "/v9/dicegame/end", true,
     R"({"uid":"p-1","worldId":"world_5","gameId":"g-9","previousGameId":"g-8","nextDiceGame":true,)"
     R"("rollMultiplier":3,"breakablesCount":5,"unBreakablesCount":2,"onboarding":false,"crownHits":4})",
     kDefaultOk, kDefaultBad, Guard::Login, false, false, TutorialAt("NORMAL_FLOW")},
    {"DiceGameEnd", "Tutorial",
     [](GameNetworkManager& n, Cb ok, Cb err) {
         // Same arguments as the row above; just the tutorial step differs. It turns "onboarding"
         // to true and "nextDiceGame" to false.
         n.DiceGameEnd("world_5", 5, 2, std::move(ok), std::move(err));
     },
     "POST", "/v9/dicegame/end", true,
     R"({"uid":"p-1","worldId":"world_5","gameId":"g-9","previousGameId":"g-8","nextDiceGame":false,)"
     R"("rollMultiplier":3,"breakablesCount":5,"unBreakablesCount":2,"onboarding":true,"crownHits":4})",
     kDefaultOk, kDefaultBad, Guard::Login, false, false, TutorialAt("ROLL_1_STEP")},
    {"CollectJackpot", "", Plain<&GameNetworkManager::CollectJackpot>(), "POST",
     "/v1/jackpot/p-1/world_3/claim", true, "", kDefaultOk, kDefaultBad, Guard::Login, false},
    {"JackpotReset", "", Plain<&GameNetworkManager::JackpotReset>(), "POST", "/v1/jackpot/p-1/world_3/reset",
     true, "", kDefaultOk, kDefaultBad, Guard::Login, false},
    {"UpdateFreeDailyRolls", "", Plain<&GameNetworkManager::UpdateFreeDailyRolls>(), "POST",
     "/v1/freedailyrolls/public/update", true, R"({"uid":"p-1"})", kDefaultOk, kDefaultBad, Guard::Login,
     false},
    {"DismissFreeDailyRolls", "", Plain<&GameNetworkManager::DismissFreeDailyRolls>(), "POST",
     "/v1/freedailyrolls/public/dismiss", true, R"({"uid":"p-1"})", kDefaultOk, kDefaultBad, Guard::Login,
     false},

    {"ClaimAdWatchRolls",
     "",
     Plain<&GameNetworkManager::ClaimAdWatchRolls>(),
     "POST",
     "/v1/balance/public/watchAdRolls",
     true,
     R"({"uid":"p-1"})",
     {12000},
     {200, kNoCode},
     Guard::None,
     true},
    {"ClaimAdWatchRollsDelivery", "", Plain<&GameNetworkManager::ClaimAdWatchRollsDelivery>(), "POST",
     "/v1/adDelivery/roll", true, R"({"uid":"p-1"})", kDefaultOk, kDefaultBad, Guard::None, true},
    {"ClaimAdWatchCash", "", Plain<&GameNetworkManager::ClaimAdWatchCash>(), "POST",
     "/v1/adDelivery/doubleCash", true, R"({"uid":"p-1","gameId":"g-9"})", kDefaultOk, kDefaultBad,
     Guard::None, true},
    {"ClaimWatchAdDoubleRolls", "", Plain<&GameNetworkManager::ClaimWatchAdDoubleRolls>(), "POST",
     "/v1/adDelivery/doubleRollsBoardReward", true, R"({"uid":"p-1","gameId":"g-9"})", kDefaultOk,
     kDefaultBad, Guard::None, true},
    {"ClaimWatchAdDoubleTokens", "", Plain<&GameNetworkManager::ClaimWatchAdDoubleTokens>(), "POST",
     "/v1/adDelivery/afterRollingDouble", true, R"({"uid":"p-1","gameId":"g-9"})", kDefaultOk, kDefaultBad,
     Guard::None, true},
    {"ClaimWatchAdSnakeEyes", "", Plain<&GameNetworkManager::ClaimWatchAdSnakeEyes>(), "POST",
     "/v1/adDelivery/snakeEyes", true, R"({"uid":"p-1","gameId":"g-9"})", kDefaultOk, kDefaultBad,
     Guard::None, true},
    {"ClaimWatchAdZindleStrike", "", Plain<&GameNetworkManager::ClaimWatchAdZindleStrike>(), "POST",
     "/v2/adDelivery/afterRollingHigher8", true, R"({"uid":"p-1","gameId":"g-9","previousGameId":"g-8"})",
     kDefaultOk, kDefaultBad, Guard::None, true},
    {"ResetAdPromptCounter", "", Plain<&GameNetworkManager::ResetAdPromptCounter>(), "POST",
     "/v1/adDelivery/none", true, R"({"uid":"p-1"})", kDefaultOk, kDefaultBad, Guard::None, true},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CallRow. Without it, a failing row would be printed as raw bytes.
void PrintTo(const CallRow& row, std::ostream* os) { *os << row.call << row.variant; }

// The expected body as a pattern: "<any>" matches one JSON string.
bool BodyMatches(const std::string& expected, const std::string& actual) {
    // Every character with a meaning in a regular expression, so that braces, dots and the like in
    // the expected text match only themselves.
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    std::string pattern;
    size_t from = 0;
    // Each turn escapes the text before a marker and adds a pattern for a quoted string; 5 is the
    // length of "<any>". For example, {"clientToken":<any>} becomes \{"clientToken":"[^"]*"\}. The
    // wildcard stops at the first quote, so it cannot run on into the next key.
    for (size_t at; (at = expected.find("<any>", from)) != std::string::npos; from = at + 5)
        pattern += std::regex_replace(expected.substr(from, at - from), special, R"(\$&)") + R"("[^"]*")";
    pattern += std::regex_replace(expected.substr(from), special, R"(\$&)");
    // The whole body has to match, so extra keys fail, and an empty expectation accepts only an
    // empty body.
    return std::regex_match(actual, std::regex(pattern));
}

// Code 107 gives {"code":107}, while kNoCode gives an empty object and is never written as a
// number.
std::string ReplyFor(int code) { return code == kNoCode ? "{}" : "{\"code\":" + std::to_string(code) + "}"; }

class CatalogAccountRollAd : public testsupport::GameFixture, public ::testing::WithParamInterface<CallRow> {
protected:
    void SetUp() override {
        // Must come first, since the player, the network manager and the plugins used below are in
        // place only after it.
        GameFixture::SetUp();
        auto* plugins = PluginsManager::Instance();  // made by the start-up managers
        ASSERT_NE(plugins, nullptr);
        // The three sign-ins get different tokens and names, so a call that read the wrong plugin
        // would show it in its body. The Facebook token is set through the kit's logged-in user,
        // the other two directly on their plugin.
        plugins->facebookPluginInstance->Kit().SetLoggedInUser(SignInAnswer::User("fb-tok", "", "", "Fay", "", ""));
        plugins->facebookPluginInstance->UserDisplayName = "Fay";
        plugins->googleSignInPluginInstance->CurrentAccessToken = "g-tok";
        plugins->googleSignInPluginInstance->UserDisplayName = "Gus";
        plugins->appleSignInPluginInstance->CurrentAccessToken = "a-tok";
        plugins->appleSignInPluginInstance->UserDisplayName = "Abe";

        auto& c = player->playerCredentials;
        c.playerId = "p-1";
        c.jwtToken = "tok";
        c.socialId = "GOOGLE";
        c.socialToken = "st-1";
        player->enteredWorldId = "world_3";
        // The record is created before its id is set, because the arrow on an empty optional is
        // undefined.
        player->diceGameStartData = DiceGameStartData{};
        player->diceGameStartData->gameId = "g-9";
        player->previousGameId = "g-8";
        player->crownHits = 4;
        // Two entries with the second one selected: the 3 expected in a DiceGameEnd body can only
        // come from following the index, not from taking the first entry.
        player->rollMultipliers = std::vector<RollMultiplierData>(2);
        (*player->rollMultipliers)[1].multiplierValue = 3;
        player->currentRollMultiplierIndex = 1;
        network->OnConnectionStart.Add([this] { ++busyStarts; });
    }

    // Sends the row's call once and reports how many requests went out.
    size_t SendOnce(const CallRow& row) {
        // The transport keeps its earlier requests, so the count is a difference and not the size
        // of the list.
        size_t before = fake->Requests().size();
        row.send(*network, [this](const auto&) { ++successes; }, [this](const auto&) { ++callerErrors; });
        Settle();
        return fake->Requests().size() - before;
    }

    int successes = 0;
    int callerErrors = 0;
    int busyStarts = 0;
};

TEST_P(CatalogAccountRollAd, CallMatchesItsCatalogueRow) {
    const CallRow& row = GetParam();
    // Runs before anything is sent, so the first request is already built from the row's own
    // state.
    if (row.arrange) row.arrange(*player);

    // Request shape, from the first send.
    fake->Enqueue(FakeHttpTransport::Reply(200, ReplyFor(row.accepted.front())), row.url);
    // This send also serves as the first accepted reply in the loop further down, which therefore
    // does not send it again.
    ASSERT_EQ(SendOnce(row), 1u);
    const auto& sent = fake->Requests().back();
    EXPECT_EQ(sent.method, row.method);
    EXPECT_EQ(sent.url, std::string(kServer) + row.url);
    // The full list is compared in order, so a missing, additional or moved header fails, and so
    // does a token on a call that should not carry one.
    engine::HttpHeaders headers = {{"Content-Type", "application/json"}};
    if (row.bearer) headers.emplace_back("Authorization", "Bearer tok");
    EXPECT_EQ(sent.headers, headers);
    EXPECT_TRUE(BodyMatches(row.body, sent.body)) << sent.body;
    EXPECT_EQ(busyStarts, row.busy ? 1 : 0);
    auto* request = dynamic_cast<GameNetworkRequest*>(network->lastRequest.get());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->retryRequestOnError(), row.retried);

    // The success rule: an accepted code runs the success callback; a rejected one counts a failure
    // and goes to the error path, to the caller's error callback only for a call not re-sent.
    std::vector<std::pair<int, bool>> replies;
    // Accepted codes go in first, which keeps entry 0 the reply that has already been received
    // above.
    for (int code : row.accepted) replies.emplace_back(code, true);
    for (int code : row.rejected) replies.emplace_back(code, false);
    for (size_t i = 0; i < replies.size(); ++i) {
        auto [code, ok] = replies[i];
        SCOPED_TRACE(ReplyFor(code));
        // For entry 0 the send is already done, so its counters are compared with their starting
        // value of 0. Later entries remember the current totals before they send.
        int successesBefore = i == 0 ? 0 : successes;
        int errorsBefore = i == 0 ? 0 : callerErrors;
        if (i > 0) {
            fake->Enqueue(FakeHttpTransport::Reply(200, ReplyFor(code)), row.url);
            ASSERT_EQ(SendOnce(row), 1u);
        }
        EXPECT_EQ(successes - successesBefore, ok ? 1 : 0);
        // The count belongs to the request and not to the manager: three rejected codes in a row,
        // as in kDefaultBad, still give 1 each time, because each send creates a new request.
        EXPECT_EQ(network->lastRequest->ConsecutiveFails(), ok ? 0 : 1);
        // A retried call keeps its failure away from the caller, whose error callback must not run
        // at all.
        EXPECT_EQ(callerErrors - errorsBefore, !ok && !row.retried ? 1 : 0);
    }

    // No player id: a call with the bearer token needs a signed-in player and is not sent.
    player->playerCredentials.playerId.clear();
    // Emptied so that a warning found below can come only from the send that follows.
    logLines.clear();
    // Register and Auth need neither the id nor the token, so they expect 1.
    // AuthorizeFacebookToken can do without the id but carries the token, so it expects 0.
    EXPECT_EQ(SendOnce(row), row.sentWithoutPlayerId && !row.bearer ? 1u : 0u);
    if (row.guard == Guard::Manager && !row.sentWithoutPlayerId) {
        bool warned = std::any_of(logLines.begin(), logLines.end(),
                                  [&](const std::string& l) { return l.find(row.call) != std::string::npos; });
        EXPECT_TRUE(warned) << "a call left unsent for want of its path's id says so";
    }

    // No player manager: no one is signed in.
    engine::DestroyImmediate(player->gameObject());
    // Register and Auth, which went out without an id a moment ago, now stay unsent as well: they
    // are Guard::Manager rows.
    EXPECT_EQ(SendOnce(row), row.guard == Guard::None && !row.bearer ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(, CatalogAccountRollAd, ::testing::ValuesIn(kCalls),
                         [](const ::testing::TestParamInfo<CallRow>& info) {
                             // Gives names such as "DiceGameStart" and "DiceGameStartTutorial".
                             // Two rows with equal call and variant would clash.
                             return std::string(info.param.call) + info.param.variant;
                         });

// Before the first dice game of the run the game ids are not known: the cached record made at start
// holds an empty id, and the keys are left out of every body that would carry them.
class FreshStartBodies : public testsupport::GameFixture {};

TEST_F(FreshStartBodies, GameIdsUnknownBeforeTheFirstGameAreLeftOut) {
    player->playerCredentials.playerId = "p-1";
    player->playerCredentials.jwtToken = "tok";
    player->enteredWorldId = "world_0";
    TutorialAt("NORMAL_FLOW")(*player);
    // One handler answers every address with an empty body, as only the outgoing text matters
    // here. The callbacks are null for the same reason.
    fake->SetHandler([](const engine::HttpRequest&) { return FakeHttpTransport::Reply(200, ""); });
    // The roll multiplier of 1 and the crown hits of 0 are what DiceGameEnd sends when the player
    // has neither set. They stay in the body, unlike the unknown ids.
    const std::pair<std::function<void()>, const char*> calls[] = {
        {[&] { network->ClaimAdWatchCash(nullptr, nullptr); }, R"({"uid":"p-1"})"},
        {[&] { network->ClaimWatchAdDoubleRolls(nullptr, nullptr); }, R"({"uid":"p-1"})"},
        {[&] { network->ClaimWatchAdDoubleTokens(nullptr, nullptr); }, R"({"uid":"p-1"})"},
        {[&] { network->ClaimWatchAdSnakeEyes(nullptr, nullptr); }, R"({"uid":"p-1"})"},
        {[&] { network->ClaimWatchAdZindleStrike(nullptr, nullptr); }, R"({"uid":"p-1"})"},
        {[&] { network->DiceGameEnd("world_0", 1, 0, nullptr, nullptr); },
         R"({"uid":"p-1","worldId":"world_0","nextDiceGame":true,"rollMultiplier":1,"breakablesCount":1,)"
         R"("unBreakablesCount":0,"onboarding":false,"crownHits":0})"},
    };
    for (auto& [send, body] : calls) {
        send();
        ASSERT_FALSE(fake->Requests().empty());
        EXPECT_EQ(fake->Requests().back().body, body) << fake->Requests().back().url;
        // Emptied after each call, so the check at the top of the next turn proves that this very
        // call sent something.
        fake->ClearRequests();
    }
}

// Path values are read each time a transfer is built: a re-send follows the player to another world.
class CatalogAccountRollAdPaths : public CatalogAccountRollAd {};

// Uses the parameterized fixture only for its set-up; GetParam has no row to return in a plain
// fixture test, so it must not be called here.
TEST_F(CatalogAccountRollAdPaths, JackpotClaimResentAfterEnteringAnotherWorldNamesTheNewWorld) {
    // A single answer is made good for two uses, one for the claim and one for its re-send.
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(200, ReplyFor(200))).For("/jackpot/").Times(2));
    network->CollectJackpot(nullptr, nullptr);
    Settle();
    // Changed between the two sends. If the address were stored with the request, the second one
    // would still name "world_3".
    player->enteredWorldId = "world_4";
    network->RetryLastRequest();
    Settle();
    EXPECT_EQ(UrlsSent(), (std::vector<std::string>{std::string(kServer) + "/v1/jackpot/p-1/world_3/claim",
                                                    std::string(kServer) + "/v1/jackpot/p-1/world_4/claim"}));
}

}  // namespace
