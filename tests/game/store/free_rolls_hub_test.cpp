// The free-rolls hub: which options are placed, how each looks, and the video option's limit,
// rolls and flight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/localization.h"
#include "engine/data/enum_names.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_settings_data.h"
#include "game/core/static_data_manager.h"
#include "game/services/fyber_offer_wall_plugin.h"
#include "game/store/get_rolls_floating_button.h"
#include "game/store/more_rolls_screen.h"
#include "game/ui/effects/floating_objects_effect.h"
#include "tests/game/store/ads_fixture.h"

namespace {

using adstest::AdsFixture;
using adstest::UIPopupId;
using ButtonId = GlobalEnums::MoreRollsButtonId;
using BadgeType = GlobalEnums::MoreRollsBadgeType;

// Builds one entry of the hub's option list. The text ids are the same for each entry, so tests
// tell options apart by id, active flag and badge; the ids are keys of the texts loaded in SetUp.
// badgeTextId is filled in even when the badge is None.
MoreRollsButtonConfigData Option(ButtonId id, bool active = true, BadgeType badge = BadgeType::None) {
    MoreRollsButtonConfigData data;
    data.buttonId = id;
    data.isActive = active;
    data.titleTextId = "TITLE";
    data.descriptionTextId = "DESC";
    data.badgeType = badge;
    data.badgeTextId = "BADGE";
    return data;
}

// An option with a button, a description and one badge of each kind.
engine::ObjectTemplate OptionTemplate() {
    // The lambda runs when the template is instantiated and wires the option's fields by hand, as
    // no scene file does it here.
    return {"Option", [](engine::GameObject& root) {
                root.AddComponent<engine::RectTransform>();
                auto* option = root.AddComponent<MoreRollsButton>();
                option->button = root.AddComponent<engine::Button>();
                // Returns the Localize rather than the object, because tests read translation()
                // from it to see which placeholders were filled in.
                auto label = [&](const char* name) {
                    auto* go = engine::GameObject::Create(name, &root);
                    go->AddComponent<engine::Text>();
                    return go->AddComponent<engine::Localize>();
                };
                option->titleText = label("Title");
                option->descriptionText = label("Description");
                // Each badge holder starts hidden, so a badge found active later was switched on
                // by the option itself and not by this template.
                for (auto type : {BadgeType::Sale, BadgeType::Multiplier, BadgeType::Ribbon, BadgeType::Price}) {
                    auto* holder = engine::GameObject::Create("Badge", &root);
                    auto* text = engine::GameObject::Create("Text", holder);
                    text->AddComponent<engine::Text>();
                    // Ties the kind to its holder and text. BadgeShown and HubBadge look badges up
                    // by this kind, not by position.
                    option->badgeElements.push_back({type, holder, text->AddComponent<engine::Localize>()});
                    holder->SetActive(false);
                }
            }};
}

class FreeRollsHub : public AdsFixture {
protected:
    // The base set-up comes first, since the lines below write to the player and the static data.
    // TearDown undoes it in reverse order.
    void SetUp() override {
        AdsFixture::SetUp();
        // A placeholder nobody fills stays in the translation as written, braces included. Tests
        // use that to tell an option that passes a value from one that does not.
        engine::Localization::LoadJson(
            R"({"TITLE":"Title","DESC":"{RollsPerRV} rolls a video","BADGE":"+{ConnectBonusRolls}"})");
        // Ten rolls a video and twenty-five for connecting differ on purpose, so a text filled
        // with the wrong number fails its test.
        player->rollsPerRewardedVideo = 10;
        auto settings = std::make_shared<GameSettingsData>();
        settings->ConnectBonusRolls = 25;
        StaticDataManager::Instance()->gameSettingsData = settings;
    }
    void TearDown() override {
        engine::Localization::Clear();
        AdsFixture::TearDown();
    }

