/*
 * Checks a card scroller that moves its grid by whole rows, one for each swipe, and plays a card
 * animation with the step. The fixture builds the view, the grid and an animator controller;
 * AddCards fills the grid and lets the scroller read the cards. Tests then send begin and end drag
 * events, run frames until the step is over, and compare the row index with the grid's vertical
 * position. A swipe made during a step is dropped, so Settle has to run between swipes that should
 * both count.
 */
#include "game/ui/widgets/scroll_rect_ex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/ui/image.h"
#include "game/ui/widgets/scroll_rect_ex_helper.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

// A 700 x 900 card grid: two columns, rows 400 apart, each card with its scroll animations.
class CardScrollerTest : public ui_test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        controller = std::make_shared<engine::AnimatorController>();
        // StateOf reports these names: the side is the card's column and the suffix is the
        // direction of the swipe.
        for (const char* state : {"Idle", "LeftScrollUp", "RightScrollUp", "LeftScrollDown", "RightScrollDown"})
            controller->AddState(state);
        auto* view = ui_test::Box("Cards", canvasObject, {700, 900});
        view->gameObject()->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.01f});
        // Anchored and pivoted at the top edge, the grid has y = 0 with the first row in view, and
        // y grows by 400 for each later row.
        grid = ui_test::Element("Grid", view->gameObject(), {0, 1}, {1, 1}, {0, 2000}, {0, 0}, {0.5f, 1});
        scroller = view->gameObject()->AddComponent<ScrollRectEx>();
        scroller->content = grid;
        scroller->horizontal = false;
    }

    void AddCards(int count) {
        for (int i = 0; i < count; ++i) {
            // Even cards go left and odd ones right. Card 5, for example, lands in row 5 / 2 = 2
            // at x = 160 and y = -200 - 800 = -1000.
            auto* card = ui_test::Element("Card" + std::to_string(i), grid->gameObject(), {0.5f, 1}, {0.5f, 1},
                                          {300, 350}, {i % 2 == 0 ? -160.0f : 160.0f, -200.0f - 400.0f * (i / 2)});
            auto* animator = card->gameObject()->AddComponent<engine::Animator>();
            animator->runtimeAnimatorController = controller;
            // Animators start disabled, which is why StateOf gives an empty string for a card that
            // has not been animated.
            animator->SetEnabled(false);
            card->gameObject()->AddComponent<ScrollRectExHelper>()->card = card->gameObject();
        }
        // The card list and the row distance are available once these two frames have run; tests
        // read both straight after AddCards.
        Frame();
        Frame();
    }

    std::string StateOf(int card) {
        auto* animator = grid->gameObject()->children()[static_cast<size_t>(card)]->GetComponent<engine::Animator>();
        return animator->enabled() ? animator->GetCurrentAnimatorStateInfo(0).name : "";
    }
    // A swipe from one screen point to another, as the drag handlers see it.
    void Swipe(engine::Vector2 from, engine::Vector2 to) {
        // No drag event is sent between begin and end, so the direction has to come from these two
        // positions alone.
        engine::PointerEventData begin;
        begin.position = from;
        scroller->OnBeginDrag(begin);
        engine::PointerEventData end;
        end.position = to;
        scroller->OnEndDrag(end);
    }
    void SwipeUp() { Swipe({540, 700}, {540, 1100}); }
    void SwipeDown() { Swipe({540, 1100}, {540, 700}); }
    void Settle() {
        // Sixty frames are about one second, well past the end of a step.
        for (int i = 0; i < 60; ++i) Frame();
    }
    float GridY() const { return grid->anchoredPosition().y; }

    std::shared_ptr<engine::AnimatorController> controller;
    engine::RectTransform* grid = nullptr;
    ScrollRectEx* scroller = nullptr;
};

TEST_F(CardScrollerTest, SevenCardsStepRowByRowBetweenTheFirstAndTheLastTwoRows) {
    AddCards(7);
    ASSERT_TRUE(scroller->cardsList);
    EXPECT_EQ(scroller->cardsList->size(), 7u);
    EXPECT_FLOAT_EQ(scroller->distance, 400);
    EXPECT_FALSE(scroller->isScrolling);

    SwipeDown();
    Settle();
    EXPECT_EQ(scroller->scrollIndex, 0) << "nothing before the first row";
    EXPECT_FLOAT_EQ(GridY(), 0);

    // Seven cards fill four rows and two rows stay in view, so the last index is 4 - 2 = 2. The
    // third swipe therefore leaves the grid at 2 * 400 = 800.
    const float expected[] = {400, 800, 800};
    for (int step = 0; step < 3; ++step) {
        SwipeUp();
        Settle();
        EXPECT_FLOAT_EQ(GridY(), expected[step]) << step;
        EXPECT_EQ(scroller->scrollIndex, step < 2 ? step + 1 : 2) << "(7 + 1) / 2 rows: the last step shows rows 2 and 3";
    }
    for (int step = 0; step < 3; ++step) {
        SwipeDown();
        Settle();
    }
    EXPECT_EQ(scroller->scrollIndex, 0);
    EXPECT_FLOAT_EQ(GridY(), 0);
}

