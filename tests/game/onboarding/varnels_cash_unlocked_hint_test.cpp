#include <gtest/gtest.h>

#include "engine/core/localization.h"
#include "engine/ui/localize.h"
#include "game/competitions/varnels_cash_button.h"
#include "game/homepage/homepage_screen.h"
#include "game/onboarding/varnels_cash_unlocked_hint.h"
#include "game/ui/widgets/offset_to_target.h"
#include "tests/game/onboarding/onboarding_hints_fixture.h"

namespace {

using UIScreenId = GlobalEnums::UIScreenId;

// The VarnelsCash screen as the hint sees it: a list with or without a free row.
class TourneysScreen : public UIScreen, public VarnelsCashHintTourneyList {
public:
    bool freeRow = true;
    std::vector<bool> highlights;
    engine::Ref<engine::GameObject> row;
    engine::Ref<engine::RectTransform> fee;

    engine::GameObject* GetFreeTourney() override { return freeRow ? row.Get() : nullptr; }
    engine::RectTransform* HighlightFreeTourney(bool on) override {
        highlights.push_back(on);
        return fee.Get();
    }
};

// A cash-tourney session as the hint sees it.
class TourneySession : public engine::Component, public VarnelsCashHintSession {
public:
    bool rollReady = true;
    double remaining = 300;
    engine::Event<> rollInput;
    bool inputEnabled = true;
    bool lifted = false;

    bool IsRollReady() const override { return rollReady; }
    double RemainingSeconds() const override { return remaining; }
    engine::Event<>* RollInputEvent() override { return &rollInput; }
    void EnableRollInput(bool enable) override { inputEnabled = enable; }
    void LiftRollButton(bool lift) override { lifted = lift; }
};

class VarnelsCashUnlockedHintTest : public hints_test::HintsFixture {
protected:
    void SetUp() override {
        HintsFixture::SetUp();
        hint = Hint<VarnelsCashUnlockedHint>();
        ASSERT_NE(hint, nullptr);
        player->playerLocalData.didShowBreakablesHint = true;
        // A stand-in for the shipped screen, in its place: lookups take the first entry of an id.
        std::erase_if(ui->screensData, [](const UIScreenData& e) { return e.id == UIScreenId::VarnelsCashTournament; });
        ui->screensData.push_back({UIScreenId::VarnelsCashTournament, {"VarnelsCashScreen", [](engine::GameObject& root) {
                                                                            auto* s = root.AddComponent<TourneysScreen>();
                                                                            auto* row = engine::GameObject::Create("Row", &root);
                                                                            s->row = row;
                                                                            s->fee = row->AddComponent<engine::RectTransform>();
                                                                        }}});
    }
    void Unlock(bool unlocked = true) {
        player->rollsRemainingToUnlockTourney = unlocked ? 0 : 3;
        if (auto* button = screen->tourneyButton.Get()) button->ResetButton();
    }
    TourneysScreen* OpenTourneys(bool freeRow) {
        ui->ShowScreen(UIScreenId::VarnelsCashTournament, true, false);
        auto* tourneys = dynamic_cast<TourneysScreen*>(ui->GetScreen(UIScreenId::VarnelsCashTournament));
        tourneys->freeRow = freeRow;
        return tourneys;
    }
    bool Lifted(VarnelsCashButton* button) const { return button->canvasOverrideSorting->overrideSorting; }

