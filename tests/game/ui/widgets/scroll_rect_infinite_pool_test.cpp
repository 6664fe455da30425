/*
 * Tests a vertical list that shows many records through a small pool of reused row objects.
 * SetData creates or destroys entries to suit the record count; scrolling then moves entries from
 * one end to the other and binds them to new records, with topIdx naming the record in the first
 * entry. The fixture's rows remember the record they show and count their binds, so a test can
 * compare the entries, their layout positions and topIdx with one another. Layout and destruction
 * need a frame, so tests run one after changing the data.
 */
#include "game/ui/widgets/scroll_rect_infinite_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

struct Winner : ScrollRectPoolItem::Data {
    explicit Winner(int n) : index(n) {}
    int index;
};

// An entry that remembers which record it shows.
class WinnerRow : public ScrollRectPoolItem {
public:
    int shown = -1;
    int binds = 0;
    void SetData(const Data& data) override {
        // The cast is unchecked and relies on Records filling the list with Winner objects and
        // nothing else.
        shown = static_cast<const Winner&>(data).index;
        ++binds;
    }
    // Both overloads end in the same code, so a bind counts once whichever of them the list calls.
    void SetData(const Data& data, int) override { SetData(data); }
};

// A 600 x 500 list of 100-high entries on a 1080 x 1920 screen.
class PoolTest : public ui_test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        app.RegisterTemplate("Row", {"Row", [](engine::GameObject& root) {
                                         root.AddComponent<engine::RectTransform>();
                                         // The layout group takes the row height from here; the
                                         // position checks below depend on it being 100.
                                         root.AddComponent<engine::LayoutElement>()->SetPreferredHeight(100);
                                         root.AddComponent<WinnerRow>();
                                     }});
        auto* listRect = ui_test::Box("Winners", canvasObject, {600, 500});
        listRect->gameObject()->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.01f});
        auto* viewportRect = ui_test::Fill("Viewport", listRect->gameObject());
        viewportRect->gameObject()->AddComponent<engine::RectMask2D>();
        content = ui_test::Element("Content", viewportRect->gameObject(), {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
        auto* layout = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
        // Without this, spare height could be shared out among the rows and they would no longer
        // be 100 high.
        layout->SetChildForceExpandHeight(false);
        content->gameObject()->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
            engine::ContentSizeFitter::FitMode::PreferredSize);
        list = listRect->gameObject()->AddComponent<ScrollRectInfinitePool>();
        list->horizontal = false;
        // With no inertia and clamped movement, the list stops where a test puts it, so exact
        // positions can be compared.
        list->inertia = false;
        list->movementType = engine::ScrollRect::MovementType::Clamped;
        list->content = content;
        list->viewport = viewportRect;
        list->itemPref = *app.FindTemplate("Row");
        Frame();
    }

    static std::vector<ScrollRectInfinitePool::Record> Records(int count) {
        std::vector<ScrollRectInfinitePool::Record> records;
        for (int i = 0; i < count; ++i) records.push_back(std::make_shared<Winner>(i));
        return records;
    }
    // The records shown, entry by entry in on-screen order.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (auto& entry : list->entries) shown.push_back(static_cast<WinnerRow*>(entry.Get())->shown);
        return shown;
    }
    static std::vector<int> Range(int from, int count) {
        std::vector<int> r;
        for (int i = 0; i < count; ++i) r.push_back(from + i);
        return r;
    }
    int LiveChildren() const {
        int n = 0;
        // A destroyed child can still be in the list until its removal is carried out, so those
        // already marked are left out of the count.
        for (auto& child : content->gameObject()->children())
            if (!child->IsDestroying()) ++n;
        return n;
    }
    // Scrolls towards one end, one reported position change a frame.
    void ScrollTo(float normalized, int frames = 60) {
        // One call cannot reach the end of a long list: position 0 is the bottom of the entries in
        // the pool, and each recycle opens up more records below. Repeating the call over many
        // frames walks through them all.
        for (int i = 0; i < frames; ++i) {
            list->SetVerticalNormalizedPosition(normalized);
            Frame();
        }
    }
    // Entry k in sibling order shows record topIdx + k: the layout and the records agree.
    void ExpectRecordsInOrder() {
        for (auto& entry : list->entries) {
            auto* row = static_cast<WinnerRow*>(entry.Get());
            // At topIdx 18 the first entry has its centre 50 below the content's top, so fromTop
            // is 0 and 0 + 1800 must equal 100 * 18. The sum fails if an entry was moved without a
            // new bind, or the other way round.
            float fromTop = -row->rt->anchoredPosition().y - 50;  // centre of a 100-high entry
            EXPECT_NEAR(fromTop + 100.0f * static_cast<float>(list->topIdx), 100.0f * row->shown, 0.5f)
                << "record " << row->shown;
        }
    }

    engine::RectTransform* content = nullptr;
    ScrollRectInfinitePool* list = nullptr;
};

