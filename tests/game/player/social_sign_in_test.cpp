/*
 * Takes social sign-in, account linking, account switching and silent token refresh through
 * scripted provider kits and a fake server, then checks the requests sent, the credentials kept
 * and the popups shown. The Social fixture borrows the provider plugins, switches them on and
 * counts game data loads, and the other fixtures build on it. A test first scripts the provider's
 * answer and queues the server replies, each with the piece of URL it answers, then starts the
 * sign-in. Nothing is delivered until Settle runs, so checks placed before it see the sign-in in
 * progress and checks after it see the result.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/localization.h"
#include "engine/data/record.h"
#include "game/ui/account_found_popup.h"
#include "game/ui/landing_screen.h"
#include "game/ui/log_in_popup.h"
#include "tests/game/services/services_fixture.h"
#include "tests/support/net/replies.h"

using engine::FakeHttpTransport;
using nlohmann::json;

namespace {

// The one identity the kits hand out: token, first name, last name, display name, email and
// picture. Later checks compare requests and credentials with these values.
const SignInAnswer kAnn = SignInAnswer::User("tok-ann", "Ann", "Lee", "Ann Lee", "ann@example.test",
                                             "https://img.example.test/ann.png");

// A social-connect answer; the found account is "p-owner" unless it is the asking one.
std::string ConnectReply(int code, const std::string& socialType = "GOOGLE",
                         const json& balances = json::array()) {
    // Codes 102 and 104 name another player: ConnectReply(102) gives uidConnected "p-owner", while
    // ConnectReply(105) gives "p-1", the same as uidRequested.
    bool found = code == 102 || code == 104;
    // The reply carries Olga's name and email whatever the code, so a test that finds "Ann" in the
    // credentials proves they came from the provider and not from the server's answer.
    return json{{"uidRequested", "p-1"},
                {"uidConnected", found ? "p-owner" : "p-1"},
                {"socialType", socialType},
                {"message", "answer"},
                {"email", "owner@example.test"},
                {"firstName", "Olga"},
                {"lastName", "Owen"},
                {"balanceList", balances},
                {"code", code}}
        .dump();
}

// Gives the connect answer as a parsed record, for tests that hand it straight to the player
// without a request. The text must parse, because the result is dereferenced at once.
PlayerManager::SocialConnectReply ReplyRecord(int code, const std::string& socialType = "GOOGLE") {
    return *engine::ReadRecord<PlayerManager::SocialConnectReply>(ConnectReply(code, socialType));
}

class Social : public servicestest::ServicesFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first: plugins and player, used right below, belong to it.
        ServicesFixture::SetUp();
        // These are borrowed pointers. The plugin holder keeps ownership, so they must not be
        // deleted here.
        google = plugins->googleSignInPluginInstance.get();
        facebook = plugins->facebookPluginInstance.get();
        apple = plugins->appleSignInPluginInstance.get();
        apple->Init();
        // All three providers start enabled. A test that needs one switched off does so after
        // this, before it opens the popup.
        for (auto* key : {"googleSignIn.enabled", "facebookSignIn.enabled", "appleSignIn.enabled"})
            engine::Settings::Set(key, true);
        // A counter rather than a flag, so a test expecting 1 fails on a doubled load as well as
        // on a missing one.
        player->OnGetGameDataComplete.Add([this] { ++gameDataLoads; });
        // The services started earlier in this run: the landing screen goes straight to its sign-in.
        player->OnPluginsInitComplete();
    }

    // A guest who has signed in and played: a player id and a bearer token, no provider.
    void SignedInGuest() {
        // With an id and a token in place no registration or authentication is sent. The connect
        // is then request 0, whereas after a landing login it is request 2.
        player->playerCredentials.playerId = "p-1";
        player->playerCredentials.jwtToken = "jwt-1";
    }

    // Gives the popup only if it exists, has type T, is active and is the current one. A popup
    // that was closed but still exists counts as not shown and gives null.
    template <class T>
    T* Shown(GlobalEnums::UIPopupId id) const {
        // The cast gives null both for a missing popup and for one of another type, and the check
        // on the next line stops there before touching it.
        auto* popup = dynamic_cast<T*>(ui->GetPopup(id));
        return popup && popup->gameObject()->activeSelf() && ui->CurrentPopupId() == id ? popup : nullptr;
    }
    AccountFoundPopup* ShownAccountFound() const {
        return Shown<AccountFoundPopup>(GlobalEnums::UIPopupId::AccountFoundPopup);
    }
    LogInPopup* ConnectPopup() const { return Shown<LogInPopup>(GlobalEnums::UIPopupId::ConnectPopup); }

    // The calls sent to the server, as their paths after the version.
    std::vector<std::string> Calls() const {
        // Keeps the order of sending, since the tests compare the whole list and not just its
        // contents.
        std::vector<std::string> calls;
        for (auto& r : fake->Requests()) {
            // Picture downloads go to another host and are left out, so they don't disturb the
            // expected lists.
            if (!r.url.starts_with(kServer)) continue;
            auto path = r.url.substr(std::string(kServer).size());
            // The search starts at 1 to step over the leading slash. "/v6/gamedata/p-1" has its
            // next slash at index 3, which leaves "/gamedata/p-1".
            calls.push_back(path.substr(path.find('/', 1)));
        }
        return calls;
    }

    void ExpectNothingPersonalLogged() {
        // The list mixes values from the provider's answer with values from the server's reply, so
        // logging either one whole fails here. The streamed text tells which value leaked.
        for (auto* secret : {"tok-ann", "ann@example.test", "owner@example.test", "img.example.test", "Olga"})
            EXPECT_FALSE(LogContains(secret)) << secret;
    }

    GoogleSignInPlugin* google = nullptr;
    FacebookPlugin* facebook = nullptr;
    AppleSignInPlugin* apple = nullptr;
    int gameDataLoads = 0;
};

// ---------------------------------------------------------------- codes × entry points

enum class Entry { Landing, ConnectPopup, DirectSignIn };

// One row pairs a way into the sign-in with the server's answer code and states the outcome
// expected from the two together.
struct ConnectCase {
    const char* name;
    Entry entry;
    int code;
    std::vector<std::string> calls;  // after the sign-in's own registration and authentication
    // True when the credentials must take the provider and Ann's details. It is false for code
    // 106, even though that code still loads the game data.
    bool linked;
    bool accountFoundShown;
};

// GoogleTest finds this by argument lookup and prints the row's name in failures. Without it the
// struct would be shown as raw bytes.
void PrintTo(const ConnectCase& c, std::ostream* os) {
    *os << c.name;
}

class SocialConnectCodes : public Social, public ::testing::WithParamInterface<ConnectCase> {};

TEST_P(SocialConnectCodes, TheAnswerDecidesWhatIsStoredSentAndShown) {
    const auto& c = GetParam();
    google->Kit().Script(kAnn);
    if (c.entry == Entry::Landing) {
        // A landing login earns the same "p-1" and "jwt-1" that SignedInGuest sets by hand, so the
        // checks after Settle can be shared by the three entries.
        fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200,"uid":"p-1"})"), "/register");
        fake->Enqueue(FakeHttpTransport::Reply(200, testsupport::AuthReply("ACTIVE", "jwt-1")), "/auth");
    } else {
        SignedInGuest();
    }
    fake->Enqueue(FakeHttpTransport::Reply(200, ConnectReply(c.code)), "/social/connect");
    // Queued for every row, including those that must not claim the bonus: an unwanted claim would
    // be answered and then stand out in the list of calls.
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":13000,"balance":{"rolls":70}})"), "/connectRolls");
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200,"balance":{"rolls":70}})"), "/gamedata/");

    switch (c.entry) {
        case Entry::Landing:
            player->Login(PlayerManager::SocialType::Google);
            break;
        case Entry::ConnectPopup: {
            // Opening the popup this way raises getSocialBonus, which carries the promise of rolls
            // across the provider sign-in to the moment the connect is answered.
            player->LinkSocialAccount();
            auto* popup = ConnectPopup();
            ASSERT_NE(popup, nullptr);
            EXPECT_TRUE(player->getSocialBonus);
            ASSERT_TRUE(popup->button2->Click()) << "the Google button";
            EXPECT_EQ(ConnectPopup(), nullptr) << "a pressed button closes the popup";
            break;
        }
        case Entry::DirectSignIn:
            player->GoogleSignIn();
            break;
    }
    // These two entries start the provider at once. A landing login has its registration and
    // authentication to get through before the connect, so the flag is not checked for it here.
    if (c.entry != Entry::Landing) {
        EXPECT_TRUE(player->socialLoginInProgress());
    }
    Settle();

    auto calls = Calls();
    if (c.entry == Entry::Landing) {
        // This must be an ASSERT, because the lines below index and erase the first two entries
        // and would run past the end of a shorter list.
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0], "/register");
        EXPECT_EQ(calls[1], "/auth");
        calls.erase(calls.begin(), calls.begin() + 2);
    }
    EXPECT_EQ(calls, c.calls);
    // Registration and authentication take indexes 0 and 1 on the landing path, which puts the
    // connect at 2. The other entries send it first.
    auto connect = json::parse(fake->Requests()[c.entry == Entry::Landing ? 2 : 0].body);
    EXPECT_EQ(connect["uid"], "p-1");
    EXPECT_EQ(connect["socialType"], "GOOGLE");
    EXPECT_EQ(connect["userAccessToken"], "tok-ann");
    EXPECT_EQ(connect["userDisplayName"], "Ann Lee");

    EXPECT_FALSE(player->socialLoginInProgress());
    EXPECT_FALSE(player->getSocialBonus) << "cleared by the answer, whatever its code";
    EXPECT_TRUE(player->socialTypeToLoginTo.empty());
    EXPECT_EQ(player->GetPlayerId(), "p-1") << "no answer by itself switches the account";
    // The picture is expected in every row, linked or not, while the name and email below are
    // expected only where a link was made.
    EXPECT_EQ(player->playerLocalData.profilePicturePath, "https://img.example.test/ann.png");
    // Reading the file back proves the link was saved and does not just live in memory.
    auto stored = LoadSaveManager::Instance()->Load<PlayerCredentials>("pcd.dat");
    if (c.linked) {
        EXPECT_EQ(player->GetSocialId(), "GOOGLE");
        EXPECT_EQ(player->playerCredentials.playerEmail, "ann@example.test");
        EXPECT_EQ(player->playerCredentials.playerFirstName, "Ann");
        EXPECT_EQ(player->playerCredentials.playerLastName, "Lee");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->socialId, "GOOGLE");
    } else {
        EXPECT_EQ(player->GetSocialId(), "");
    }
    // The || binds tighter than the ?:, so this reads as (linked or 106) ? 1 : 0. Row direct106
    // gives 1 with linked false, and direct102 gives 0.
    EXPECT_EQ(gameDataLoads, c.linked || c.code == 106 ? 1 : 0);
    EXPECT_EQ(ShownAccountFound() != nullptr, c.accountFoundShown);
    ExpectNothingPersonalLogged();
}

// Order is part of these lists. In the bonus variant below the rolls are claimed between the
// connect and the game data request.
const std::vector<std::string> kLinkThenData = {"/social/connect", "/gamedata/p-1"};
const std::vector<std::string> kLinkBonusThenData = {"/social/connect", "/userappstatus/connectRolls",
                                                     "/gamedata/p-1"};
const std::vector<std::string> kConnectOnly = {"/social/connect"};

// Five codes are crossed with three entries, plus one unknown code, which makes 16 rows. The first
// argument is left empty, so the suite has no prefix. The lambda turns each row's name into the
// test's name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    , SocialConnectCodes,
    ::testing::Values(
        ConnectCase{"landing102", Entry::Landing, 102, kConnectOnly, false, true},
        ConnectCase{"landing103", Entry::Landing, 103, kLinkThenData, true, false},
        ConnectCase{"landing104", Entry::Landing, 104, kConnectOnly, false, true},
        ConnectCase{"landing105", Entry::Landing, 105, kLinkThenData, true, false},
        ConnectCase{"landing106", Entry::Landing, 106, kLinkThenData, false, false},
        // Linking from the connect popup earns the rolls; only a link made claims them.
        ConnectCase{"connectPopup102", Entry::ConnectPopup, 102, kConnectOnly, false, true},
        ConnectCase{"connectPopup103", Entry::ConnectPopup, 103, kLinkBonusThenData, true, false},
        ConnectCase{"connectPopup104", Entry::ConnectPopup, 104, kConnectOnly, false, true},
        ConnectCase{"connectPopup105", Entry::ConnectPopup, 105, kLinkBonusThenData, true, false},
        ConnectCase{"connectPopup106", Entry::ConnectPopup, 106, kLinkThenData, false, false},
        ConnectCase{"direct102", Entry::DirectSignIn, 102, kConnectOnly, false, true},
        ConnectCase{"direct103", Entry::DirectSignIn, 103, kLinkThenData, true, false},
        ConnectCase{"direct104", Entry::DirectSignIn, 104, kConnectOnly, false, true},
        ConnectCase{"direct105", Entry::DirectSignIn, 105, kLinkThenData, true, false},
        ConnectCase{"direct106", Entry::DirectSignIn, 106, kLinkThenData, false, false},
        // Outside the known codes the picture is taken and nothing else happens.
        ConnectCase{"direct107", Entry::DirectSignIn, 107, kConnectOnly, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- each provider

struct ProviderCase {
    // Serves as the login argument, the type in the reply, the expected social id and the test's
    // name, so it must be spelled the way the player spells it.
    const char* socialType;
    bool picture;  // Apple gives none
};

class EachProvider : public Social, public ::testing::WithParamInterface<ProviderCase> {};

TEST_P(EachProvider, ASignInChosenAtLoginLinksWithThatProvidersToken) {
    const auto& c = GetParam();
    // The three kits get the same answer, so asking the wrong one would still succeed. What gives
    // it away is the socialType in the connect request.
    google->Kit().Script(kAnn);
    facebook->Kit().Script(kAnn);
    apple->Kit()->Script(kAnn);
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200,"uid":"p-1"})"), "/register");
    fake->Enqueue(FakeHttpTransport::Reply(200, testsupport::AuthReply("ACTIVE", "jwt-1")), "/auth");
    fake->Enqueue(FakeHttpTransport::Reply(200, ConnectReply(105, c.socialType)), "/social/connect");
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200})"), "/gamedata/");
    player->Login(c.socialType);
    Settle();
    ASSERT_EQ(fake->CountRequests("/social/connect"), 1u);
    // The connect follows the registration and the authentication, hence index 2.
    auto connect = json::parse(fake->Requests()[2].body);
    EXPECT_EQ(connect["socialType"], c.socialType);
    EXPECT_EQ(connect["userAccessToken"], "tok-ann");
    EXPECT_EQ(player->GetSocialId(), c.socialType);
    EXPECT_EQ(player->playerCredentials.playerEmail, "ann@example.test");
    // The Apple kit is scripted with "Lee" like the others, yet the last name must be empty: it is
    // dropped before it reaches the credentials.
    EXPECT_EQ(player->playerCredentials.playerLastName, std::string(c.picture ? "Lee" : ""))
        << "Apple gives no last name";
    // For Apple the path stays unset, which is not the same as being set to an empty string.
    EXPECT_EQ(player->playerLocalData.profilePicturePath.has_value(), c.picture);
    EXPECT_EQ(gameDataLoads, 1);
}

INSTANTIATE_TEST_SUITE_P(, EachProvider,
                         ::testing::Values(ProviderCase{"FACEBOOK", true}, ProviderCase{"GOOGLE", true},
                                           ProviderCase{"APPLE", false}),
                         [](const auto& info) { return std::string(info.param.socialType); });

// ---------------------------------------------------------------- failed sign-ins

TEST_F(Social, AFailedOrCancelledSignInEndsItSoTheNextSendsOneConnect) {
    SignedInGuest();
    // The kit gives its answers in the order scripted: the cancel goes to attempt 0, the fault to
    // attempt 1 and the success to the sign-in after the loop.
    google->Kit().Script(SignInAnswer::Cancelled());
    google->Kit().Script(SignInAnswer::Faulted("NetworkError", "offline"));
    google->Kit().Script(kAnn);
    fake->Enqueue(FakeHttpTransport::Reply(200, ConnectReply(103)), "/social/connect");
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200})"), "/gamedata/");
    // Both kinds of failure must lower the in-progress flag, or the next start would count as a
    // second one during a running sign-in.
    for (int attempt = 0; attempt < 2; ++attempt) {
        player->GoogleSignIn();
        EXPECT_TRUE(player->socialLoginInProgress());
        Settle();
        EXPECT_FALSE(player->socialLoginInProgress()) << "attempt " << attempt;
        // A provider that gives no token ends the sign-in before anything goes to the server.
        EXPECT_TRUE(fake->Requests().empty());
    }
    // A success handler left over from a failed attempt would run together with the new one on the
    // third sign-in and send the connect twice.
    EXPECT_EQ(google->OnGoogleSignInLoginComplete.SubscriberCount(), 0u);
    player->GoogleSignIn();
    Settle();
    EXPECT_EQ(fake->CountRequests("/social/connect"), 1u);
    EXPECT_EQ(player->GetSocialId(), "GOOGLE");
    EXPECT_EQ(google->OnGoogleSignInLoginError.SubscriberCount(), 0u) << "no handler left behind";
}

TEST_F(Social, TwoStartsBeforeTheAnswerSendOneConnect) {
    SignedInGuest();
    facebook->Kit().Script(kAnn);
    // A second success is scripted so that a second start reaching the kit would also be answered
    // and could show up as an extra connect.
    facebook->Kit().Script(kAnn);
    fake->Enqueue(FakeHttpTransport::Reply(200, ConnectReply(103, "FACEBOOK")), "/social/connect");
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200})"), "/gamedata/");
    player->FacebookSignIn();
    // Called before Settle, while the first sign-in still waits for its answer. It must not begin
    // another.
    player->FacebookSignIn();
    Settle();
    EXPECT_EQ(fake->CountRequests("/social/connect"), 1u);
}

TEST_F(Social, ASignInChosenAtLoginThatFailsOffersTheChoicesAgain) {
    // The screen has to be queued before the scene loads, since the landing screen is expected to
    // be current right after the load.
    ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::Landing);
    app.LoadSceneNow("GameMenu");
    auto* landing = dynamic_cast<LandingScreen*>(ui->GetCurrentScreen());
    ASSERT_NE(landing, nullptr);
    Settle();
    // A starting condition: unless the buttons were visible before, their return at the end would
    // prove nothing.
    ASSERT_TRUE(landing->signInButtonsShown);
    google->Kit().Script(SignInAnswer::Cancelled());
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200,"uid":"p-1"})"), "/register");
    fake->Enqueue(FakeHttpTransport::Reply(200, testsupport::AuthReply("ACTIVE", "jwt-1")), "/auth");
    // Goes through the screen and not through player->Login, because hiding the buttons and
    // bringing them back is the screen's part of the flow.
    landing->GoogleSignIn();
    EXPECT_FALSE(landing->signInButtonsShown);
    Settle();
    EXPECT_TRUE(player->socialTypeToLoginTo.empty());
    EXPECT_TRUE(landing->signInButtonsShown) << "never a dead end: the guest choice is offered again";
    EXPECT_EQ(fake->CountRequests("/social/connect"), 0u);
}

// An answer with nothing in it would leave the sign-in on "Loading..." for good: the server error
// shows, and its button sends the connect again.
TEST_F(Social, AnEmptyAnswerToTheConnectAtSignInShowsTheErrorAndItsButtonSendsItAgain) {
    google->Kit().Script(kAnn);
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200,"uid":"p-1"})"), "/register");
    fake->Enqueue(FakeHttpTransport::Reply(200, testsupport::AuthReply("ACTIVE", "jwt-1")), "/auth");
    // The two replies for this path are used in turn: the empty one by the sign-in, the 105 below
    // it by the popup's button.
    fake->Enqueue(FakeHttpTransport::Reply(200, ""), "/social/connect");
    fake->Enqueue(FakeHttpTransport::Reply(200, ConnectReply(105)), "/social/connect");
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200})"), "/gamedata/");
    player->Login(PlayerManager::SocialType::Google);
    Settle();
    ASSERT_EQ(fake->CountRequests("/social/connect"), 1u);
    auto* popup = ShownErrorPopup();
    ASSERT_NE(popup, nullptr) << "not left waiting";
    EXPECT_EQ(popup->activeType, ErrorType::ServerError);
    // The empty answer must not be taken for a link, so no provider is stored yet.
    EXPECT_EQ(player->GetSocialId(), "");

    // Pressing the button repeats the connect, which now gets code 105, links the account and
    // closes the error.
    popup->OnActionButton();
    Settle();
    EXPECT_EQ(fake->CountRequests("/social/connect"), 2u);
    EXPECT_EQ(ShownErrorPopup(), nullptr);
    EXPECT_EQ(player->GetSocialId(), "GOOGLE");
    // One load in total: the empty answer must not have started one of its own.
    EXPECT_EQ(gameDataLoads, 1);
}

// ---------------------------------------------------------------- the account-found popup

class AccountFoundFlow : public Social {
protected:
    // Brings up the account-found popup for a code as a full sign-in would, and leaves it in
    // popup. By default the asking account stands first in the balances and the owner second, so
    // code that took the first entry would show 3 rolls and not 120.
    void ShowFor(int code, const json& balances =
                               json::array({{{"uid", "p-1"}, {"rolls", 3}, {"tokens", 4}},
                                            {{"uid", "p-owner"}, {"rolls", 120}, {"tokens", 900}}})) {
        SignedInGuest();
        google->Kit().Script(kAnn);
        fake->Enqueue(FakeHttpTransport::Reply(200, ConnectReply(code, "GOOGLE", balances)),
                      "/social/connect");
        player->GoogleSignIn();
        Settle();
        popup = ShownAccountFound();
        ASSERT_NE(popup, nullptr);
        // Counted before the requests are cleared, or the picture download would be lost. After
        // the clearing, request 0 is the first one caused by what the test does next.
        pictureRequests = fake->CountRequests("img.example.test");
        fake->ClearRequests();
    }
    AccountFoundPopup* popup = nullptr;
    size_t pictureRequests = 0;
};

TEST_F(AccountFoundFlow, FoundShowsTheOwnerAndItsBalance) {
    ShowFor(102);
    EXPECT_EQ(popup->titleText->text(), "TXT_ACCOUNT_FOUND_ACCOUNT_FOUND_TITLE");
    // The names come from the server's answer and are joined with a space. "Ann Lee" here would
    // mean the popup shows the person asking and not the owner.
    EXPECT_EQ(popup->PlayerName->text(), "Olga Owen");
    EXPECT_EQ(popup->PlayerEmail->text(), "owner@example.test");
    EXPECT_TRUE(popup->PlayerEmail->gameObject()->activeSelf());
    EXPECT_EQ(popup->RollsValue->text(), "120") << "the second entry is the owner's";
    EXPECT_EQ(popup->TokensValue->text(), "900");
    EXPECT_EQ(popup->button1Text->text(), "TXT_ACCOUNT_FOUND_ACCOUNT_FOUND_CONTINUE");
    EXPECT_EQ(popup->button2Text->text(), "TXT_ACCOUNT_FOUND_ACCOUNT_FOUND_GUEST");
    EXPECT_TRUE(popup->closeButton->gameObject()->activeSelf());
    EXPECT_EQ(pictureRequests, 1u) << "the provider's picture";
    EXPECT_EQ(EventsNamed("Viewed Pop Up").size(), 1u);
}

TEST_F(AccountFoundFlow, MismatchNamesTheProviderAndShowsNoPicture) {
    // The term must be in place before the popup opens. Its {Social} mark is replaced by the
    // socialType of the answer.
    engine::Localization::SetTerm("TXT_ACCOUNT_FOUND_ACCOUNT_MISMATCH_MSG",
                                  "Your {Social} sign-in is elsewhere");
    ShowFor(104, json::array());
    EXPECT_EQ(popup->messageText->text(), "Your GOOGLE sign-in is elsewhere");
    EXPECT_EQ(popup->RollsValue->text(), "") << "no balances: empty counts";
    // The provider did give a picture address at this sign-in, but the mismatch form of the popup
    // doesn't fetch it.
    EXPECT_EQ(pictureRequests, 0u);
}

TEST_F(AccountFoundFlow, TheProviderNameCannotOpenATag) {
    engine::Localization::SetTerm("TXT_ACCOUNT_FOUND_ACCOUNT_MISMATCH_MSG", "[{Social}]");
    SignedInGuest();
    // Handed directly to the player, with no server answer involved, since just the text matters
    // here.
    player->ShowAccountFoundPopup(ReplyRecord(104, "<b>GOOGLE</b>"));
    ASSERT_NE(ShownAccountFound(), nullptr);
    // Both opening angle brackets in the provider's name are wrapped in a noparse pair of their
    // own, so the text renderer shows them as plain characters. Closing brackets pass unchanged,
    // and so do the term's own square brackets around the value.
    EXPECT_EQ(ShownAccountFound()->messageText->text(),
              "[<noparse><</noparse>b>GOOGLE<noparse><</noparse>/b>]");
}

struct ChoiceCase {
    const char* name;
    int code;
    int button;  // 0 close, 1 or 2
    // True for button 1 alone. The second button and closing the popup both keep the guest's
    // account.
    bool switched;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class AccountFoundChoices : public AccountFoundFlow, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(AccountFoundChoices, EveryChoiceGoesOn) {
    const auto& c = GetParam();
    ShowFor(c.code);
    // The found account signs in from the landing screen, in the game menu.
    fake->Enqueue(FakeHttpTransport::Reply(200, testsupport::AuthReply("ACTIVE", "jwt-owner", "p-owner")),
                  "/auth");
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200})"), "/gamedata/");
    // Closing is treated as a choice like the two buttons, so it too has to lead on to a game data
    // load.
    engine::Button* button = c.button == 0   ? popup->closeButton.Get()
                             : c.button == 1 ? popup->button1.Get()
                                             : popup->button2.Get();
    ASSERT_TRUE(button->Click());
    // Settling has to carry a switch through the landing screen, a new authentication and the game
    // data load. Staying needs just the load.
    Settle(30);
    EXPECT_EQ(ShownAccountFound(), nullptr);
    EXPECT_EQ(gameDataLoads, 1) << "the game data of the account played on loads";
    if (c.switched) {
        EXPECT_EQ(player->GetPlayerId(), "p-owner");
        EXPECT_EQ(player->GetSocialId(), "GOOGLE");
        EXPECT_EQ(player->GetJwtToken(), "jwt-owner");
        ASSERT_GE(fake->Requests().size(), 1u);
        // ShowFor cleared the earlier requests, so request 0 is the new authentication, and it
        // must already ask for the owner's id.
        EXPECT_EQ(json::parse(fake->Requests()[0].body)["uid"], "p-owner");
        EXPECT_EQ(fake->CountRequests("/v6/gamedata/p-owner"), 1u);
        auto stored = LoadSaveManager::Instance()->Load<PlayerCredentials>("pcd.dat");
        ASSERT_TRUE(stored) << "saved by the authentication answer";
        EXPECT_EQ(stored->playerId, "p-owner");
    } else {
        EXPECT_EQ(player->GetPlayerId(), "p-1");
        // The whole list is compared: staying sends the one game data request and no
        // authentication, although a reply for one is queued.
        EXPECT_EQ(UrlsSent(), std::vector<std::string>{std::string(kServer) + "/v6/gamedata/p-1"});
    }
}

INSTANTIATE_TEST_SUITE_P(, AccountFoundChoices,
                         ::testing::Values(ChoiceCase{"foundContinue", 102, 1, true},
                                           ChoiceCase{"foundGuest", 102, 2, false},
                                           ChoiceCase{"foundClosed", 102, 0, false},
                                           ChoiceCase{"mismatchContinue", 104, 1, true},
                                           ChoiceCase{"mismatchSecondButton", 104, 2, false},
                                           ChoiceCase{"mismatchClosed", 104, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountFoundFlow, SwitchingForgetsEverythingOfTheOldAccount) {
    ShowFor(102);
    // A copy, because the switch below replaces the value in the credentials.
    const std::string oldGuid = player->playerCredentials.playerGUID;
    player->userAppStatus = UserAppStatus{};
    player->userAppStatus->onBoardingStep = "NORMAL_FLOW";
    // A request of the old account waits for the player, another is still in flight.
    fake->Enqueue(
        FakeHttpTransport::Answer(FakeHttpTransport::Reply(200, R"({"code":200,"balance":{"rolls":999}})"))
            .For("/gamedata/p-1")
            .AfterPolls(50));
    // Takes the answer queued above, which is held back for 50 polls, so this load is still
    // unanswered when the account changes.
    player->GetGameData();
    auto failed = NetworkRequest::Create<GameDataRequest>();
    // Parks a request until the player acts, which is what AwaitsPlayer reports. Retried after the
    // switch, it would act for the wrong account.
    player->HoldForPlayer(failed);
    ASSERT_TRUE(network->Recovery().AwaitsPlayer());

    // Code 102 makes the record name "p-owner" as the connected account, and that is the id
    // switched to.
    player->UpdateUserId(ReplyRecord(102));
    EXPECT_FALSE(network->Recovery().AwaitsPlayer()) << "nothing of the old account is sent again";
    EXPECT_FALSE(player->userAppStatus) << "nor read under the new one";
    EXPECT_FALSE(player->playerCredentials.playerGUID.empty());
    EXPECT_NE(player->playerCredentials.playerGUID, oldGuid);
    fake->Enqueue(FakeHttpTransport::Reply(200, testsupport::AuthReply("ACTIVE", "jwt-owner", "p-owner")),
                  "/auth");
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200,"balance":{"rolls":5}})"),
                  "/gamedata/p-owner");
    // The run must outlast the 50 polls of the delayed answer. If that answer were stored, rolls
    // would read 999 and not 5.
    app.RunFrames(80);
    EXPECT_EQ(player->playerData.balance.rolls, 5) << "the old account's late answer is not stored";
}

// ---------------------------------------------------------------- the connect popup

TEST_F(Social, TheConnectPopupOffersTheEnabledProvidersAndTracksItsShow) {
    SignedInGuest();
    // Switched off before the popup opens, as the popup picks its buttons when it is shown.
    engine::Settings::Set("facebookSignIn.enabled", false);
    player->LinkSocialAccount();
    auto* popup = ConnectPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->titleText->text(), "TXT_POPUP_CONNECT_FOR_ROLLS");
    EXPECT_FALSE(popup->button1->gameObject()->activeSelf()) << "Facebook's stand-in is off";
    EXPECT_TRUE(popup->button2->gameObject()->activeSelf());
    // The third button stays hidden although SetUp enabled the three providers and just Facebook
    // was switched off since.
    EXPECT_FALSE(popup->button3->gameObject()->activeSelf());
    auto viewed = EventsNamed("Viewed Pop Up");
    ASSERT_EQ(viewed.size(), 1u);
    EXPECT_EQ(servicestest::TextOf(viewed[0].properties, "Source"), "Connect Account");
}

// ---------------------------------------------------------------- silent token refresh

struct RefreshCase {
    const char* name;
    const char* socialId;
    // The token kept from an earlier sign-in. In the Google and Facebook rows an update is
    // expected exactly when it differs from "tok-ann".
    const char* storedToken;
    std::vector<std::string> calls;
};

void PrintTo(const RefreshCase& c, std::ostream* os) {
    *os << c.name;
}

class TokenRefresh : public Social, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(TokenRefresh, AChangedTokenIsSentThenTheGameDataLoads) {
    const auto& c = GetParam();
    SignedInGuest();
    player->playerCredentials.socialId = c.socialId;
    player->playerCredentials.socialToken = c.storedToken;
    // The Apple kit gets no script, since its row expects no update and goes straight to the game
    // data.
    google->Kit().Script(kAnn);
    facebook->Kit().Script(kAnn);
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200})"), "/social/update");
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200})"), "/gamedata/");
    player->GetUserSocialToken();
    Settle();
    EXPECT_EQ(Calls(), c.calls);
    // The body is checked just in rows that expect an update. The update goes out before the game
    // data, so it is request 0.
    if (std::find(c.calls.begin(), c.calls.end(), "/social/update") != c.calls.end()) {
        auto body = json::parse(fake->Requests()[0].body);
        EXPECT_EQ(body["socialType"], c.socialId);
        EXPECT_EQ(body["userAccessToken"], "tok-ann");
        // The new token must also be kept, so that the next refresh finds it equal and sends
        // nothing, as in row googleSame.
        EXPECT_EQ(player->playerCredentials.socialToken, "tok-ann");
    }
    // Counts can't be negative, so a sum of 0 means that each of the three events is without
    // subscribers.
    EXPECT_EQ(google->OnGoogleSignInSilentLoginComplete.SubscriberCount() +
                  facebook->OnFacebookSilentLoginComplete.SubscriberCount() +
                  apple->OnAppleSignInSilentLoginComplete.SubscriberCount(),
              0u)
        << "each handler goes with its refresh";
}

// An empty stored token counts as changed, as facebookChanged shows. The guest has no provider to
// ask, and for it not even the game data is requested.
INSTANTIATE_TEST_SUITE_P(
    , TokenRefresh,
    ::testing::Values(RefreshCase{"googleChanged", "GOOGLE", "old", {"/social/update", "/gamedata/p-1"}},
                      RefreshCase{"googleSame", "GOOGLE", "tok-ann", {"/gamedata/p-1"}},
                      RefreshCase{"facebookChanged", "FACEBOOK", "", {"/social/update", "/gamedata/p-1"}},
                      RefreshCase{"apple", "APPLE", "", {"/gamedata/p-1"}}, RefreshCase{"guest", "", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
