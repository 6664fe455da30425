/*
 * Runs the board tester in its own scene and checks that a seed reproduces its layout, that the
 * built board carries a grid and footprint boxes, and that leaving it ends on the landing screen.
 * SetUp loads the scene and notes how many requests were sent by then; two tests compare against
 * that number at their end. A layout has to exist before the board is built from it, so LayoutFor
 * comes before CreateWorldObjects.
 */
#include "game/homepage/board_tester.h"

#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "game/homepage/board_tester_ui.h"
#include "game/scenes/homepage_templates.h"
#include "tests/game/homepage/homepage_fixture.h"

namespace {

using homepagetest::HomepageFixture;
using homepagetest::UIScreenId;

class BoardTesterTest : public HomepageFixture {
protected:
    void SetUp() override {
        HomepageFixture::SetUp();
        // Set before the scene loads; the layout test looks for this 12 instead of the fixture's
        // 41.
        World(0).breakablesCountMax = 12;
        app.LoadSceneNow(HomepageTemplates::kBoardTesterScene);
        app.RunFrames(2);
        auto* root = app.Find("BoardTester");
        ASSERT_NE(root, nullptr);
        tester = root->GetComponent<BoardTester>();
        ASSERT_NE(tester, nullptr);
        // Taken after the scene has loaded, so whatever loading it sent is not held against the
        // tester.
        requestsBefore = fake->Requests().size();
    }
    // The seed goes in first, because the layout is drawn from it; the objects are then added to
    // the chosen layout, and the text describes the finished result.
    std::string LayoutFor(uint64_t seed) {
        tester->seed = seed;
        tester->GetWorldLayout("world_0");
        tester->AddAllUsedObjectsToWorldLayout();
        return tester->DescribeCurrentLayout();
    }
    static int CountOf(const std::string& layout, char kind) {
        return static_cast<int>(std::count(layout.begin(), layout.end(), kind));
    }
    BoardTester* tester = nullptr;
    size_t requestsBefore = 0;
};

TEST_F(BoardTesterTest, ASeedAlwaysGivesItsLayoutAndNothingGoesToTheServer) {
    std::string first = LayoutFor(42);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(LayoutFor(42), first) << "the same seed, the same layout";
    EXPECT_NE(LayoutFor(7), first);
    EXPECT_NE(first.find("BREAKABLE 12"), std::string::npos) << "as many breakables as the world's maximum:\n"
                                                             << first;
    // Only the text before the first "STATIC" is counted, because that word contains a C of its
    // own.
    EXPECT_EQ(CountOf(first.substr(0, first.find("STATIC")), 'C'), 1) << "one crown spot";
    EXPECT_EQ(fake->Requests().size(), requestsBefore) << "the tester asks the server nothing";
    auto* canvas = app.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas->GetComponentInChildren<BoardTesterUI>(), nullptr) << "its panel, on the scene's canvas";
}

TEST_F(BoardTesterTest, TheBoardIsBuiltWithItsGridAndFootprintBoxesOnTheLevelOfEachObject) {
    tester->LoadWorldScene("world_0");
    app.RunFrames(2);
    ASSERT_NE(tester->boardObjectsHolder.Get(), nullptr);
    LayoutFor(42);
    tester->CreateWorldObjects();
    ASSERT_FALSE(tester->boardObjects.empty());
    auto* grid = tester->visualGridHolder.Get();
    ASSERT_NE(grid, nullptr);
    const auto& layout = *tester->worldTemplateCurrent;
    ASSERT_NE(layout.metadata, nullptr);
    ASSERT_EQ(static_cast<int>(grid->children().size()), layout.metadata->width * layout.metadata->height);
    EXPECT_FALSE(grid->activeSelf()) << "hidden after every rebuild";
    EXPECT_EQ(grid->transform()->parent(), tester->boardObjectsHolder->transform());
    // The colours alternate like a chessboard: cells (0,0) and (1,1) match, while (1,0) between
    // them differs.
    EXPECT_EQ(tester->GetVisualGridCellColor(0, 0), tester->gridColor1);
    EXPECT_EQ(tester->GetVisualGridCellColor(1, 0), tester->gridColor2);
    EXPECT_EQ(tester->GetVisualGridCellColor(1, 1), tester->gridColor1);

    tester->ShowObjectsBoundsToggle(true);
    for (auto& ref : tester->boardObjects) {
        auto* object = ref.Get();
        ASSERT_NE(object, nullptr);
        engine::GameObject* box = nullptr;
        // The box is found by its template's name, with or without the clone suffix, among the
        // object's direct children.
        for (auto& child : object->gameObject()->children())
            if (child->name == tester->debugColliderBoundsTemplate.name + "(Clone)" ||
                child->name == tester->debugColliderBoundsTemplate.name)
                box = child.get();
        ASSERT_NE(box, nullptr) << object->gameObject()->name;
        EXPECT_TRUE(box->activeSelf());
        float h = box->transform()->localScale().y;
        EXPECT_GE(h, 1.0f);
        EXPECT_LE(h, 1.5f);
        // The box's position is its centre, so a height of 1.2 needs a local y of 0.6 for the
        // bottom to sit at zero.
        EXPECT_FLOAT_EQ(box->transform()->localPosition().y - h / 2, 0.0f)
            << "the box stands on the object's origin, which already is at its level";
        const auto& entry = object->layoutData;
        // Turned objects are left out, since a rotation changes which model extent lies along x
        // and z. Extents are half sizes, hence the doubling: an extent of 0.5 at scale 2 gives a
        // box 2 wide.
        if (entry.rotationX == 0 && entry.rotationY == 0 && entry.rotationZ == 0) {
            const auto& data = *object->boardObjectData;
            EXPECT_FLOAT_EQ(box->transform()->localScale().x, 2 * data.modelBounds.extents.x * data.scale)
                << "the footprint of the scaled model";
            EXPECT_FLOAT_EQ(box->transform()->localScale().z, 2 * data.modelBounds.extents.z * data.scale);
        }
    }
    tester->ShowObjectsBoundsToggle(false);
    EXPECT_EQ(fake->Requests().size(), requestsBefore);
}

// The tool is reached without a sign-in: leaving it leads to the landing screen, never to a homepage
// that would send calls for nobody.
TEST_F(BoardTesterTest, ExitLeadsToTheLandingScreen) {
    auto* canvas = app.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    auto* panel = canvas->GetComponentInChildren<BoardTesterUI>();
    ASSERT_NE(panel, nullptr);
    panel->OnExitBtn();
    app.RunFrames(3);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GameMenu");
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::Landing);
    EXPECT_EQ(ui->GetScreen(UIScreenId::MainMenu), nullptr) << "no homepage is made";
}

}  // namespace
