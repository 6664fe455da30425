// The carousel of the built-in worlds, operated through the terminal front end as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/assets/asset_registry.h"
#include "engine/frontend/terminal_frontend.h"
#include "game/core/static_data_manager.h"
#include "tests/game/ui/widgets/carousel_fixture.h"

namespace {

// Adds the terminal front end on top of the shared carousel fixture, so a test can type commands
// and compare the printed screens. The carousel is filled from the worlds catalogue, not from
// made-up entries, so a world added to or removed from the data changes what the test expects.
class WorldCarouselTerminalTest : public carouseltest::CarouselFixture {
protected:
    void SetUp() override {
        // The built-in catalogues, read by the managers as they wake.
        app.Extension<engine::AssetRegistry>().SetDataRoot(std::string(VARNELS_SOURCE_DIR) + "/data");
        CarouselFixture::SetUp();
        auto* statics = StaticDataManager::Instance();
        ASSERT_NE(statics, nullptr);
        // Must run before the loop below, which reads worldsCatalogData and adds one carousel
        // element per world in catalogue order.
        statics->GetWorldsCatalogApi();
        MakeScene();
        for (const auto& world : statics->worldsCatalogData.worldsCatalog) Add({world->worldId, ""});
        Build(false, 0)->elementVersion = nullptr;  // worlds have no version text
        app.RunFrame(1.0 / 60);
    }

    // The front end waits by running frames, not by sleeping. Seconds become frames at 60 per
    // second, rounded up, so 0.5 s gives 30 frames and 0.01 s (0.6 of a frame) still gives one.
    engine::TerminalFrontend frontend{app, [this](double s) { app.RunFrames(static_cast<int>(std::ceil(s * 60))); }};
};

// Each command is echoed and followed by a fresh screen, whose first line names the selected
// world. A drag of -340 moves the selection one world on, a tap on a neighbour selects it, and
// Next and Previous wrap round between world_tourney and world_0.
TEST_F(WorldCarouselTerminalTest, TheWorldsCanBeDraggedAndTapped) {
    ASSERT_EQ(carousel->buttons.size(), 4u) << "one element per world of the catalogue";
    std::istringstream script(
        "drag Worlds -340 0\n"
        "tap world_2\n"
        "tap world_2\n"
        "drag Worlds -340 0\n"
        "tap Next\n"
        "tap Previous\n"
        "quit\n");
    std::ostringstream out;
    EXPECT_EQ(frontend.RunScript(script, out), 0) << out.str();
    // Each world keeps its number wherever the carousel moves it.
    EXPECT_EQ(out.str(),
              "== Carousel ==\n"
              "  world_0\n"
              "  [3] Worlds (scroll, 0%)\n"
              "  [1] world_0\n"
              "  [2] world_1\n"
              "  [6] Previous\n"
              "  [7] Next\n"
              "> drag Worlds -340 0\n"
              "== Carousel ==\n"
              "  world_1\n"
              "  [1] world_0\n"
              "  [3] Worlds (scroll, 0%)\n"
              "  [2] world_1\n"
              "  [4] world_2\n"
              "  [6] Previous\n"
              "  [7] Next\n"
              "> tap world_2\n"
              "== Carousel ==\n"
              "  world_2\n"
              "  [2] world_1\n"
              "  [3] Worlds (scroll, 100%)\n"
              "  [4] world_2\n"
              "  [5] world_tourney\n"
              "  [6] Previous\n"
              "  [7] Next\n"
              "> tap world_2\n"
              "== Carousel ==\n"
              "  world_2\n"
              "  [2] world_1\n"
              "  [3] Worlds (scroll, 100%)\n"
              "  [4] world_2\n"
              "  [5] world_tourney\n"
              "  [6] Previous\n"
              "  [7] Next\n"
              "> drag Worlds -340 0\n"
              "== Carousel ==\n"
              "  world_tourney\n"
              "  [4] world_2\n"
              "  [3] Worlds (scroll, 100%)\n"
              "  [5] world_tourney\n"
              "  [6] Previous\n"
              "  [7] Next\n"
              "> tap Next\n"
              "== Carousel ==\n"
              "  world_0\n"
              "  [3] Worlds (scroll, 0%)\n"
              "  [1] world_0\n"
              "  [2] world_1\n"
              "  [6] Previous\n"
              "  [7] Next\n"
              "> tap Previous\n"
              "== Carousel ==\n"
              "  world_tourney\n"
              "  [4] world_2\n"
              "  [3] Worlds (scroll, 100%)\n"
              "  [5] world_tourney\n"
              "  [6] Previous\n"
              "  [7] Next\n"
              "> quit\n");
    // Counts from zero, so 3 is world_tourney, the last of the four, reached when Previous wraps
    // back from world_0.
    EXPECT_EQ(carousel->selectedElementID, 3);
    // The taps on world_2, Next and Previous also move or confirm the selection, but must not be
    // counted as swipes.
    EXPECT_EQ(Swipes(), 2) << "one per drag";
    // The screens after the two taps on world_2 are identical, so the log is what tells selecting
    // from opening.
    EXPECT_NE(std::find(logLines.begin(), logLines.end(), "LoadingScene: world_2, Version: "), logLines.end())
        << "the second tap on the selection opens it";
}

}  // namespace
