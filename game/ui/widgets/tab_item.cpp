/*
 * Switches a tab's two looks and its content panel together, and hands button presses to the
 * owning list.
 */
#include "game/ui/widgets/tab_item.h"

#include <string>

#include "game/core/debug_logs.h"
#include "game/ui/widgets/tab_list.h"

void TabItem::Select(bool select) {
    selected = select;
    if (auto* on = selectedUI.Get()) on->SetActive(select);
    if (auto* off = unselectedUI.Get()) off->SetActive(!select);
    if (auto* content = contentView.Get()) content->gameObject()->SetActive(select);
}

void TabItem::OnButton() {
    DebugLogs::Log("TabItem.OnButton(): itemIndex = " + std::to_string(itemIndex_));
    // Goes through the list, not straight to Select, so that the previously selected tab is
    // switched off too.
    if (auto* list = tabList.Get()) list->SelectItem(itemIndex_);
}

void TabItem::SetData(int index, TabList* list) {
    itemIndex_ = index;
    tabList = list;
}