TEST_F(CardScrollerTest, ASwipeToLaterRowsAnimatesTheTopRowThenMoves) {
    AddCards(7);
    SwipeUp();
    EXPECT_TRUE(scroller->isScrolling);
    Frame();
    EXPECT_EQ(StateOf(0), "LeftScrollUp");
    EXPECT_EQ(StateOf(1), "RightScrollUp");
    EXPECT_EQ(StateOf(2), "") << "only the top row plays";
    for (int i = 0; i < 7; ++i) Frame();  // 0.13 s
    EXPECT_FLOAT_EQ(GridY(), 0) << "the grid waits for the cards";
    SwipeUp();  // during the step: ignored
    // Twelve frames after the swipe, about 0.2 s, the grid is partway through its move, hence the
    // open range from 0 to 400.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_GT(GridY(), 0);
    EXPECT_LT(GridY(), 400);
    Settle();
    EXPECT_FLOAT_EQ(GridY(), 400);
    // Index 1 rather than 2 proves that the second swipe was dropped and not queued.
    EXPECT_EQ(scroller->scrollIndex, 1);
    EXPECT_FALSE(scroller->isScrolling);
}

TEST_F(CardScrollerTest, ASwipeToEarlierRowsAnimatesTheRowAboveAndMovesAtOnce) {
    AddCards(7);
    SwipeUp();
    Settle();
    SwipeUp();
    Settle();
    ASSERT_EQ(scroller->scrollIndex, 2);
    SwipeDown();
    Frame();
    // Going from index 2 to index 1 brings row 1 back, and its cards are 1 * 2 = 2 and 1 * 2 + 1 =
    // 3.
    EXPECT_EQ(StateOf(2), "LeftScrollDown");
    EXPECT_EQ(StateOf(3), "RightScrollDown");
    EXPECT_LT(GridY(), 800) << "moving already";
    Settle();
    EXPECT_FLOAT_EQ(GridY(), 400);
    EXPECT_EQ(scroller->scrollIndex, 1);
}

TEST_F(CardScrollerTest, TheDirectionFollowsTheFingerWhereverOnTheScreen) {
    AddCards(7);
    struct Case {
        engine::Vector2 from, to;
        int index;  // after the swipe, from row 1
    };
    // The first two cases tell a plain difference in y from a comparison of normalized positions.
    // From (1000, 700) to (100, 600) y falls by 100, yet the normalized y rises from about 0.57 to
    // 0.99.
    const Case cases[] = {
        {{100, 500}, {1000, 700}, 2},   // up and to the right: later, though it ends lower on the unit circle
        {{1000, 700}, {100, 600}, 0},   // down and to the left: earlier
        {{300, 800}, {900, 800}, 2},    // level: later
    };
    for (const auto& c : cases) {
        SwipeUp();
        Settle();
        ASSERT_EQ(scroller->scrollIndex, 1);
        Swipe(c.from, c.to);
        Settle();
        EXPECT_EQ(scroller->scrollIndex, c.index) << c.from.x << "," << c.from.y;
        // Back to row 1.
        if (scroller->scrollIndex == 2) SwipeDown();
        Settle();
        // After a case that ended at index 2 this is the second step back; after one that ended at
        // 0 neither swipe runs. Each case thus starts from the first row.
        if (scroller->scrollIndex == 1) SwipeDown();
        Settle();
        ASSERT_EQ(scroller->scrollIndex, 0);
    }
}

TEST_F(CardScrollerTest, FewerThanFiveCardsNeverMove) {
    AddCards(4);
    // Four cards are two rows, which the view already shows, so the row distance stays at zero and
    // a swipe starts no step.
    EXPECT_FLOAT_EQ(scroller->distance, 0);
    SwipeUp();
    Settle();
    EXPECT_EQ(scroller->scrollIndex, 0);
    EXPECT_FALSE(scroller->isScrolling);
}

TEST_F(CardScrollerTest, ADragThroughThePointerInputStepsOneRow) {
    AddCards(7);
    // The finger travels 300 pixels here while a row is 400 high, so a grid that followed the
    // finger would miss the expected position.
    events().InjectDrag({540, 800}, {540, 1100}, 6);
    Settle();
    EXPECT_EQ(scroller->scrollIndex, 1);
    EXPECT_FLOAT_EQ(GridY(), 400) << "exactly one row, never the finger's own distance";
}

TEST_F(CardScrollerTest, TheEaseReachesTheTargetAtTheEnd) {
    const engine::Vector2 start{0, 10}, change{0, 400};
    ui_test::ExpectNear(ScrollRectEx::EaseVector(0, start, change, 0.25f), start);
    // The third argument is a change and not a target: 10 + 400 = 410 at the full duration.
    ui_test::ExpectNear(ScrollRectEx::EaseVector(0.25f, start, change, 0.25f), {0, 410});
    EXPECT_GT(ScrollRectEx::EaseVector(0.125f, start, change, 0.25f).y, 10 + 200) << "an ease-out: past half at half time";
}

TEST_F(CardScrollerTest, TheCardsAreReadAgainOnEveryShow) {
    AddCards(5);
    scroller->gameObject()->SetActive(false);
    // Hiding drops the list, so cards added or removed meanwhile are picked up at the next show.
    EXPECT_FALSE(scroller->cardsList);
    scroller->gameObject()->SetActive(true);
    Frame();
    Frame();
    ASSERT_TRUE(scroller->cardsList);
    EXPECT_EQ(scroller->cardsList->size(), 5u);
}

}  // namespace