    std::shared_ptr<VarnelsCashUnlockedHint> hint;
};

TEST_F(VarnelsCashUnlockedHintTest, TheWorldsOverlayPointsAtTheEntryAndItsTapOpensTheModeOnce) {
    // The homepage was shown before the mode unlocked: its entry still reads locked.
    ui->ShowScreen(UIScreenId::MainMenu, true, false);
    app.RunFrame(1.0 / 60);
    auto* homepage = dynamic_cast<HomepageScreen*>(ui->GetScreen(UIScreenId::MainMenu));
    ASSERT_NE(homepage, nullptr);
    ui->ShowScreen(UIScreenId::Gameplay, false, false);
    app.RunFrame(1.0 / 60);
    Unlock();

    Enter(GameplayState::RollReady);
    auto* overlay = dynamic_cast<VarnelsCashUnlockedScreen1*>(hint->screen1.Get());
    ASSERT_TRUE(Shown(overlay));
    auto* entry = screen->tourneyButton.Get();
    EXPECT_TRUE(Lifted(entry));
    ASSERT_FALSE(overlay->tooltipElementsOffsets.empty());
    auto* pointer = overlay->tooltipElementsOffsets[0].Get();
    EXPECT_TRUE(pointer->gameObject()->activeSelf());
    EXPECT_EQ(pointer->pointPlace.Get(), entry->transform());

    AfterIntro();
    overlay->OnTap();
    EXPECT_FALSE(Shown(overlay));
    EXPECT_FALSE(Lifted(entry));
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::VarnelsCashTournament);
    EXPECT_FALSE(homepage->tourneyButton->unlockTooltip->activeSelf()) << "only the entry pointed at is pressed";
    EXPECT_EQ(onboarding->currentHint(), hint.get()) << "the hint goes on on the VarnelsCash screen";
    EXPECT_FALSE(player->playerLocalData.didShowVarnelsCashUnlockedHint);
}

struct ListRow {
    std::string name;
    bool unlocked;
    bool freeRow;
    bool accepted;
    bool flagSet;
};

class VarnelsCashListTest : public VarnelsCashUnlockedHintTest, public ::testing::WithParamInterface<ListRow> {};

