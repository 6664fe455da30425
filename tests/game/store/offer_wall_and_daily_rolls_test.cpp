// The offer-wall rewards popup and the homepage's free daily rolls button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/device_clock.h"
#include "engine/core/localization.h"
#include "game/scenes/ads_templates.h"
#include "game/store/free_daily_rolls_button.h"
#include "game/store/offers_complete_popup.h"
#include "game/ui/effects/floating_objects_effect.h"
#include "game/ui/text/text_placeholders.h"
#include "tests/game/store/ads_fixture.h"

namespace {

using adstest::AdsFixture;
using adstest::CurrencyType;
using adstest::UIPopupId;
using adstest::json;

// Builds one finished offer. A missing title and an empty one are different inputs, which is why
// the title is optional. The transaction id comes from the amount, so offers in one list need
// different amounts to have different ids.
OfferWallResultData Offer(std::optional<std::string> title, int amount, std::string currency = "ROLLS") {
    OfferWallResultData offer;
    offer.title = std::move(title);
    offer.amount = amount;
    offer.currencyId = std::move(currency);
    offer.transactionId = "t-" + std::to_string(amount);
    return offer;
}

// Fills the player's offer rewards, shows the popup and reads back its rows. The claim's answer is
// set apart from the offers, so a test can tell which of the two a number on screen came from.
class OfferWallRewards : public AdsFixture {
protected:
    // The rewards are stored first because the popup takes them from the player when it is shown.
    // The result is null if the popup under that id is of another type.
    OffersCompletePopup* Show(std::vector<OfferWallResultData> offers) {
        player->offerWallRewards = std::move(offers);
        return dynamic_cast<OffersCompletePopup*>(ui->ShowPopup(UIPopupId::OfferWallRewardClaimPopup, true));
    }
    // Title and amount of each row in display order. Children of the scroll content that are no
    // offer row are passed over.
    std::vector<std::pair<std::string, std::string>> Rows(OffersCompletePopup& popup) {
        std::vector<std::pair<std::string, std::string>> rows;
        auto* content = popup.scrollViewContent->transform();
        for (int i = 0; i < content->childCount(); ++i)
            if (auto* item = content->GetChild(i)->gameObject()->GetComponent<OfferWallItem>())
                rows.emplace_back(item->title->text(), item->amount->text());
        return rows;
    }
    // Must be called before the Collect click. The new balance is 50 plus the claimed rolls, and
    // the reward names the same number.
    void AnswerClaim(int rolls) {
        replies["/offer/claim"] =
            json{{"code", 200}, {"balance", {{"rolls", 50 + rolls}}}, {"rollsReward", Reward("ROLLS", rolls)}}.dump();
    }
};

// Only titled offers that paid rolls are listed and counted; every unclaimed one is claimed.
TEST_F(OfferWallRewards, ListsTheRollOffersAndClaimsThemAll) {
    // Two of these five can be listed: the tokens offer pays the wrong currency, and the next two
    // have a missing and an empty title.
    auto* popup = Show({Offer("Play <b>Farm</b> to level 5", 7), Offer("Tokens quest", 40, "TOKENS"),
                        Offer(std::nullopt, 9), Offer("", 11), Offer("Survey", 3)});
    ASSERT_NE(popup, nullptr);
    const auto rows = Rows(*popup);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].first, TextPlaceholders::EscapeRichText("Play <b>Farm</b> to level 5"));
    EXPECT_EQ(rows[0].first.find("<b>"), std::string::npos) << "the title opens no tag";
    EXPECT_EQ(rows[0].second, "<sprite name=Dice>7");
    EXPECT_EQ(rows[1], (std::pair<std::string, std::string>{"Survey", "<sprite name=Dice>3"}));
    // 7 + 3 = 10. The 9 and 11 rolls of the untitled offers stay out of the total as well as out
    // of the list.
    EXPECT_EQ(popup->totalRolls->text(), "<sprite name=Dice>10");
    AnswerClaim(10);
    popup->collectButton->Click();
    // Off from the click itself, before any answer is handled, so a second tap cannot send the
    // claim twice.
    EXPECT_FALSE(popup->collectButton->interactable);
    Settle();
    ASSERT_EQ(fake->CountRequests("/offer/claim"), 1u);
    const auto body = json::parse(fake->Requests().back().body);
    // All five transactions go out although two rows were shown: the filter is for display and
    // does not hold back a claim.
    EXPECT_EQ(body["transactions"].size(), 5u);
}