    // Popup 11 with `holders` holders over the given options.
    GetMoreRollsPopup* ShowPopup(std::vector<MoreRollsButtonConfigData> options, int holders) {
        // The popup gets a pointer to config, not a copy, so the list is stored in the fixture,
        // which outlives the popup's use in the test. Each call replaces the options of the
        // previous one.
        config.androidConfig.buttonsConfigList = std::move(options);
        // Tests may call this twice. Without the erase a second call would leave two entries with
        // the same id, and the earlier one would still build its own number of holders.
        std::erase_if(ui->popupsData, [](const UIPopupData& d) { return d.id == UIPopupId::GetMoreRollsPopup; });
        // holders is captured by value because the lambda is kept in the popup data and can run
        // after this parameter is gone.
        ui->popupsData.push_back({UIPopupId::GetMoreRollsPopup, {"Hub", [this, holders](engine::GameObject& root) {
                                      auto* popup = root.AddComponent<GetMoreRollsPopup>();
                                      for (int i = 0; i < holders; ++i) {
                                          auto* holder = engine::GameObject::Create("Holder", &root);
                                          holder->AddComponent<engine::RectTransform>();
                                          popup->options.buttonsHoldersList.emplace_back(holder);
                                      }
                                      popup->options.moreRollsButtonTemplate = OptionTemplate();
                                      popup->options.moreRollsConfigDataSO = &config;
                                      root.SetActive(false);
                                  }}});
        // The cast gives null if no popup came back or it is of another type, so a caller can
        // assert on the result.
        return dynamic_cast<GetMoreRollsPopup*>(ui->ShowPopup(UIPopupId::GetMoreRollsPopup, true));
    }
    // Null stands for an empty holder: a holder that is gone, one without children, or a first
    // child without the component. Only the first child is looked at.
    static MoreRollsButton* OptionIn(engine::Ref<engine::GameObject>& holder) {
        auto* go = holder.Get();
        return go && go->transform()->childCount() > 0
                   ? go->transform()->GetChild(0)->gameObject()->GetComponent<MoreRollsButton>()
                   : nullptr;
    }
    // Answers for the first badge of the kind. A kind without an element, such as None, counts as
    // not shown.
    static bool BadgeShown(MoreRollsButton& option, BadgeType type) {
        for (auto& badge : option.badgeElements)
            if (badge.type == type) return badge.badgeHolder->activeSelf();
        return false;
    }

    MoreRollsConfigDataSO config;
};

// Four holders, five entries of which only the second is inactive: the first, third and fourth
// fill three holders; the fifth comes too late in the list and the fourth holder stays empty.
TEST_F(FreeRollsHub, OptionsArePlacedByTheirPositionInTheList) {
    auto* popup = ShowPopup({Option(ButtonId::BuyRolls), Option(ButtonId::SpecialOffers, false),
                             Option(ButtonId::TakeASurvey), Option(ButtonId::WatchAVideo),
                             Option(ButtonId::ConnectYourAccount)},
                            4);
    ASSERT_NE(popup, nullptr);
    auto& holders = popup->options.buttonsHoldersList;
    // Expected ids by holder. List positions 0, 2 and 3 land in holders 0, 1 and 2, so a skipped
    // entry leaves no gap. Position 4 is not placed although holder 3 is free: the number of
    // holders limits the position in the list, not the number of options placed.
    const std::vector<ButtonId> placed = {ButtonId::BuyRolls, ButtonId::TakeASurvey, ButtonId::WatchAVideo};
    for (size_t h = 0; h < 3; ++h) {
        auto* option = OptionIn(holders[h]);
        ASSERT_NE(option, nullptr) << h;
        EXPECT_EQ(option->configData->buttonId, placed[h]);
        EXPECT_EQ(option->parentPopup.Get(), popup);
        EXPECT_TRUE(holders[h]->activeSelf());
    }
    // A holder left over is switched off itself, not merely left without a child.
    EXPECT_EQ(OptionIn(holders[3]), nullptr);
    EXPECT_FALSE(holders[3]->activeSelf());
}

TEST_F(FreeRollsHub, APlayerWithASocialSignInIsNotOfferedToConnect) {
    // A filled social id is what marks the player as connected. The connect entry is active in the
    // list, yet it is skipped and the video option moves up into holder 0.
    player->playerCredentials.socialId = "GOOGLE";
    auto* popup = ShowPopup({Option(ButtonId::ConnectYourAccount), Option(ButtonId::WatchAVideo)}, 2);
    auto* option = OptionIn(popup->options.buttonsHoldersList[0]);
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->configData->buttonId, ButtonId::WatchAVideo);
}

// The option's badge by its kind, the special offers' only while the remote switch is on.
struct BadgeCase {
    const char* name;
    ButtonId id;
    BadgeType badge;
    // Whether the remote document with the switch is loaded before the popup is shown.
    bool freeRolls2x;
    bool shown;
    // The expected text, compared even when the badge stays hidden. Braces in it mean that the
    // option passed no value for the placeholder.
    const char* badgeText;
};

