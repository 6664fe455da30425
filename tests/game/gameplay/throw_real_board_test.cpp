#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/asset_registry.h"
#include "game/core/local_data_manager.h"
#include "game/core/static_data_manager.h"
#include "game/gameplay/gameplay_manager.h"
#include "tests/support/game_fixture.h"
#include "tools/throw_probe/throw_probe.h"

namespace {

// The roll loop's throws on world_0's real board (its layout, models and physics settings).
class RealBoardThrowTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        app.Extension<engine::AssetRegistry>().SetDataRoot(std::string(VARNELS_SOURCE_DIR) + "/data");
        LocalDataManager::Instance()->LoadAssets();
        StaticDataManager::Instance()->GetWorldsCatalogApi();
        throwprobe::BoardSpec spec;
        spec.worldId = "world_0";
        spec.layoutSeed = 5;
        board = std::make_unique<throwprobe::WorldBoard>(app, spec);
        ASSERT_GT(board->BoardObjectCount(), 30);
    }
    void TearDown() override {
        board.reset();
        GameFixture::TearDown();
    }

    std::unique_ptr<throwprobe::WorldBoard> board;
};

// Every pair of server values shows face up on dice lying flat at the end of the replay and two
// seconds later, taps and drags in turn. The authored throw carries the dice onto the board.
TEST_F(RealBoardThrowTest, EveryWantedPairLandsFlatAndFaceUp) {
    int corrected = 0, hits = 0, onGrid = 0;
    for (int32_t a = 1; a <= 6; ++a)
        for (int32_t b = 1; b <= 6; ++b) {
            throwprobe::ThrowSpec spec;
            spec.wanted = {a, b};
            spec.seed = static_cast<uint64_t>(a * 10 + b);
            spec.drag = (a + b) % 2 == 1;
            spec.dragInput = {0.1f * static_cast<float>(a - 3), 0.6f + 0.05f * static_cast<float>(b)};
            const throwprobe::ThrowOutcome outcome = board->Throw(spec);
            ASSERT_TRUE(outcome.replayEnded) << a << "," << b;
            for (const throwprobe::DieOutcome& die : outcome.dice) {
                EXPECT_EQ(die.shown, die.wanted) << a << "," << b;
                EXPECT_EQ(die.shownAfterRelease, die.wanted) << a << "," << b;
                EXPECT_LE(die.tiltDegrees, throwprobe::kFlatToleranceDegrees) << a << "," << b;
                EXPECT_LE(die.tiltAfterRelease, throwprobe::kFlatToleranceDegrees) << a << "," << b;
                onGrid += die.farthestZ >= board->gridNearZ();
            }
            EXPECT_LT(outcome.steps, GameplayManager::maxiterations - 1) << a << "," << b;
            corrected += board->gameplay()->simulatedDiceRoll[0] != a;
            hits += outcome.hitBoardObject;
        }
    // The dice did not simply land on the wanted faces by themselves.
    EXPECT_GT(corrected, 10);
    // Most throws reach the objects' rows and hit something.
    EXPECT_GE(onGrid, 60);
    EXPECT_GE(hits, 24);
}

}  // namespace
