/*
 * Checks how a tab bar picks, switches and reports its open tab. Build assembles the bar, a
 * handler that records opened tabs and, on request, a handler that names the initial tab. The
 * first selection can come as the bar is shown, during the build, or at its start, in the first
 * frame; later ones come from buttons or direct calls. Each test compares the recorded openings
 * with the looks and content panels of the tabs.
 */
#include "game/ui/widgets/tab_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/app.h"
#include "engine/core/game_object.h"

namespace {

using TabItemId = GlobalEnums::TabItemId;

// A bar of two tabs (tourneys, results), each with both looks and a content panel.
class TabListTest : public ::testing::Test {
protected:
    // Without the initial-tab handler nobody names a tab, and the bar falls back to the first one.
    void Build(bool alwaysSelectInitialTab, bool initialIsResults) {
        app.BeginBuild();
        auto* bar = engine::GameObject::Create("TabBar");
        list = bar->AddComponent<TabList>();
        list->alwaysSelectInitialTab = alwaysSelectInitialTab;
        if (initialIsResults)
            list->OnGetInitialTab.Add([] { return TabItemId::VarnelsCashScreenResultsTab; });
        for (TabItemId id :
             {TabItemId::VarnelsCashScreenTourneysTab, TabItemId::VarnelsCashScreenResultsTab}) {
            auto* go = engine::GameObject::Create("Tab", bar);
            auto* tab = go->AddComponent<TabItem>();
            tab->itemId = id;
            tab->selectedUI = engine::GameObject::Create("On", go);
            tab->unselectedUI = engine::GameObject::Create("Off", go);
            tab->contentView = engine::GameObject::Create("Content", go)->AddComponent<TabItemContentView>();
            // The order in this list becomes the tab's index once the bar has started: tourneys 0,
            // results 1.
            list->itemList.push_back(tab);
            tabs.push_back(tab);
        }
        // The handler is attached before EndBuild because the bar may open a tab while the build
        // is ending, and that opening would otherwise go unrecorded.
        list->OnTabOpened.Add([this](TabItemId id) { opened.push_back(id); });
        app.EndBuild();
    }
    bool Shown(const TabItem* tab) const {
        return tab->selected && tab->selectedUI->activeSelf() && !tab->unselectedUI->activeSelf() &&
               tab->contentView->gameObject()->activeSelf();
    }
    // This is not the plain opposite of Shown: a tab switched halfway, say with the right look but
    // the wrong content panel, fails both.
    bool Hidden(const TabItem* tab) const {
        return !tab->selected && !tab->selectedUI->activeSelf() && tab->unselectedUI->activeSelf() &&
               !tab->contentView->gameObject()->activeSelf();
    }

    engine::App app;
    TabList* list = nullptr;
    std::vector<TabItem*> tabs;
    std::vector<TabItemId> opened;
};

TEST_F(TabListTest, TheShowBeforeTheStartOpensTheFirstTabThenTheStartOpensTheInitialOne) {
    Build(true, true);
    // Shown (OnEnable) before any tab is numbered: every tab is at place 0, so the first opens.
    EXPECT_EQ(opened, (std::vector<TabItemId>{TabItemId::VarnelsCashScreenTourneysTab}));
    EXPECT_TRUE(Shown(tabs[0]));
    app.RunFrame(0.016);  // Start numbers the tabs and opens the initial one by its real place
    EXPECT_EQ(opened, (std::vector<TabItemId>{TabItemId::VarnelsCashScreenTourneysTab,
                                              TabItemId::VarnelsCashScreenResultsTab}));
    EXPECT_TRUE(Hidden(tabs[0]));
    EXPECT_TRUE(Shown(tabs[1]));
    EXPECT_EQ(tabs[1]->itemIndex(), 1);
    EXPECT_EQ(list->selectedIndex, 1);
}

TEST_F(TabListTest, WithoutAnOwnerTheFirstTabOpensAndReshowingKeepsTheCurrentTab) {
    Build(false, false);
    // With alwaysSelectInitialTab off, showing the bar selects nothing; the first tab waits for
    // the frame below.
    EXPECT_TRUE(opened.empty());
    app.RunFrame(0.016);
    EXPECT_EQ(opened, (std::vector<TabItemId>{TabItemId::VarnelsCashScreenTourneysTab}));
    tabs[1]->OnButton();
    EXPECT_TRUE(Shown(tabs[1]));
    // Hiding and showing keeps the second tab open and raises no further event, so the count stays
    // at two: one from the start, one from the button.
    list->gameObject()->SetActive(false);
    list->gameObject()->SetActive(true);
    EXPECT_TRUE(Shown(tabs[1]));
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(TabListTest, SelectionEdgeCases) {
    Build(false, false);
    app.RunFrame(0.016);
    // The opening made at the start is cleared, so the counts below cover the calls of this test
    // alone.
    opened.clear();

    list->SelectItem(0);  // already selected: nothing happens
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(Shown(tabs[0]));

    // A negative index is dropped before anything changes, unlike an index past the end, which
    // does close the current tab.
    list->SelectItem(-1);
    EXPECT_EQ(list->selectedIndex, 0);

    list->SelectItem(TabItemId::VarnelsCashScreenResultsTab);
    EXPECT_EQ(opened, (std::vector<TabItemId>{TabItemId::VarnelsCashScreenResultsTab}));

    // Beyond the last tab: the current one closes and nothing opens.
    list->OnTabItemClick(5);
    // The index is stored although no tab has it, so code that reads selectedIndex must expect
    // GetItem to return null for it.
    EXPECT_EQ(list->selectedIndex, 5);
    EXPECT_TRUE(Hidden(tabs[0]));
    EXPECT_TRUE(Hidden(tabs[1]));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(list->GetItem(5), nullptr);
    EXPECT_EQ(list->GetItem(TabItemId::VarnelsCashScreenResultsTab), tabs[1]);
}

}  // namespace
