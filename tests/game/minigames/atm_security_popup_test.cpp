/*
 * Drives the ATM security popup against a scripted server, a pinned clock and a scripted ad kit. A
 * test queues the attack list first and then opens the popup, because opening it sends the
 * request. From there the tests follow the rows, the countdown and the revenge button. A revenge
 * goes from the button through the rewarded video to the server's answer and on to the attack
 * scene; the scene names collected in the fixture tell whether that last step happened. Server
 * times are in seconds, while the device clock is set in milliseconds.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/device_clock.h"
#include "game/minigames/atm_security_popup.h"
#include "game/services/iron_source_plugin.h"
#include "game/services/plugins_manager.h"
#include "tests/game/minigames/attack_fixture.h"

namespace {

using attacktest::AttackFixture;
using attacktest::json;
using attacktest::StateJson;

// Without a first name the key is left out rather than sent empty, which is how a test reaches the
// popup's fallback name. The stolen cash is in cents, so the default 250 reads as $2.5 in a row.
json Attack(const std::string& uid, std::optional<std::string> firstName, const std::string& status,
            int64_t attackTime, int stolen = 250) {
    json profile = {{"status", status}};
    if (firstName) profile["firstName"] = *firstName;
    return {{"uid", uid}, {"attackTime", attackTime}, {"stolenAtmCash", stolen}, {"profile", profile}};
}

class SecurityPopupTest : public AttackFixture {
protected:
    void SetUp() override {
        AttackFixture::SetUp();
        app.sceneLoaded.Add([this](const std::string& name) { loaded.push_back(name); });
        // A borrowed pointer: the plugins manager keeps ownership, and the tests use this one to
        // change the ad script while they run.
        ads = PluginsManager::Instance()->ironSourcePluginInstance.get();
        // One second of video leaves room, inside the five-second wait of the revenge test, for
        // the request and the scene load that follow it.
        ads->Kit().script.playSeconds = 1;
        ads->Kit().script.interstitialLoads = false;
        ads->Init();
        app.RunFrames(2);
    }
    // The time is in seconds like kNow. A value ahead of kNow starts a countdown, a past one makes
    // revenge available at once, and 0 means that no time is set.
    void AnswerList(int64_t nextRevengeTime, json attacks) {
        Answer("/revenge/p-1", {{"code", 200}, {"nextRevengeTime", nextRevengeTime}, {"revengeItems", attacks}});
    }
    // Opens the popup and lets the list arrive.
    ATMSecurityPopup* Open() {
        auto* popup = dynamic_cast<ATMSecurityPopup*>(ui->ShowPopup(GlobalEnums::UIPopupId::ATMSecurityPopup, true));
        EXPECT_TRUE(popup);
        // EXPECT_TRUE does not stop the helper, so the predicate checks for null itself. The
        // wait's result is not checked either: a list that fails to arrive surfaces in the tests'
        // own checks on the entries.
        app.RunUntil([popup] { return popup && popup->gotAttacksList; }, 1);
        app.RunFrame(1.0 / 60);  // the list's frame ends
        return popup;
    }
    static bool RevengeShown(ATMSecurityEntry* entry) { return entry->revengeButton->activeSelf(); }
    static bool Shown(const engine::Ref<engine::Localize>& text) { return text->gameObject()->activeSelf(); }
    // Returns the raw string with any markup still in it; the check on a name with tags reads the
    // parsed text instead.
    static std::string Shown(ATMSecurityEntry* entry) { return entry->attackText->gameObject()->GetComponent<engine::Text>()->text(); }

    IronSourcePlugin* ads = nullptr;
    std::vector<std::string> loaded;
};

TEST_F(SecurityPopupTest, TheCountdownRunsAndRevengeOpensWithoutReopening) {
    // 90 seconds ahead must read 00:01:30, and the one attacker is active, so only the time can
    // keep the button hidden.
    AnswerList(kNow + 90, json::array({Attack("a-1", "Mara", "ACTIVE", kNow - 7200)}));
    ATMSecurityPopup* popup = Open();
    ASSERT_EQ(popup->entries.size(), 1u);
    EXPECT_FALSE(popup->revengeAvailable);
    EXPECT_FALSE(Shown(popup->descRevengeAvailableText));
    EXPECT_TRUE(Shown(popup->descRevengeNotAvailableText));
    EXPECT_EQ(popup->descRevengeNotAvailableText->translation(), "Next revenge in 00:01:30");
    EXPECT_FALSE(RevengeShown(popup->entries[0].Get()));
    ASSERT_EQ(Tracked("Viewed Pop Up").size(), 1u);
    EXPECT_EQ(std::get<std::string>(*Tracked("Viewed Pop Up")[0].Find("Source")), "ATM Alerts");

    // The clock stands still unless set, so 30,000 ms takes the 90 seconds left to exactly 60, and
    // a single frame must be enough to redraw the text.
    engine::DeviceClock::Set(kNowMs + 30'000);
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(popup->descRevengeNotAvailableText->translation(), "Next revenge in 00:01:00");
    // Exactly at the next revenge time nothing is left to wait for, so the limit itself already
    // counts as available.
    engine::DeviceClock::Set(kNowMs + 90'000);
    app.RunFrame(1.0 / 60);
    EXPECT_TRUE(popup->revengeAvailable);
    EXPECT_TRUE(Shown(popup->descRevengeAvailableText));
    EXPECT_FALSE(Shown(popup->descRevengeNotAvailableText));
    EXPECT_TRUE(RevengeShown(popup->entries[0].Get()));
    // The switch comes from the device clock alone; a second request would mean the popup had
    // fetched the list anew.
    EXPECT_EQ(fake->CountRequests("/revenge/p-1"), 1u) << "without asking again";
}

TEST_F(SecurityPopupTest, WithoutANextTimeRevengeNeverOpensAndTheCountdownShowsZero) {
    // Zero is smaller than kNow, yet it must not be read as a time that has passed, unlike the
    // kNow - 1 other tests use to make revenge available.
    AnswerList(0, json::array({Attack("a-1", "Mara", "ACTIVE", kNow)}));
    ATMSecurityPopup* popup = Open();
    app.RunFrames(5);
    EXPECT_FALSE(popup->revengeAvailable);
    EXPECT_EQ(popup->descRevengeNotAvailableText->translation(), "Next revenge in 00:00:00");
    EXPECT_FALSE(RevengeShown(popup->entries[0].Get()));
}

// ---------------------------------------------------------------- entries

struct ButtonCase {
    const char* name;
    bool available;
    std::optional<std::string> status;  // none: no profile
    // Whether the revenge button is expected to show.
    bool shown;
};

class RevengeButton : public SecurityPopupTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(RevengeButton, ShowsForAnActiveAttackerWhileRevengeIsAvailable) {
    const ButtonCase& c = GetParam();
    // The empty status is a placeholder: when the case has none, the whole profile is erased
    // before the answer is queued, so the popup does not see it.
    json attack = Attack("a-1", "Mara", c.status.value_or(""), kNow);
    if (!c.status) attack.erase("profile");
    // One second in the past makes revenge available on opening; 600 seconds ahead keeps it ten
    // minutes away.
    AnswerList(c.available ? kNow - 1 : kNow + 600, json::array({attack}));
    ATMSecurityPopup* popup = Open();
    ASSERT_EQ(popup->entries.size(), 1u);
    EXPECT_EQ(RevengeShown(popup->entries[0].Get()), c.shown);
}

// A status other than ACTIVE hides the button even when the time is right. A missing profile does
// not count as blocked, so there the time alone decides.
INSTANTIATE_TEST_SUITE_P(Cases, RevengeButton,
                         ::testing::Values(ButtonCase{"ActiveAndAvailable", true, "ACTIVE", true},
                                           ButtonCase{"Blocked", true, "BLOCKED", false},
                                           ButtonCase{"Deleted", true, "DELETED", false},
                                           ButtonCase{"NotYet", false, "ACTIVE", false},
                                           ButtonCase{"NoProfileFollowsAvailability", true, std::nullopt, true},
                                           ButtonCase{"NoProfileNotYet", false, std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecurityPopupTest, EntriesNameTheAttackerTheCashAndHowLongAgoInTheServersOrder) {
    // The three rows cover whole hours (7200 s gives 2h), seconds below a minute (59 s) and a time
    // 100 s in the future, which is held at 0s instead of turning negative.
    json attacks = json::array({Attack("a-1", "Mara", "ACTIVE", kNow - 7200, 250),
                                Attack("a-2", std::nullopt, "ACTIVE", kNow - 59, 1205),
                                Attack("a-3", "<b>Otto</b>", "ACTIVE", kNow + 100, 5)});
    attacks[0]["profile"]["profileImageUrl"] = "https://img.test/mara.png";
    attacks[1]["profile"]["profileImageUrl"] = "http://img.test/anon.png";
    // The picture request needs some answer, and a 404 will do, since the test counts requests and
    // not images.
    fake->Enqueue(engine::FakeHttpTransport::Reply(404), "img.test");
    AnswerList(kNow - 1, attacks);
    ATMSecurityPopup* popup = Open();
    app.RunFrames(3);
    EXPECT_EQ(fake->CountRequests("https://img.test/mara.png"), 1u);
    EXPECT_EQ(fake->CountRequests("img.test/anon.png"), 0u) << "only https pictures are fetched";
    ASSERT_EQ(popup->entries.size(), 3u);
    std::string spaces;
    // Each pair of bytes is one no-break space in UTF-8. The row's text ends in twenty of them, so
    // an exact comparison has to include them.
    for (int i = 0; i < 20; ++i) spaces += "\xC2\xA0";
    // Cents become dollars with trailing zeros dropped: 250 gives $2.5, while 1205 keeps both
    // digits as $12.05.
    EXPECT_EQ(Shown(popup->entries[0].Get()), "Mara stole $2.5" + spaces);
    EXPECT_EQ(popup->entries[0]->timeText->text(), "2h");
    EXPECT_EQ(Shown(popup->entries[1].Get()), "User Name stole $12.05" + spaces);
    EXPECT_EQ(popup->entries[1]->timeText->text(), "59s");
    auto* markup = popup->entries[2]->attackText->gameObject()->GetComponent<engine::Text>();
    // A position of 0 from rfind means the text starts with this string, so the trailing spaces
    // need no match. Had the tags been taken as markup, they would be gone from the parsed text.
    EXPECT_EQ(markup->GetParsedText().rfind("<b>Otto</b> stole $0.05", 0), 0u) << "the name stays text";
    EXPECT_EQ(popup->entries[2]->timeText->text(), "0s") << "an attack dated ahead is no time ago";
    // Shown again: the list is rebuilt from the next answer.
    AnswerList(kNow - 1, json::array({Attack("a-1", "Mara", "ACTIVE", kNow)}));
    ui->HidePopup(GlobalEnums::UIPopupId::ATMSecurityPopup, false);
    popup = Open();
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(popup->entries.size(), 1u);
    // The parent is counted too: rows of the first list left under it would make four children
    // even though the entries vector holds one.
    EXPECT_EQ(popup->itemsParent->children().size(), 1u);
}

// ---------------------------------------------------------------- revenge

class Revenge : public SecurityPopupTest {
protected:
    // Queue this after the popup has opened, so that the list's own request to /revenge/p-1 is
    // already answered. Without a session the state is still sent and only the id is empty, which
    // makes the empty id the sign that no attack was started.
    void AnswerRevenge(const std::string& target, bool withSession) {
        json reply = {{"code", 200},
                      {"uid", "p-1"},
                      {"varnel", {{"uid", target}, {"atmCash", 4000}, {"profile", {{"firstName", "Mara"}}}}}};
        reply["attackMinigameSession"] = {{"attackMinigameId", withSession ? "atk-9" : ""},
                                          {"state", StateJson("PHASE_1", 5)}};
        Answer("/revenge", reply);
    }
    ATMSecurityEntry* OpenWithOne() {
        VarnelData own;
        // A Varnel with its own id lets the tests see whether a revenge replaced it with the
        // attacker.
        own.uid = "v-own";
        player->varnelData = own;
        AnswerList(kNow - 1, json::array({Attack("a-1", "Mara", "ACTIVE", kNow - 60)}));
        popup = Open();
        return popup->entries.empty() ? nullptr : popup->entries[0].Get();
    }
    // Counts by the end of the address, because the list request also contains /revenge. The last
    // eight characters of /revenge/p-1 are enge/p-1, so it is left out. The length check comes
    // first, as subtracting 8 from a shorter unsigned size would wrap around.
    size_t RevengeRequests() const {
        size_t count = 0;
        for (auto& r : fake->Requests())
            if (r.url.size() >= 8 && r.url.compare(r.url.size() - 8, 8, "/revenge") == 0) ++count;
        return count;
    }
    ATMSecurityPopup* popup = nullptr;
};

TEST_F(Revenge, AfterTheVideoTheServerStartsTheAttackAndTheAttackSceneLoads) {
    ATMSecurityEntry* entry = OpenWithOne();
    ASSERT_TRUE(entry);
    AnswerRevenge("a-1", true);
    entry->OnRevengeButton();
    entry->OnRevengeButton();  // once
    EXPECT_EQ(RevengeRequests(), 0u) << "not before the video was watched";
    // The wait spans the one-second video, the request and the scene load, which run one after the
    // other.
    ASSERT_TRUE(app.RunUntil([this] { return !loaded.empty(); }, 5));
    EXPECT_EQ(loaded, std::vector<std::string>{"ATMAttack"});
    EXPECT_EQ(RevengeRequests(), 1u);
    EXPECT_EQ(LastBody("/revenge"), (json{{"uid", "p-1"}, {"revengeUserUid", "a-1"}}));
    auto attacked = Tracked("Varnel Attacked");
    ASSERT_EQ(attacked.size(), 1u);
    EXPECT_EQ(std::get<std::string>(*attacked[0].Find("Trigger")), "Revenge");
    EXPECT_EQ(std::get<std::string>(*attacked[0].Find("Attacker")), "p-1");
    EXPECT_EQ(ui->SessionStartState(), UIManager::SessionStartStage::Done);
    EXPECT_TRUE(app.RunUntil([this] { return ui->CurrentScreenId() == GlobalEnums::UIScreenId::ATMAttackMinigame; }, 1));
    EXPECT_EQ(player->varnelData->uid, "a-1") << "the attacker is the Varnel for the attack";
}

TEST_F(Revenge, WithoutAVideoNothingStartsAndTheButtonCanBeTriedAgain) {
    // The script is read when the button is pressed, so it can be switched back later in the same
    // test without a new Init.
    ads->Kit().script.rewardedVideoAvailable = false;
    ATMSecurityEntry* entry = OpenWithOne();
    entry->OnRevengeButton();
    auto* error = ShownErrorPopup();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->activeType, ErrorType::NoAdAvailableContinue);
    // Sixty frames give a wrongly started revenge time to show itself before the checks that
    // nothing happened.
    app.RunFrames(60);
    EXPECT_EQ(RevengeRequests(), 0u);
    EXPECT_TRUE(loaded.empty());
    ads->Kit().script.rewardedVideoAvailable = true;
    AnswerRevenge("a-1", true);
    // The same row is pressed again: a failed attempt must release whatever makes it ignore a
    // second press.
    entry->OnRevengeButton();
    EXPECT_TRUE(app.RunUntil([this] { return RevengeRequests() == 1; }, 3));
}

TEST_F(Revenge, AnAnswerWithoutASessionLeavesNothingBehindAndStaysOnThePopup) {
    ATMSecurityEntry* entry = OpenWithOne();
    // A leftover from an attack that never ran must not be taken for this revenge's.
    StartSession(StateJson("PHASE_1"), "atk-old");
    AnswerRevenge("a-1", false);
    entry->OnRevengeButton();
    ASSERT_TRUE(app.RunUntil([this] { return RevengeRequests() == 1; }, 3));
    // The request has only just been sent; these frames let its answer arrive and be handled.
    app.RunFrames(60);
    EXPECT_TRUE(loaded.empty());
    EXPECT_FALSE(player->atmAttackMinigameSessionUpdateData);
    EXPECT_EQ(player->varnelData->uid, "v-own") << "the attacker did not become the Varnel";
    EXPECT_FALSE(popup->RevengePending());
}

// The revenge's answer is lost: the no-connection popup takes the list's place, and the answer to
// the send that follows "Try Again" (the server started the attack) still opens the attack.
TEST_F(Revenge, TheAnswerToTheRevengeSentAgainAfterTheConnectionPopupStillOpensTheAttack) {
    ATMSecurityEntry* entry = OpenWithOne();
    ASSERT_TRUE(entry);
    // The first send gets no answer at all, which raises the connection popup rather than a server
    // error.
    fake->Enqueue(engine::FakeHttpTransport::Answer(engine::FakeHttpTransport::Dropped()).For("/revenge"));
    entry->OnRevengeButton();
    ASSERT_TRUE(app.RunUntil([this] { return ShownErrorPopup() != nullptr; }, 5));
    EXPECT_FALSE(popup->isActiveAndEnabled()) << "the error popup hides the list";
    // The good answer has to be waiting before the action button is pressed, because that press
    // leads to the second send.
    AnswerRevenge("a-1", true);
    reach->SetStatus(engine::NetworkStatus::Offline);
    reach->SetNextStatus(engine::NetworkStatus::NetVerified);
    ShownErrorPopup()->OnActionButton();
    ASSERT_TRUE(app.RunUntil([this] { return !loaded.empty(); }, 5));
    EXPECT_EQ(loaded, std::vector<std::string>{"ATMAttack"});
    // The dropped send and the repeated one; the video is not part of this count.
    EXPECT_EQ(RevengeRequests(), 2u);
    EXPECT_TRUE(app.RunUntil([this] { return ui->CurrentScreenId() == GlobalEnums::UIScreenId::ATMAttackMinigame; }, 1));
}

TEST_F(Revenge, AnAnswerWhileThePopupIsHiddenDoesNotChangeTheScene) {
    ATMSecurityEntry* entry = OpenWithOne();
    AnswerRevenge("a-1", true);
    ui->HidePopup(GlobalEnums::UIPopupId::ATMSecurityPopup, false);
    // The tutorial's revenge screen starts a revenge itself.
    player->StartRevenge("a-1");
    app.RunFrames(60);
    EXPECT_TRUE(loaded.empty());
    (void)entry;
}

TEST_F(Revenge, AnotherRevengesAnswerIsNotThisListsAttack) {
    ATMSecurityEntry* entry = OpenWithOne();
    // Marks a-1 as pending without the video. The answer then names a-2, which shows that a
    // pending revenge is not enough: the ids must match as well.
    popup->OnRevengeRequested("a-1");
    AnswerRevenge("a-2", true);
    player->StartRevenge("a-2");
    app.RunFrames(60);
    EXPECT_TRUE(loaded.empty());
    (void)entry;
}

}  // namespace