TEST_F(PoolTest, ThirtyRecordsScrollThroughAPoolOfTwelve) {
    list->SetData(Records(30));
    Frame();
    EXPECT_EQ(list->entries.size(), 12u);
    EXPECT_EQ(Shown(), Range(0, 12));
    EXPECT_EQ(list->topIdx, 0);

    ScrollTo(0);
    // Twelve entries cover the last records from 30 - 12 = 18 onwards, which makes 18 the largest
    // topIdx.
    EXPECT_EQ(list->topIdx, 18);
    EXPECT_EQ(Shown(), Range(18, 12));
    EXPECT_EQ(LiveChildren(), 12) << "entries are moved, never made while scrolling";
    int binds = 0;
    for (auto& entry : list->entries) binds += static_cast<WinnerRow*>(entry.Get())->binds;
    // Twelve binds come from the first fill and 18 from moving topIdx from 0 to 18, so no entry is
    // bound again without need.
    EXPECT_EQ(binds, 12 + 18) << "one re-bind per shift";
    ExpectRecordsInOrder();

    ScrollTo(1);
    EXPECT_EQ(list->topIdx, 0);
    EXPECT_EQ(Shown(), Range(0, 12));
    ExpectRecordsInOrder();
}

TEST_F(PoolTest, FiveRecordsNeverRecycle) {
    // Five rows of 100 fill the 500-high viewport exactly, so there is nothing to scroll.
    list->SetData(Records(5));
    Frame();
    ScrollTo(0);
    EXPECT_EQ(list->entries.size(), 5u);
    EXPECT_EQ(list->topIdx, 0);
    EXPECT_EQ(Shown(), Range(0, 5));
}

TEST_F(PoolTest, FewerRecordsDestroyTheSurplusEntriesFromTheEnd) {
    list->SetData(Records(12));
    Frame();
    // These references are taken before the list shrinks, to show that the surviving entries are
    // the same objects and not new ones.
    std::vector<engine::Ref<ScrollRectPoolItem>> kept(list->entries.begin(), list->entries.begin() + 3);
    list->SetData(Records(3));
    Frame();
    EXPECT_EQ(Shown(), Range(0, 3));
    EXPECT_EQ(LiveChildren(), 3);
    EXPECT_EQ(content->gameObject()->children().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(list->entries[i].Get(), kept[i].Get()) << "the first ones stay";
    // Three rows of 100: the content shrinks along with the entries.
    EXPECT_NEAR(content->rect().height, 300, 0.01f);

    list->SetData({});
    Frame();
    EXPECT_TRUE(list->entries.empty());
    EXPECT_EQ(content->gameObject()->children().size(), 0u);
    // Updating with no records while the pool is already empty must pass without touching an
    // entry.
    list->UpdateEntries({});
}

TEST_F(PoolTest, ADragAcrossARecycleKeepsTheListUnderTheFinger) {
    list->SetData(Records(30));
    Frame();
    engine::Vector2 from{540, 960 - 200};
    // Thirty 20-pixel steps up: the drag starts with the first, the list follows the other 29.
    events().InjectDrag(from, from + engine::Vector2{0, 600}, 30);
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FALSE(list->IsDragging());
    EXPECT_GE(list->topIdx, 1) << "entries moved during the drag";
    // The content's own offset is not the distance scrolled, because each recycle takes 100 off it
    // and adds 1 to topIdx. Adding both back gives 29 * 20 = 580; with topIdx at 4, for example,
    // the content would stand at 180.
    float travelled = content->anchoredPosition().y + 100.0f * static_cast<float>(list->topIdx);
    EXPECT_NEAR(travelled, 580, 0.5f);
    ExpectRecordsInOrder();
}

TEST_F(PoolTest, ShowingTheListAgainStartsFromTheTop) {
    list->SetData(Records(30));
    Frame();
    // Ten frames are enough to move topIdx off zero, which the restart below needs in order to
    // prove anything.
    ScrollTo(0, 10);
    ASSERT_GT(list->topIdx, 0);
    list->gameObject()->SetActive(false);
    list->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(list->topIdx, 0);
    EXPECT_EQ(Shown(), Range(0, 12));
    // A normalized position of 1 is the top of the list.
    EXPECT_NEAR(list->verticalNormalizedPosition(), 1, 1e-4);
}

}  // namespace
