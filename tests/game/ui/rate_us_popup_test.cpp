/*
 * Shows the rate-us popup through the player object and works its slider and buttons as a player
 * would, then checks the rated mark, the caller's callback, the analytics events and the links
 * opened. Each showing takes its own callback, and the rate button stays locked until the slider
 * has been moved.
 */
#include "game/ui/rate_us_popup.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/ui/web_links.h"
#include "tests/game/services/services_fixture.h"

namespace {

using UIPopupId = GlobalEnums::UIPopupId;

class RateUsTest : public servicestest::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The record of opened links is reached through static functions and so outlives a test; a
        // link left from an earlier rating would spoil the checks below.
        WebLinks::ForgetOpened();
    }
    // Gives the popup back just when it exists, has the expected type and is active, so a null
    // result covers all three failures. Closing it counts in `closeCallbacks`.
    RateUsPopup* Show() {
        player->ShowRateUsPopup([this] { ++closeCallbacks; });
        auto* popup = dynamic_cast<RateUsPopup*>(ui->GetPopup(UIPopupId::RateUsPopup));
        return popup && popup->gameObject()->activeSelf() ? popup : nullptr;
    }
    int closeCallbacks = 0;
};

struct RatingCase {
    const char* name;
    float stars;
    bool opensStore;
};

void PrintTo(const RatingCase& c, std::ostream* os) { *os << c.name; }

class Rating : public RateUsTest, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(Rating, ARatingMarksTheGameRatedAndAHighOneLeadsToTheStore) {
    auto* popup = Show();
    ASSERT_NE(popup, nullptr);
    // `Click` reports whether the button took the press. It refuses here and accepts after
    // `SetValue`, so the order of these steps is the point of the check.
    EXPECT_FALSE(popup->button1->Click()) << "the slider must be moved first";
    popup->rateSlider->SetValue(GetParam().stars);
    ASSERT_TRUE(popup->button1->Click());
    EXPECT_TRUE(player->WasGameRated());
    EXPECT_EQ(closeCallbacks, 1);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(EventsNamed("Clicked Rate").size(), 1u);
    if (GetParam().opensStore)
        EXPECT_EQ(WebLinks::Opened(), std::vector<std::string>{"market://details?id=com.varnels.desktop"});
    else
        EXPECT_TRUE(WebLinks::Opened().empty());
}

// Three and four stars sit on either side of the limit: 3 opens no link, 4 and 5 open the store
// page. The lambda turns each row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(, Rating,
                         ::testing::Values(RatingCase{"three", 3, false}, RatingCase{"four", 4, true},
                                           RatingCase{"five", 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RateUsTest, ClosingRunsTheCallersActionWithoutRating) {
    auto* popup = Show();
    ASSERT_NE(popup, nullptr);
    auto shown = EventsNamed("Viewed Pop Up");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(servicestest::TextOf(shown[0].properties, "Source"), "Rate Us");
    EXPECT_TRUE(popup->closeButton->gameObject()->activeSelf());
    ASSERT_TRUE(popup->closeButton->Click());
    EXPECT_EQ(closeCallbacks, 1);
    EXPECT_FALSE(player->WasGameRated());
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_TRUE(EventsNamed("Clicked Rate").empty());
}

TEST_F(RateUsTest, AnEarlierShowingsActionNeverRunsAgain) {
    auto* popup = Show();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->closeButton->Click());
    int secondCallbacks = 0;
    // Calls the player directly instead of `Show()`, which would attach the first counter again
    // and hide a leftover callback.
    player->ShowRateUsPopup([&secondCallbacks] { ++secondCallbacks; });
    ASSERT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_FALSE(popup->button1->interactable) << "each showing asks for the slider again";
    EXPECT_EQ(popup->closeButton->ListenerCount(), 2u) << "this showing's action and the close only";
    // Picks a value other than the current one so that the slider really changes: from 2 it goes
    // to 3, from anything else to 2. Both stay below the rating that opens the store.
    popup->rateSlider->SetValue(popup->rateSlider->value() == 2 ? 3 : 2);
    ASSERT_TRUE(popup->button1->Click());
    // Still 1 from the first close: the old action did not run along with the second one.
    EXPECT_EQ(closeCallbacks, 1);
    EXPECT_EQ(secondCallbacks, 1);
}

}  // namespace