// The flight takes the claimed rolls, at most five icons, and its end closes the popup.
TEST_F(OfferWallRewards, TheClaimedRollsFlyAtMostFiveIcons) {
    // 12 is cut to five icons, while 3 stays 3. The offer itself says 4 both times, so neither
    // count could come from the list: it is the server's answer that decides.
    for (int claimed : {12, 3}) {
        SCOPED_TRACE(claimed);
        ShowScreenWithBar();
        auto* popup = Show({Offer("Quest", 4)});
        AnswerClaim(claimed);
        popup->collectButton->Click();
        // Short enough to catch the icons still in the air; the longer run below lets them land,
        // which closes the popup.
        Settle(3);
        EXPECT_EQ(IconsFlying(), std::min(claimed, 5));
        RunSeconds(5);
        EXPECT_FALSE(uitest::UIFixture::Shown(UIPopupId::OfferWallRewardClaimPopup));
    }
}

// With nothing to fly the popup closes at once, its Collect ready again.
TEST_F(OfferWallRewards, AClaimOfNoRollsClosesThePopup) {
    auto* popup = Show({Offer("Tokens quest", 40, "TOKENS")});
    AnswerClaim(0);
    popup->collectButton->Click();
    Settle();
    EXPECT_FALSE(uitest::UIFixture::Shown(UIPopupId::OfferWallRewardClaimPopup));
    // The popup can be shown again later, so the button the click switched off has to be back on
    // by then.
    EXPECT_TRUE(popup->collectButton->interactable);
}

TEST_F(OfferWallRewards, ShownAgainItListsTheCurrentRewardsOnly) {
    Show({Offer("First", 1), Offer("Second", 2)});
    ui->HidePopup(UIPopupId::OfferWallRewardClaimPopup, false);
    auto* popup = Show({Offer("Third", 3)});
    // The earlier two rows must be gone as soon as the popup is shown again; the total likewise
    // restarts at 3 and does not add up to 6.
    EXPECT_EQ(Rows(*popup).size(), 1u);
    EXPECT_EQ(popup->totalRolls->text(), "<sprite name=Dice>3");
}

// ---------------------------------------------------------------- free daily rolls

class FreeDailyRolls : public AdsFixture {
protected:
    // The base comes first because the button needs its canvas and player. The text table is
    // loaded before the button is built and holds a timer placeholder that the waiting popup fills
    // in. By default the rolls are due right now.
    void SetUp() override {
        AdsFixture::SetUp();
        engine::Localization::LoadJson(R"({"TXT_FREE_DAILY_ROLLS_NOT_AVAILABLE":"Ready in {free_daily_timer}"})");
        button = AdsTemplates::BuildFreeDailyRollsButton(ui->uiCanvas(), {0, 0});
        player->freeDailyRolls = FreeDailyRollsData{};
        player->freeDailyRolls->nextAvailable = Now();
    }
    void TearDown() override {
        // The text table is shared by the whole program, so it is emptied here to keep it out of
        // later tests.
        engine::Localization::Clear();
        AdsFixture::TearDown();
    }
    // Whole seconds, the unit of nextAvailable; the division drops the milliseconds. SetClock goes
    // the other way.
    static int64_t Now() { return engine::DeviceClock::NowUnixMilliseconds() / 1000; }
    void SetClock(int64_t seconds) { engine::DeviceClock::Set(seconds * 1000); }

    FreeDailyRollsButton* button = nullptr;
};

struct LookCase {
    const char* name;
    // Seconds from now to the next free rolls; zero or less means they are due.
    int64_t dueIn;
    bool available;
    const char* countdown;
};