class HubBadge : public FreeRollsHub, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(HubBadge, ShowsTheConfiguredBadge) {
    const auto& c = GetParam();
    // The remote values have to be in place before ShowPopup, because the option's look is checked
    // right after it with no later refresh.
    if (c.freeRolls2x) {
        SetRemoteDocument(R"({"free_rolls_2x": true})");
        StartRemoteConfig();
    }
    auto* popup = ShowPopup({Option(c.id, true, c.badge)}, 1);
    auto* option = OptionIn(popup->options.buttonsHoldersList[0]);
    ASSERT_NE(option, nullptr);
    // All four kinds are checked, so a second badge shown by mistake fails too. With None no kind
    // matches and all four must be hidden.
    for (auto type : {BadgeType::Sale, BadgeType::Multiplier, BadgeType::Ribbon, BadgeType::Price}) {
        EXPECT_EQ(BadgeShown(*option, type), c.shown && type == c.badge) << engine::EnumToName(type);
    }
    // For None no element matches, so the empty text of that case is never compared.
    for (auto& badge : option->badgeElements) {
        if (badge.type == c.badge) {
            EXPECT_EQ(badge.badgeText->translation(), c.badgeText);
        }
    }
}

// The suite has an empty prefix, so a test is named by its case alone after the slash. The same
// badge text reads "+25" for the connect option, whose bonus comes from the settings in SetUp, and
// keeps its placeholder for the others.
INSTANTIATE_TEST_SUITE_P(
    , HubBadge,
    ::testing::Values(BadgeCase{"SaleOnBuyRolls", ButtonId::BuyRolls, BadgeType::Sale, false, true, "+{ConnectBonusRolls}"},
                      BadgeCase{"OffersWithout2x", ButtonId::SpecialOffers, BadgeType::Multiplier, false, false,
                                "+{ConnectBonusRolls}"},
                      BadgeCase{"OffersWith2x", ButtonId::SpecialOffers, BadgeType::Multiplier, true, true,
                                "+{ConnectBonusRolls}"},
                      BadgeCase{"RibbonTellsTheConnectBonus", ButtonId::ConnectYourAccount, BadgeType::Ribbon, false,
                                true, "+25"},
                      BadgeCase{"NoBadge", ButtonId::WatchAVideo, BadgeType::None, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Both options share one description text. Only the video option passes the 10 from the player, so
// the other one still shows the raw placeholder.
TEST_F(FreeRollsHub, OnlyTheVideoOptionTellsTheRollsPerVideo) {
    auto* popup = ShowPopup({Option(ButtonId::WatchAVideo), Option(ButtonId::BuyRolls)}, 2);
    EXPECT_EQ(OptionIn(popup->options.buttonsHoldersList[0])->descriptionText->translation(), "10 rolls a video");
    EXPECT_EQ(OptionIn(popup->options.buttonsHoldersList[1])->descriptionText->translation(), "{RollsPerRV} rolls a video");
}

// Once ten hub videos were shown in the run, a tap shows the no-ad popup without asking for an ad.
TEST_F(FreeRollsHub, TheVideoLimitEndsTheVideosForTheRun) {
    for (int limitReached : {0, 1}) {
        SCOPED_TRACE(limitReached ? "at the limit" : "below it");
        // The first pass starts one below the limit, so its video is still allowed. The second
        // starts exactly at the limit, which already refuses.
        player->requestedAds = limitReached ? PlayerManager::maxAllowedViews : PlayerManager::maxAllowedViews - 1;
        auto* popup = ShowPopup({Option(ButtonId::WatchAVideo)}, 1);
        // Kit calls add up over both passes, so each pass compares with the count taken just
        // before its own tap.
        const size_t videos = KitCalls("ShowRewardedVideo");
        ASSERT_TRUE(OptionIn(popup->options.buttonsHoldersList[0])->button->Click());
        EXPECT_EQ(KitCalls("ShowRewardedVideo"), videos + (limitReached ? 0 : 1));
        EXPECT_EQ(ShownError() == ErrorType::NoAdAvailableContinue, limitReached == 1);
        EXPECT_EQ(uitest::UIFixture::Shown(UIPopupId::GetMoreRollsPopup), limitReached == 0);
        // Lets the video of the first pass run out before both popups are hidden, so that nothing
        // of it reaches the next pass.
        RunSeconds(5);
        ui->HidePopup(UIPopupId::ErrorPopup, false);
        ui->HidePopup(UIPopupId::GetMoreRollsPopup, false);
    }
    // The count was set to the limit at the start of the second pass, so this shows that the
    // refused tap did not raise it.
    EXPECT_EQ(player->requestedAds, PlayerManager::maxAllowedViews);
}

// A watched video is counted, claimed, and its rolls fly, at most ten icons; the flight's end
// closes the popup. A video not watched is not counted.
TEST_F(FreeRollsHub, AWatchedVideoClaimsItsRollsAndFliesThem) {
    ShowScreenWithBar();
    // The answer carries both the reward and the new balance, 25 each; the balance is checked
    // further down.
    replies["/watchAdRolls"] =
        adstest::json{{"code", 12000}, {"reward", Reward("ROLLS", 25)}, {"balance", {{"rolls", 25}}}}.dump();
    auto* popup = ShowPopup({Option(ButtonId::WatchAVideo)}, 1);
    auto* option = OptionIn(popup->options.buttonsHoldersList[0]);
    // The outcome is scripted before the tap, since the tap starts the video.
    kit().script.video = adstest::Video::Skipped;
    option->button->Click();
    RunSeconds(5);
    EXPECT_EQ(player->requestedAds, 0);
    EXPECT_EQ(fake->CountRequests("/watchAdRolls"), 0u);
    EXPECT_FALSE(uitest::UIFixture::Shown(UIPopupId::GetMoreRollsPopup)) << "the no-ad answer closes it";

    // The skipped video closed the popup, so it is shown again and both pointers are taken anew
    // instead of reusing the earlier ones.
    popup = ShowPopup({Option(ButtonId::WatchAVideo)}, 1);
    option = OptionIn(popup->options.buttonsHoldersList[0]);
    kit().script.video = adstest::Video::Watched;
    option->button->Click();
    // This wait ends in the middle of the flight: the claim is answered and the balance updated,
    // but the icons are still in the air. The five seconds further down let them land.
    RunSeconds(3.5);
    EXPECT_EQ(player->requestedAds, 1);
    EXPECT_EQ(fake->CountRequests("/watchAdRolls"), 1u);
    EXPECT_EQ(player->playerData.balance.rolls, 25);
    // The icon count is compared with the option's own number, not with the 25 rolls credited.
    EXPECT_EQ(IconsFlying(), option->rollsCountCollectAnim);
    RunSeconds(5);
    EXPECT_FALSE(uitest::UIFixture::Shown(UIPopupId::GetMoreRollsPopup));
}

// The popup tells where it was opened from: the source of its reports and of its offer wall.
TEST_F(FreeRollsHub, TheSpecialOffersOpenTheWallForThePopupOrThePage) {
    auto* wall = plugins->GetPluginAs<FyberOfferWallPlugin>(PluginsManager::PluginType::Fyber);
    ASSERT_NE(wall, nullptr);
    // The wall has to exist before the tap, as the option's action asks it for offers.
    wall->CreateOfferWall();
    auto* popup = ShowPopup({Option(ButtonId::SpecialOffers)}, 1);
    EXPECT_TRUE(player->IsFromMoreRollsPopup);
    OptionIn(popup->options.buttonsHoldersList[0])->button->Click();
    // The flag is set while the popup is open and cleared when it closes. The option must
    // therefore act before closing, or its report would lose the popup as its source.
    EXPECT_FALSE(player->IsFromMoreRollsPopup) << "the popup closed after the option's action";
    auto events = EventsNamed("Clicked More Rolls Option");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(servicestest::TextOf(events[0].properties, "Source"), "More Rolls Popup");
    EXPECT_EQ(servicestest::TextOf(events[0].properties, "Type"), "Offer Wall");
    bool requested = false;
    // The kit's log is searched for the popup's name inside a call, because the source travels to
    // the wall as part of a longer entry.
    for (const auto& call : wall->Kit().Calls()) requested |= call.find("More_Rolls_Popup") != std::string::npos;
    EXPECT_TRUE(requested);
}

TEST_F(FreeRollsHub, TheFloatingButtonHidesItsHolderOnceRollsComeIn) {
    auto* holder = engine::GameObject::Create("Holder");
    // The button sits on a child and switches its parent holder, so hiding takes everything under
    // the holder with it.
    auto* button = engine::GameObject::Create("Button", holder)->AddComponent<GetRollsFloatingButton>();
    player->playerData.balance.rolls = 0;
    // Changing the balance field alone announces nothing. The button hears of it through this
    // event, so the test raises it after each change.
    player->OnUpdatePlayerInventory.Raise();
    EXPECT_TRUE(holder->activeSelf());
    player->playerData.balance.rolls = 3;
    player->OnUpdatePlayerInventory.Raise();
    EXPECT_FALSE(holder->activeSelf());
    // Called directly, as the holder is hidden by now and a tap is not what is under test here.
    button->OnGetRollsButton();
    auto events = EventsNamed("Clicked More Rolls Icon");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(servicestest::TextOf(events[0].properties, "Type"), "Offer Wall");
}

}  // namespace
