/*
 * Checks how the homepage chooses a world: by the arrows, by direct selection, and through the
 * marks on its carousel. The set-up shows the homepage, switches on the selector it keeps hidden
 * and adds a listener that counts announced selections. Tests then change a world's status in the
 * player's progress and either press an arrow or ask for a redraw before looking at the result.
 * The arrows respect the status of the next world, while a direct selection checks only that the
 * world is in the list.
 */
#include "game/homepage/worlds_selector.h"

#include <gtest/gtest.h>

#include "game/homepage/homepage_screen.h"
#include "game/homepage/worlds_slider.h"
#include "tests/game/homepage/homepage_fixture.h"

namespace {

using homepagetest::HomepageFixture;
using homepagetest::TooltipId;
using homepagetest::UIScreenId;
using homepagetest::WorldStatus;

class WorldsSelectorTest : public HomepageFixture {
protected:
    void SetUp() override {
        HomepageFixture::SetUp();
        ui->ShowScreen(UIScreenId::MainMenu, false, false);
        app.RunFrame(1.0 / 60);
        screen = dynamic_cast<HomepageScreen*>(ui->GetScreen(UIScreenId::MainMenu));
        ASSERT_NE(screen, nullptr);
        selector = screen->worldsSelector.Get();
        ASSERT_NE(selector, nullptr);
        EXPECT_FALSE(selector->gameObject()->activeSelf()) << "the homepage hides the selector on every show";
        selector->gameObject()->SetActive(true);
        // The listener is added before the frame in which the selector starts, so changes may not
        // be 0 when a test begins; tests compare it with a value taken just before the step. It
        // also records whether a tooltip was still up at the moment of the announcement.
        selector->onSelectionChanged.Add([this] {
            ++changes;
            tooltipShownAtChange = AnyTooltipShown();
        });
        app.RunFrame(1.0 / 60);
    }
    static bool Shown(const engine::Ref<engine::Image>& image) { return image->gameObject()->activeSelf(); }
    // What the next arrow shows: active look, locked icon (else the not-available icon).
    std::pair<bool, bool> NextArrow() const {
        // In each pair exactly one image may be active, so the two returned flags describe all
        // four images.
        EXPECT_NE(Shown(selector->nextButtonActiveImage), Shown(selector->nextButtonLockedImage));
        EXPECT_NE(Shown(selector->nextButtonIconLockedImage),
                  Shown(selector->nextButtonIconNotAvailableImage));
        EXPECT_TRUE(selector->nextButton->gameObject()->activeSelf()) << "the next arrow always shows";
        return {Shown(selector->nextButtonActiveImage), Shown(selector->nextButtonIconLockedImage)};
    }

