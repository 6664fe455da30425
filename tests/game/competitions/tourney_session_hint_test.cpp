// The cash-tourney announcement's last overlay in a real session: the roll button raised and held
// until the overlay's intro ends, the first press ending it and throwing as usual, shown once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/localize.h"
#include "engine/ui/text.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/onboarding/varnels_cash_unlocked_hint.h"
#include "tests/game/competitions/tourney_fixture.h"

namespace {

using namespace tourneytest;

// Loads a tourney session with the mode unlocked and finds the hint through the OnboardingManager,
// so the tests watch the very hint the game runs. The helpers read the roll button's sorting
// override and its input handler, the two switches that change while the hint is up.
class TourneySessionHint : public TourneyFixture {
protected:
    void SetUp() override {
        TourneyFixture::SetUp();
        engine::Localization::SetTerm("TXT_HINT_VARNELS_CASH_ROLL", "You have {DURATION} minutes to roll.");
        // Picks the hint out by its type. With no match hint stays null, and the assert below
        // stops the test before anything dereferences it.
        for (const auto& h : OnboardingManager::Instance()->hints)
            if (auto found = std::dynamic_pointer_cast<VarnelsCashUnlockedHint>(h)) hint = found;
        ASSERT_NE(hint, nullptr);
        // Has to be zero before LoadTourney, since the overlay is already up when the load
        // returns.
        player->rollsRemainingToUnlockTourney = 0;
    }
    TourneyRollButton* Button() const { return Screen()->rollButton.Get(); }
    bool Lifted() const { return Button()->canvasOverrideSorting->overrideSorting; }
    bool TakesThrows() const { return Button()->rollInputHandler->activeSelf(); }
    engine::Vector2 Centre() const { return {540, 360}; }
    // 36 frames of 1/60 s make 0.6 s, enough for the intro to end.
    void AfterIntro() { app.RunFrames(36); }
    // A null overlay counts as not shown, so screen3 can be passed before it has been created.
    static bool Shown(const OnboardingScreen* overlay) { return overlay && overlay->gameObject()->activeInHierarchy(); }
    // The local player file as the next app start reads it.
    bool FlagAfterRestart() {
        // The copy in memory is blanked before the load, so a true flag can come only from the
        // saved data. The kept copy goes back afterwards and the running session sees no change.
        PlayerLocalData kept = player->playerLocalData;
        player->playerLocalData = PlayerLocalData{};
        player->LoadPlayerLocalData();
        const bool read = player->playerLocalData.didShowVarnelsCashUnlockedHint;
        player->playerLocalData = kept;
        return read;
    }

    std::shared_ptr<VarnelsCashUnlockedHint> hint;
};

TEST_F(TourneySessionHint, TheFirstReadyRollRaisesTheButtonAndItsFirstPressEndsTheHintAndThrows) {
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    auto* overlay = dynamic_cast<VarnelsCashUnlockedScreen3*>(hint->screen3.Get());
    ASSERT_TRUE(Shown(overlay));
    EXPECT_EQ(overlay->rollButton.Get(), Button());
    EXPECT_EQ(OnboardingManager::Instance()->currentHint(), hint.get());
    EXPECT_TRUE(FlagAfterRestart()) << "saved as it shows";
    EXPECT_TRUE(Lifted());
    EXPECT_FALSE(TakesThrows()) << "no throw before the intro ends";

    AfterIntro();
    EXPECT_TRUE(TakesThrows());
    auto* text = overlay->gameObject()->GetComponentInChildren<engine::Localize>();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->GetComponent<engine::Text>()->text().find("You have 1 minutes"), std::string::npos)
        << text->GetComponent<engine::Text>()->text();
    overlay->OnTap();
    EXPECT_TRUE(Shown(overlay)) << "only the roll button ends it";

    // Press and release are sent apart: the press closes the overlay, lowers the button and clears
    // the current hint, and the release of that same press makes the throw.
    Button()->OnPress(Centre());
    EXPECT_FALSE(Shown(overlay));
    EXPECT_FALSE(Lifted());
    EXPECT_EQ(OnboardingManager::Instance()->currentHint(), nullptr);
    Button()->OnRelease(Centre(), true);
    EXPECT_EQ(Manager()->state(), State::Rolling) << "the press's release throws";

    // The next ready roll shows nothing more.
    ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() == State::UpdateMinigameSession; }, 30));
    AnswerUpdate(UpdateAnswer(0));
    ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() == State::RollReady; }, 10));
    EXPECT_FALSE(Shown(hint->screen3.Get()));
    EXPECT_EQ(OnboardingManager::Instance()->currentHint(), nullptr);
    EXPECT_TRUE(TakesThrows());
}

struct QuietCase {
    const char* name;
    bool unlocked;
    bool shownBefore;
};

class TourneySessionQuiet : public TourneySessionHint, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(TourneySessionQuiet, TheSessionIsLeftAlone) {
    const QuietCase& c = GetParam();
    player->rollsRemainingToUnlockTourney = c.unlocked ? 0 : 3;
    player->playerLocalData.didShowVarnelsCashUnlockedHint = c.shownBefore;
    // Saved as well as set, because FlagAfterRestart blanks the copy in memory and reads the flag
    // back from the saved data.
    player->SavePlayerLocalData();
    ASSERT_NO_FATAL_FAILURE(LoadTourney());
    // Null, not merely hidden: the overlay was not even created.
    EXPECT_EQ(hint->screen3.Get(), nullptr);
    EXPECT_FALSE(Lifted());
    EXPECT_TRUE(TakesThrows());
    // In the locked case the flag must still read false, or the hint would be used up without
    // having been seen.
    EXPECT_EQ(FlagAfterRestart(), c.shownBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, TourneySessionQuiet,
                         ::testing::Values(QuietCase{"ALockedMode", false, false},
                                           QuietCase{"AHintShownBefore", true, true}),
                         [](const ::testing::TestParamInfo<QuietCase>& info) { return std::string(info.param.name); });

}  // namespace
