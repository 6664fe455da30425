/*
 * Drives a sign-in from the landing screen to the starting world against a fake server, and checks
 * which requests go out, in what order and how often. Requests are answered through Answer, either
 * by the handler at once or, with answerByHand set, when a test calls Respond, which lets a test
 * stop the chain at a chosen link. Entries in faults make chosen calls fail first. The counters in
 * completions tell how often each link finished, and InWorld tells that the chain has reached its
 * end.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/asset_registry.h"
#include "engine/core/localization.h"
#include "game/core/local_data_manager.h"
#include "game/core/static_data_manager.h"
#include "game/store/iap_manager.h"
#include "game/ui/landing_screen.h"
#include "game/worlds/worlds_manager.h"
#include "tests/game/services/services_fixture.h"
#include "tests/support/net/replies.h"

namespace {

using engine::FakeHttpTransport;
using UIScreenId = GlobalEnums::UIScreenId;

// The calls of the chain after the sign-in, in the order the links send them.
const std::vector<std::string> kChainCalls = {
    "/v1/tournament/common/unclaimed/p-1", "/v1/offer/getUnclaimed/p-1", "/v1/iap/products",
    "/v3/userappstatus/welcomeBonus",      "/v1/uservarnel/p-1",         "/v1/revenge/p-1",
    "/v1/tourney/p-1"};

// A returning guest signs in through the landing screen; the server answers every call on a later
// frame, each with the bare success of its call unless a fault is set for it.
class LandingChain : public servicestest::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The data root is set first, so that the assets loaded next are looked for in the source
        // tree's data directory.
        app.Extension<engine::AssetRegistry>().SetDataRoot(std::string(VARNELS_SOURCE_DIR) + "/data");
        LocalDataManager::Instance()->LoadAssets();
        // An empty scene is enough for the starting world, since InWorld looks only at the scene's
        // name and the current screen.
        app.RegisterScene("world_0", [] {});
        player->playerCredentials.playerId = "p-1";
        // No value leaves the request waiting for Respond. The flag is read for each request as it
        // comes in, so a test can change it halfway; a request that is already waiting still needs
        // its own answer.
        fake->SetHandler([this](const engine::HttpRequest& request) -> std::optional<engine::HttpResponse> {
            if (answerByHand) return std::nullopt;
            return Answer(request.url);
        });
        auto* statics = StaticDataManager::Instance();
        auto* worlds = WorldsManager::Instance();
        ASSERT_TRUE(statics && worlds);
        // Builds a listener that adds one under the given name. The names are literals, so the
        // captured pointer stays valid for as long as the listener does.
        auto count = [this](const char* name) { return [this, name] { ++completions[name]; }; };
        player->OnGetGameDataComplete.Add(count("gameData"));
        player->OnTournamentResetApiFlowComplete.Add(count("tournamentReset"));
        player->OnUnclaimedOffersRetrievedComplete.Add(count("offers"));
        IAPManager::Instance()->OnIapGetProductsComplete.Add(count("products"));
        player->OnClaimWelcomeBonusComplete.Add(count("welcomeBonus"));
        player->OnRetrieveVarnelComplete.Add(count("varnel"));
        player->OnGetAttacksListComplete.Add(count("attacks"));
        player->OnGetTourneyHistory.Add(count("tourneyHistory"));
        statics->OnWorldsCatalogComplete.Add(count("worldsCatalog"));
        worlds->OnGetWorldsCatalogTemplateApiComplete.Add(count("templates"));
        statics->OnDailyRewardWorldDataComplete.Add(count("dailyRewardWorld"));
        statics->OnDailyRewardObjectsConfigDataComplete.Add(count("dailyRewardBoxes"));
        statics->OnGameSettingsComplete.Add(count("gameSettings"));
    }

    // Chooses a reply by looking for a path fragment in the URL. Faults come first, so a failing
    // call never reaches the normal replies until its fault is used up. A URL that matches no
    // fragment gets a bare success.
    std::optional<engine::HttpResponse> Answer(const std::string& url) {
        for (auto& [path, fault] : faults)
            if (url.find(path) != std::string::npos && fault.times > 0) {
                // Each failure uses up one count. With times at 1 the first request fails and the
                // one sent again falls through to the normal reply.
                --fault.times;
                return fault.dropped ? FakeHttpTransport::Dropped() : FakeHttpTransport::Reply(fault.status, R"({"code":500})");
            }
        if (url.find("/auth") != std::string::npos)
            return FakeHttpTransport::Reply(200, testsupport::AuthReply("ACTIVE", "jwt-1"));
        if (url.find("/gamedata/") != std::string::npos)
            return FakeHttpTransport::Reply(200, gameData);
        // The 25 rolls here are the amount the first test expects in welcomeBonusRewardRolls.
        if (url.find("/welcomeBonus") != std::string::npos)
            return FakeHttpTransport::Reply(200, R"({"code":13000,"reward":{"currencyCode":"ROLLS","amount":25}})");
        return FakeHttpTransport::Reply(200, R"({"code":200})");
    }

    // The landing screen in the game menu, by default in a run whose services have started.
    LandingScreen* Show(bool servicesStarted = true) {
        // Reports the services as started before the screen exists. Without this call the landing
        // screen has to start them itself, as the first-start test checks.
        if (servicesStarted) player->OnPluginsInitComplete();
        // The screen to open is queued before the scene loads, because the current screen is read
        // right after the load.
        ui->nextScreenIds.push_back(UIScreenId::Landing);
        app.LoadSceneNow("GameMenu");
        return dynamic_cast<LandingScreen*>(ui->GetCurrentScreen());
    }
    LandingScreen* ShowAndSignIn() {
        auto* landing = Show();
        if (landing) landing->GuestSignIn();
        return landing;
    }
    // The scene of the starting world is up with the Gameplay screen.
    bool InWorld() const {
        return engine::SceneManager::ActiveSceneName() == "world_0" && ui->CurrentScreenId() == UIScreenId::Gameplay;
    }
    // Counts requests sent, whether or not they have been answered.
    size_t Sent(const std::string& path) const { return fake->CountRequests(path); }

    // How a matching call fails: times is the number of failures left, and dropped wins over
    // status, giving a lost connection in place of an error reply.
    struct Fault {
        int times = 1;
        int status = 500;
        bool dropped = false;
    };
    // Keyed by a fragment of the URL. A used-up entry stays in the map with times at 0 and is
    // passed over.
    std::map<std::string, Fault> faults;
    // The welcome rolls are not granted yet and no tourney lock is named, so by default the chain
    // goes through all its links.
    std::string gameData = R"({"code":200,"userAppStatus":{"welcomeBonusRolls":false,"onBoardingStep":"NORMAL_FLOW"}})";
    std::map<std::string, int> completions;
    // Requests wait until the test answers them.
    bool answerByHand = false;
};

// These must match the names given to count in SetUp. A name with no listener would read as 0,
// because looking it up in completions creates it.
const std::vector<std::string> kCompletions = {
    "gameData", "tournamentReset", "offers", "products", "welcomeBonus",     "varnel",       "attacks",
    "tourneyHistory", "worldsCatalog", "templates", "dailyRewardWorld", "dailyRewardBoxes", "gameSettings"};

TEST_F(LandingChain, EachLinkStartsOnlyOnceTheOneBeforeHasItsAnswer) {
    // Set before the sign-in, so that the auth request waits too.
    answerByHand = true;
    ASSERT_NE(ShowAndSignIn(), nullptr);
    // Auth, then the game data, then one call of the chain after another: each is sent only once
    // the one before has its answer, a few frames later.
    std::vector<std::string> order;
    // Two opening calls and the seven of the chain make nine rounds.
    while (order.size() < 2 + kChainCalls.size()) {
        Settle(3);
        // Exactly one waiting request shows both that the next link has started and that none has
        // run ahead.
        ASSERT_EQ(fake->Pending(), 1u) << "one call at a time, after " << order.size();
        const std::string url = fake->Requests().back().url;
        order.push_back(url);
        fake->Respond(url, *Answer(url));
    }
    std::vector<std::string> expected = {std::string(kServer) + "/v1/auth", std::string(kServer) + "/v6/gamedata/p-1"};
    for (auto& call : kChainCalls) expected.push_back(kServer + call);
    EXPECT_EQ(order, expected);

    // Every world's template together, then the built-in loads and the world.
    Settle(3);
    // The number of worlds comes from the loaded catalog, so the test holds when worlds are added.
    // It needs more than one to show that the templates are asked for together.
    const size_t worlds = StaticDataManager::Instance()->worldsCatalogData.worldsCatalog.size();
    EXPECT_GT(worlds, 1u);
    EXPECT_EQ(fake->Pending(), worlds);
    EXPECT_EQ(Sent("/v2/worlds/"), worlds);
    // One call to Respond answers one waiting request. With three worlds this loop would answer
    // two and leave the last for the step below.
    for (size_t i = 0; i + 1 < worlds; ++i) fake->Respond("/v2/worlds/", *Answer("/v2/worlds/"));
    Settle(3);
    EXPECT_FALSE(InWorld()) << "not before every template is answered";
    fake->Respond("/v2/worlds/", *Answer("/v2/worlds/"));
    Settle(3);
    EXPECT_TRUE(InWorld());
    EXPECT_EQ(player->enteredWorldId, "world_0");
    // A count of 1 rules out both a link that was skipped and one that finished twice.
    for (auto& name : kCompletions) EXPECT_EQ(completions[name], 1) << name;
    EXPECT_EQ(player->welcomeBonusRewardRolls, 25);
}

// One call that fails once. The path serves both as the key of the fault and as the fragment by
// which the sends are counted, so it has to single out the call.
struct FailureCase {
    const char* name;
    const char* path;
    bool dropped;
    size_t sends;  // of the failing call
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class LandingChainFailure : public LandingChain, public ::testing::WithParamInterface<FailureCase> {};

// A failed call is sent again by the request layer (after its automatic wait, or once the player
// answers the connection popup) and the chain goes on from where it stood.
TEST_P(LandingChainFailure, TheChainResumesAndEachLinkCompletesOnce) {
    const auto& c = GetParam();
    // One failure only, so the request that follows it succeeds.
    faults[c.path] = {1, 500, c.dropped};
    ASSERT_NE(ShowAndSignIn(), nullptr);
    // A dropped connection waits for the player, so the test presses the popup's button. A 500
    // needs no press, as the request is sent again by itself.
    if (c.dropped) {
        ASSERT_TRUE(app.RunUntil([this] { return ShownErrorPopup() != nullptr; }, 10));
        ShownErrorPopup()->OnActionButton();
    }
    ASSERT_TRUE(app.RunUntil([this] { return InWorld(); }, 30)) << "the chain stopped";
    // The extra frames give a second completion or a stray request time to show up before the
    // counts are checked.
    Settle(30);
    for (auto& name : kCompletions) EXPECT_EQ(completions[name], 1) << name;
    EXPECT_EQ(Sent(c.path), c.sends);
    for (auto& call : kChainCalls) {
        // The failing call was counted above. Where the path is not one of the chain's, as with
        // the game data or a world's template, nothing is skipped here.
        if (call.find(c.path) != std::string::npos) continue;
        EXPECT_EQ(Sent(call), 1u) << call;
    }
    EXPECT_EQ(ShownErrorPopup(), nullptr);
}

// Each row expects 2 sends, the failed one and its repeat. The template row names a single world,
// so the other templates are not made to fail. The last row repeats the varnel call with a dropped
// connection to cover the popup's way back.
INSTANTIATE_TEST_SUITE_P(, LandingChainFailure,
                         ::testing::Values(FailureCase{"gameData", "/v6/gamedata/", false, 2},
                                           FailureCase{"tournamentReset", "/tournament/common/unclaimed/",
                                                       false, 2},
                                           FailureCase{"offers", "/offer/getUnclaimed/", false, 2},
                                           FailureCase{"products", "/iap/products", false, 2},
                                           FailureCase{"welcomeBonus", "/welcomeBonus", false, 2},
                                           FailureCase{"varnel", "/uservarnel/", false, 2},
                                           FailureCase{"attacks", "/revenge/", false, 2},
                                           FailureCase{"tourneyHistory", "/v1/tourney/", false, 2},
                                           FailureCase{"templateFails", "/v2/worlds/world_1", false, 2},
                                           FailureCase{"varnelDropped", "/uservarnel/", true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LandingChain, TheWelcomeRollsAlreadyGrantedAndLockedTourneysAreSkipped) {
    // The two fields that matter are the 40 rolls still missing for the tourney and the welcome
    // rolls marked as granted. Each takes one link out of the chain.
    gameData = R"({"code":200,"remainingRollsToUnlockTourney":40,)"
               R"("userAppStatus":{"welcomeBonusRolls":true,"onBoardingStep":"NORMAL_FLOW"}})";
    ASSERT_NE(ShowAndSignIn(), nullptr);
    ASSERT_TRUE(app.RunUntil([this] { return InWorld(); }, 10));
    EXPECT_EQ(Sent("/welcomeBonus"), 0u);
    EXPECT_EQ(Sent("/v1/tourney/"), 0u);
    // A call that stands between the two skipped ones is still sent, so a skipped link passes the
    // chain on.
    EXPECT_EQ(Sent("/uservarnel/"), 1u);
    EXPECT_EQ(completions["welcomeBonus"], 0);
    EXPECT_EQ(completions["tourneyHistory"], 0);
    EXPECT_EQ(completions["worldsCatalog"], 1);
}

TEST_F(LandingChain, AnotherShowingRepeatsTheSignInAndTheChainWithoutStartingTheServicesAgain) {
    ASSERT_NE(ShowAndSignIn(), nullptr);
    ASSERT_TRUE(app.RunUntil([this] { return InWorld(); }, 10));
    player->GoToLandingScreen();
    ASSERT_TRUE(app.RunUntil([this] { return ui->CurrentScreenId() == UIScreenId::Landing; }, 5));
    auto* landing = dynamic_cast<LandingScreen*>(ui->GetCurrentScreen());
    ASSERT_NE(landing, nullptr);
    EXPECT_TRUE(landing->signInButtonsShown) << "a guest chooses again";
    landing->GuestSignIn();
    ASSERT_TRUE(app.RunUntil([this] { return InWorld(); }, 10));
    // One completion for each of the two runs. A listener added again at the second showing could
    // start links twice and push these counts higher.
    EXPECT_EQ(completions["gameSettings"], 2);
    EXPECT_EQ(Sent("/v1/revenge/p-1"), 2u);
    EXPECT_EQ(EventsNamed("App Launch").size(), 0u) << "the services started before this run's screens";
}

// Answers the waiting calls in this order, each a few frames after the one before.
#define ANSWER_IN_ORDER(...)                                                              \
    for (const char* path : {__VA_ARGS__}) {                                              \
        Settle(3);                                                                        \
        ASSERT_TRUE(fake->Respond(path, *Answer(path))) << path << " was not waiting";    \
    }

// Stops the chain at its first link, lets a second game data answer arrive, then releases the link
// and checks that each call of the chain was still sent only once.
TEST_F(LandingChain, GameDataArrivingAgainDuringTheChainStartsNoSecondChain) {
    answerByHand = true;
    ASSERT_NE(ShowAndSignIn(), nullptr);
    ANSWER_IN_ORDER("/v1/auth", "/v6/gamedata/")
    Settle(3);
    // As after linking an account from the connect popup while the chain runs.
    answerByHand = false;
    // This request is answered without help, as the flag is now off, while the tournament call
    // sent earlier goes on waiting.
    player->GetGameData();
    Settle(5);
    // Shows that the second answer did arrive; otherwise the counts of 1 below would prove
    // nothing.
    EXPECT_EQ(completions["gameData"], 2);
    ASSERT_TRUE(fake->Respond("/tournament/common/unclaimed/", *Answer("/tournament/common/unclaimed/")));
    ASSERT_TRUE(app.RunUntil([this] { return InWorld(); }, 10));
    for (auto& call : kChainCalls) EXPECT_EQ(Sent(call), 1u) << call;
    EXPECT_EQ(completions["gameSettings"], 1);
}

// Starts a new sign-in while the old chain waits for its products, answers the old request late,
// and checks that only the new sign-in moves the chain on.
TEST_F(LandingChain, ASignInStartedAgainLeavesTheOldChainsLateAnswersUnused) {
    answerByHand = true;
    auto* landing = ShowAndSignIn();
    ASSERT_NE(landing, nullptr);
    ANSWER_IN_ORDER("/v1/auth", "/v6/gamedata/", "/tournament/common/unclaimed/", "/offer/getUnclaimed/")
    Settle(3);
    ASSERT_EQ(Sent("/iap/products"), 1u);
    // The account switch of a found sign-in: the landing screen signs the other account in.
    player->playerCredentials.socialId = "GOOGLE";
    // Sends a second auth request. It stays waiting while the old products call is answered, so
    // the late answer arrives between the two sign-ins.
    landing->StartGame();
    ANSWER_IN_ORDER("/iap/products")
    Settle(5);
    EXPECT_EQ(Sent("/welcomeBonus"), 0u) << "the old sign-in's products answer went nowhere";
    answerByHand = false;
    // The new auth request was sent while answers were given by hand, so it needs this call; what
    // follows it is answered by the handler.
    ASSERT_TRUE(fake->Respond("/v1/auth", *Answer("/v1/auth")));
    ASSERT_TRUE(app.RunUntil([this] { return InWorld(); }, 10));
    EXPECT_EQ(Sent("/tournament/common/unclaimed/"), 2u) << "the chain ran again from its first link";
    EXPECT_EQ(Sent("/iap/products"), 2u);
    // Only the new chain got this far, so the bonus is claimed once although the links before it
    // ran twice.
    EXPECT_EQ(Sent("/welcomeBonus"), 1u);
    EXPECT_EQ(completions["gameSettings"], 1);
}

TEST_F(LandingChain, WhileTheScreenIsNotShownTheChainsEventsStartNothing) {
    ASSERT_NE(ShowAndSignIn(), nullptr);
    ASSERT_TRUE(app.RunUntil([this] { return InWorld(); }, 10));
    // Forgets the requests of the chain that has just run, so whatever is recorded from here on
    // was started by the events below.
    fake->ClearRequests();
    // These events would move the chain on if the landing screen were still listening. Raised by
    // hand in the world, they must neither send a request nor load a scene.
    player->OnGetGameDataComplete.Raise();
    player->OnClaimWelcomeBonusComplete.Raise();
    StaticDataManager::Instance()->GetWorldsCatalogApi();
    StaticDataManager::Instance()->GetGameSettingsApi();
    Settle(10);
    EXPECT_TRUE(fake->Requests().empty());
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "world_0");
}

TEST_F(LandingChain, AFirstStartPlaysTheLoadingAnimationStartsTheServicesAndOffersTheSignIn) {
    // Without a stored player id the screen has no account to continue with, as on a first start.
    player->playerCredentials.playerId.clear();
    auto* landing = Show(false);
    ASSERT_NE(landing, nullptr);
    ASSERT_NE(landing->landingAnimator.Get(), nullptr);
    EXPECT_FALSE(landing->signInButtonsShown) << "nothing is offered while the services start";
    ASSERT_TRUE(app.RunUntil([&] { return landing->signInButtonsShown; }, 30));
    EXPECT_TRUE(player->plugingsInitComplete());
    // The launch is reported once the screen has started the services itself; where they were
    // started beforehand, the count is 0.
    EXPECT_EQ(EventsNamed("App Launch").size(), 1u);
    EXPECT_EQ(EventsNamed("Arrived at Landing Page").size(), 1u);
    EXPECT_TRUE(fake->Requests().empty()) << "no request before a button is pressed";
    auto* guest = landing->guestButton.Get();
    ASSERT_NE(guest, nullptr);
    EXPECT_TRUE(guest->gameObject()->activeSelf());
    ASSERT_NE(landing->legalText.Get(), nullptr);
    EXPECT_TRUE(landing->legalText->gameObject()->activeSelf());
}

TEST_F(LandingChain, ALinkedAccountSignsInSilently) {
    // The linked provider is what makes the difference: the sign-in starts without GuestSignIn
    // being called.
    player->playerCredentials.socialId = "GOOGLE";
    auto* landing = Show();
    ASSERT_NE(landing, nullptr);
    EXPECT_FALSE(landing->signInButtonsShown);
    ASSERT_TRUE(app.RunUntil([this] { return InWorld(); }, 10)) << "signed in and through the chain";
    EXPECT_EQ(EventsNamed("Arrived at Landing Page").size(), 0u);
}

TEST_F(LandingChain, TheLegalLineCarriesTheTermsAndPrivacyAddresses) {
    // The {TOS} mark stands in the text twice, so the result shows that each place is filled in,
    // not just the first.
    engine::Localization::SetTerm("TXT_LANDING_LEGAL", R"(<link="{TOS}">Terms</link> <link="{PP}">Privacy</link> {TOS})");
    engine::Localization::SetTerm("TXT_TERMS_OF_SERVICE", "https://legal.test/terms");
    engine::Localization::SetTerm("TXT_PRIVACY_POLICY", "https://legal.test/privacy");
    player->playerCredentials.playerId.clear();
    auto* landing = Show();
    ASSERT_NE(landing, nullptr);
    Settle(2);
    auto* text = landing->legalText->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), R"(<link="https://legal.test/terms">Terms</link> )"
                            R"(<link="https://legal.test/privacy">Privacy</link> https://legal.test/terms)");
    // The terms are shared by the whole process, so they are cleared to keep them out of the next
    // test.
    engine::Localization::Clear();
}

}  // namespace
