#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/core/global_enums.h"
#include "game/ui/widgets/tab_item_content_view.h"

class TabList;

// One tab of a tab bar: a selected and an unselected look and an optional content panel.
class TabItem : public engine::Component {
public:
    GlobalEnums::TabItemId itemId = GlobalEnums::TabItemId::VarnelsCashScreenTourneysTab;
    engine::Ref<engine::GameObject> selectedUI;
    engine::Ref<engine::GameObject> unselectedUI;
    engine::Ref<TabItemContentView> contentView;
    engine::Ref<TabList> tabList;
    bool selected = false;

    // The tab's place in its bar, numbered when the bar first starts.
    int itemIndex() const { return itemIndex_; }

    void Select(bool select);
    // Bound to the tab's button.
    void OnButton();
    void SetData(int index, TabList* list);

private:
    int itemIndex_ = 0;
};