class FreeDailyRollsLook : public FreeDailyRolls, public ::testing::WithParamInterface<LookCase> {};

TEST_P(FreeDailyRollsLook, FollowsTheServersSchedule) {
    const auto& c = GetParam();
    player->freeDailyRolls->nextAvailable = Now() + c.dueIn;
    app.RunFrame(0.016);
    EXPECT_EQ(button->dailyRewardAvailableLayout->activeSelf(), c.available);
    // The two layouts exclude each other, so exactly one is shown in every case.
    EXPECT_EQ(button->dailyRewardNotAvailableLayout->activeSelf(), !c.available);
    // The countdown is written even while the rolls are available, and then reads zero. 3601
    // seconds give 01:00:01, and 500 seconds overdue do not turn negative.
    EXPECT_EQ(button->dailyRewardTime->text(), c.countdown);
}

INSTANTIATE_TEST_SUITE_P(, FreeDailyRollsLook,
                         ::testing::Values(LookCase{"DueNow", 0, true, "00:00:00"},
                                           LookCase{"Overdue", -500, true, "00:00:00"},
                                           LookCase{"InAnHour", 3601, false, "01:00:01"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A tap a second early explains the wait; the popup counts down to zero while it is open.
TEST_F(FreeDailyRolls, ATapBeforeTheyAreDueOpensTheWaitingPopup) {
    // One second is the smallest wait there is, so it tests the edge between playing the video and
    // explaining the wait.
    player->freeDailyRolls->nextAvailable = Now() + 1;
    button->OnDailyRewardButton();
    auto* popup =
        dynamic_cast<FreeDailyRollsNotAvailablePopup*>(ui->GetPopup(UIPopupId::FreeDailyRollsNotAvailablePopup));
    ASSERT_TRUE(popup && popup->gameObject()->activeSelf());
    app.RunFrame(0.016);
    EXPECT_EQ(popup->remainingTimeText->translation(), "Ready in 00:00:01");
    // Two seconds past the due time: the open popup stops at zero and does not count below it.
    SetClock(Now() + 3);
    app.RunFrame(0.016);
    EXPECT_EQ(popup->remainingTimeText->translation(), "Ready in 00:00:00");
    // A tap that is too early must not use up a video.
    EXPECT_EQ(KitCalls("ShowRewardedVideo"), 0u);
}

class FreeDailyRollsVideo : public FreeDailyRolls, public ::testing::WithParamInterface<adstest::Video> {};

// Due, a tap plays the video and then opens the daily-reward scene, watched or not.
TEST_P(FreeDailyRollsVideo, LeadsToTheDailyRewardSceneWhateverItsEnd) {
    kit().script.video = GetParam();
    // Kept to prove that the scene really changed, since the name checked below would mean nothing
    // if it had been active from the start.
    const std::string scene = engine::SceneManager::ActiveSceneName();
    button->OnDailyRewardButton();
    // The tap asks for the video once, under the homepage icon's placement.
    EXPECT_EQ(KitCalls("ShowRewardedVideo Homepage FBR Icon"), 1u);
    RunSeconds(5);
    EXPECT_NE(engine::SceneManager::ActiveSceneName(), scene);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "DailyReward") << "the way to the daily-reward game was taken";
    EXPECT_FALSE(ShownError()) << "no apology for a missing video here";
}

INSTANTIATE_TEST_SUITE_P(, FreeDailyRollsVideo,
                         ::testing::Values(adstest::Video::Watched, adstest::Video::Fails, adstest::Video::Skipped));

TEST_F(FreeDailyRolls, WithNoVideoReadyThePlayerGoesOnAtOnce) {
    // Both the general readiness and this button's own placement are switched off, so neither
    // check can find a video.
    kit().script.rewardedVideoAvailable = false;
    kit().script.unavailablePlacements.insert(FreeDailyRollsButton::kAdSource);
    button->OnDailyRewardButton();
    // One second is enough because no video has to run first, unlike the five seconds given above.
    RunSeconds(1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "DailyReward");
    EXPECT_FALSE(ShownError());
}

}  // namespace