    HomepageScreen* screen = nullptr;
    WorldsSelector* selector = nullptr;
    int changes = 0;
    // Starts as true, so the check for hidden tooltips fails if the listener never ran.
    bool tooltipShownAtChange = true;
};

TEST_F(WorldsSelectorTest, TheNextArrowStopsAtLockedAndComingSoonWorldsWithTheirTooltips) {
    ASSERT_EQ(selector->selectedElementIndex, 0) << "the first world once the selector starts";
    EXPECT_FALSE(selector->prevButton->gameObject()->activeSelf()) << "no previous arrow on the first world";
    EXPECT_EQ(NextArrow(), std::make_pair(false, true)) << "locked look with the locked icon";

    // The press is refused but not silent: the tooltip for a locked world appears, and only that
    // one.
    selector->OnNextButton();
    EXPECT_EQ(selector->selectedElementIndex, 0) << "does not move onto a locked world";
    EXPECT_NE(ShownTooltip(TooltipId::HomepageWorldNavigationLockedTooltip), nullptr);
    EXPECT_EQ(ShownTooltip(TooltipId::HomepageWorldNavigationNotAvailableTooltip), nullptr);

    World(1).worldStatus = WorldStatus::Unlocked;
    // A changed status does not redraw the arrow here, so the update is asked for. Only the look
    // changes; the icon pair stays on the locked icon.
    selector->UpdateArrows();
    EXPECT_EQ(NextArrow(), std::make_pair(true, true));
    int before = changes;
    selector->OnNextButton();
    EXPECT_EQ(selector->selectedElementIndex, 1);
    EXPECT_EQ(changes, before + 1);
    EXPECT_FALSE(tooltipShownAtChange) << "an accepted selection hides the tooltips before it is announced";
    EXPECT_TRUE(selector->prevButton->gameObject()->activeSelf());
    EXPECT_EQ(NextArrow(), std::make_pair(false, false)) << "locked look with the not-available icon";

    // The third world is refused for another reason than the second was, so the other tooltip
    // shows and the earlier kind must be gone.
    selector->OnNextButton();
    EXPECT_EQ(selector->selectedElementIndex, 1);
    EXPECT_NE(ShownTooltip(TooltipId::HomepageWorldNavigationNotAvailableTooltip), nullptr);
    EXPECT_EQ(ShownTooltip(TooltipId::HomepageWorldNavigationLockedTooltip), nullptr) << "hideOthers";

    // The last world: the arrow still shows, in the locked look, and does nothing.
    World(2).worldStatus = WorldStatus::Unlocked;
    selector->OnNextButton();
    ASSERT_EQ(selector->selectedElementIndex, 2);
    // Clears the tooltips first, so the last check speaks only about the press on the final world.
    ui->HideAllToolips();
    EXPECT_EQ(NextArrow(), std::make_pair(false, false));
    before = changes;
    selector->OnNextButton();
    EXPECT_EQ(selector->selectedElementIndex, 2);
    EXPECT_EQ(changes, before);
    EXPECT_FALSE(AnyTooltipShown());

    selector->OnPrevButton();
    EXPECT_EQ(selector->selectedElementIndex, 1);
    EXPECT_EQ(selector->GetSelectedWorldId(), "world_1");
}

TEST_F(WorldsSelectorTest, SelectionsOutsideTheListChangeNothing) {
    int before = changes;
    // An unknown id, the index just past the three worlds (0 to 2) and a negative index are all
    // ignored without an announcement.
    selector->SelectElement("world_9");
    selector->SelectElement(3);
    selector->SelectElement(-1);
    EXPECT_EQ(changes, before);
    EXPECT_EQ(selector->selectedElementIndex, 0);
    // The arrows would not move onto this world in its present status, but selecting it by id is
    // accepted and announced once.
    selector->SelectElement("world_2");
    EXPECT_EQ(selector->selectedElementIndex, 2);
    EXPECT_EQ(changes, before + 1);
    // Index 2 is the last world and has no next one. Index -1 must also answer false, although the
    // index after it, 0, exists.
    EXPECT_FALSE(selector->IsNextWorldUnlocked(2));
    EXPECT_FALSE(selector->IsNextWorldAvailable(-1));
    EXPECT_EQ(selector->GetBackgroundSpriteAddress(0),
              statics->GetWorldData("world_0")->worldAssets.background);
    // An index outside the list gives no address, not an empty one.
    EXPECT_EQ(selector->GetBackgroundSpriteAddress(3), std::nullopt);
}

// The homepage's carousel: one item per world of the progress list, with the marks of the selection.
TEST_F(WorldsSelectorTest, TheCarouselMarksLockedAndComingSoonWorlds) {
    auto* slider = screen->gameObject()->GetComponentInChildren<WorldsSlider>();
    ASSERT_NE(slider, nullptr);
    ASSERT_EQ(slider->buttons.size(), 3u);
    auto shown = [](auto& ref) { return ref->gameObject()->activeSelf(); };
    struct Row {
        WorldStatus status;
        bool locked, comingSoon, overlay;
    };
    // The overlay goes with either mark, and a playable world has none of the three. The marked
    // rows sit between unmarked ones, so marks left over from the row before would be caught.
    for (Row row :
         {Row{WorldStatus::Completed, false, false, false}, Row{WorldStatus::ComingSoon, false, true, true},
          Row{WorldStatus::Locked, true, false, true}, Row{WorldStatus::Unlocked, false, false, false}}) {
        World(1).worldStatus = row.status;
        // The selection is set directly to the world whose status was just changed, because the
        // marks describe the selected world only.
        slider->selectedElementID = 1;
        slider->UpdateSelection();
        EXPECT_EQ(shown(slider->lockedText), row.locked) << static_cast<int>(row.status);
        EXPECT_EQ(shown(slider->comingSoonText), row.comingSoon) << static_cast<int>(row.status);
        EXPECT_EQ(shown(slider->unavailableLayer), row.overlay) << static_cast<int>(row.status);
    }
    // Items follow the order of the progress list, so the third one must give the background of
    // world_2.
    auto* item = dynamic_cast<WorldsSliderItem*>(slider->elements[2].Get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetBackgroundSpriteAddress(), statics->GetWorldData("world_2")->worldAssets.background);
}

}  // namespace