TEST_P(VarnelsCashListTest, TheLoadedListDecides) {
    const ListRow& row = GetParam();
    Unlock();
    Enter(GameplayState::RollReady);
    ASSERT_EQ(onboarding->currentHint(), hint.get());
    Unlock(row.unlocked);
    OpenTourneys(row.freeRow);

    EXPECT_EQ(onboarding->CheckShowHint(Type::TourneyScreen), row.accepted);
    EXPECT_EQ(hint->screen2.Get() != nullptr, row.accepted);
    EXPECT_EQ(ReadBackLocalData().didShowVarnelsCashUnlockedHint, row.flagSet);
    if (!row.freeRow) {
        EXPECT_EQ(onboarding->currentHint(), nullptr) << "nothing free: the hint is over for now";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, VarnelsCashListTest,
    ::testing::Values(ListRow{"AFreeTourneyIsPointedAt", true, true, true, false},
                      ListRow{"NoFreeTourneyEndsTheHintForGood", true, false, false, true},
                      ListRow{"ALockedModeWithAFreeRowWaits", false, true, false, false},
                      ListRow{"ALockedModeWithoutAFreeRowKeepsTheHint", false, false, false, false}),
    [](const ::testing::TestParamInfo<ListRow>& info) { return info.param.name; });

TEST_F(VarnelsCashUnlockedHintTest, OnlyTheVarnelsCashScreenAnswersTheListEvent) {
    Unlock();
    EXPECT_FALSE(onboarding->CheckShowHint(Type::TourneyScreen));
    EXPECT_FALSE(ReadBackLocalData().didShowVarnelsCashUnlockedHint);
}

TEST_F(VarnelsCashUnlockedHintTest, TheListsOverlayRaisesTheFreeRowOnceLaidOutAndPutsItBack) {
    Unlock();
    auto* tourneys = OpenTourneys(true);
    ASSERT_TRUE(onboarding->CheckShowHint(Type::TourneyScreen)) << "no world overlay is needed first";
    auto* overlay = dynamic_cast<VarnelsCashUnlockedScreen2*>(hint->screen2.Get());
    ASSERT_TRUE(Shown(overlay));
    EXPECT_FALSE(overlay->allowTap);
    EXPECT_FALSE(overlay->speechBubbleOffset->gameObject()->activeSelf());
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(tourneys->highlights, std::vector<bool>{true});
    EXPECT_TRUE(overlay->allowTap) << "the overlay allows taps itself";
    EXPECT_TRUE(overlay->speechBubbleOffset->gameObject()->activeSelf());
    EXPECT_EQ(overlay->speechBubbleOffset->pointPlace.Get(), tourneys->fee.Get());

    overlay->OnTap();
    EXPECT_FALSE(Shown(overlay));
    EXPECT_EQ(tourneys->highlights, (std::vector<bool>{true, false}));
    EXPECT_EQ(onboarding->currentHint(), hint.get());
}

TEST_F(VarnelsCashUnlockedHintTest, TheSessionsOverlaySavesTheFlagAndTheFirstPressEndsIt) {
    Unlock();
    auto* session = engine::GameObject::Create("TourneySession")->AddComponent<TourneySession>();
    session->rollReady = false;
    EXPECT_FALSE(onboarding->CheckShowHint(Type::TourneyMinigameManagerSetState));
    session->rollReady = true;
    ASSERT_TRUE(onboarding->CheckShowHint(Type::TourneyMinigameManagerSetState));
    auto* overlay = hint->screen3.Get();
    ASSERT_TRUE(Shown(overlay));
    EXPECT_TRUE(ReadBackLocalData().didShowVarnelsCashUnlockedHint);
    EXPECT_TRUE(session->lifted);
    EXPECT_FALSE(session->inputEnabled) << "no throw before the intro ends";

    overlay->OnTap();
    session->rollInput.Raise();
    EXPECT_TRUE(Shown(overlay)) << "neither a tap nor an early press ends it";
    AfterIntro();
    EXPECT_TRUE(session->inputEnabled);
    overlay->OnTap();
    EXPECT_TRUE(Shown(overlay)) << "only the roll button ends it";
    session->rollInput.Raise();
    EXPECT_FALSE(Shown(overlay));
    EXPECT_FALSE(session->lifted);
    EXPECT_EQ(onboarding->currentHint(), nullptr);

    // Shown once: every later offer is declined.
    Enter(GameplayState::RollReady);
    EXPECT_EQ(onboarding->currentHint(), nullptr);
    EXPECT_FALSE(onboarding->CheckShowHint(Type::TourneyMinigameManagerSetState));
}

TEST_F(VarnelsCashUnlockedHintTest, ALockedModeShowsNothingInTheSession) {
    Unlock(false);
    engine::GameObject::Create("TourneySession")->AddComponent<TourneySession>();
    EXPECT_FALSE(onboarding->CheckShowHint(Type::TourneyMinigameManagerSetState));
    EXPECT_FALSE(ReadBackLocalData().didShowVarnelsCashUnlockedHint);
}

TEST_F(VarnelsCashUnlockedHintTest, TheSessionsMinutesAreRoundedHalvesToEven) {
    struct Case {
        double seconds;
        int64_t minutes;
    };
    for (const Case& c : {Case{90, 2}, Case{150, 2}, Case{210, 4}, Case{59, 1}, Case{0, 0}})
        EXPECT_EQ(VarnelsCashUnlockedScreen3::MinutesLeft(c.seconds), c.minutes) << c.seconds << " s";

    engine::Localization::SetTerm("TXT_HINT_VARNELS_CASH_ROLL", "You have {DURATION} minutes to roll.");
    Unlock();
    auto* session = engine::GameObject::Create("TourneySession")->AddComponent<TourneySession>();
    session->remaining = 210;
    ASSERT_TRUE(onboarding->CheckShowHint(Type::TourneyMinigameManagerSetState));
    auto* overlay = dynamic_cast<VarnelsCashUnlockedScreen3*>(hint->screen3.Get());
    std::string text = "You have {DURATION} minutes.";
    overlay->OnUpdateTooltipText(text);
    EXPECT_EQ(text, "You have 4 minutes.");
    AfterIntro();
    auto* shown = overlay->gameObject()->GetComponentInChildren<engine::Localize>();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->GetComponent<engine::Text>()->text().find("4 minutes"), std::string::npos);
}

TEST_F(VarnelsCashUnlockedHintTest, TheRemoteSwitchKeepsOnlyTheWorldsOverlayAway) {
    Remote(R"({"display_varnels_cash": false})");
    Unlock();
    Enter(GameplayState::RollReady);
    EXPECT_EQ(hint->screen1.Get(), nullptr);
    OpenTourneys(true);
    EXPECT_TRUE(onboarding->CheckShowHint(Type::TourneyScreen));
}

}  // namespace
