/*
 * Keeps one tab selected by index. Selecting by id resolves to an index first, and the index
 * version switches the tabs and raises OnTabOpened.
 */
#include "game/ui/widgets/tab_list.h"

void TabList::OnEnable() {
    if (alwaysSelectInitialTab) SelectInitialItem();
}

void TabList::Start() {
    // Numbering comes before the selection, since GetItem finds tabs by these numbers.
    for (size_t i = 0; i < itemList.size(); ++i)
        if (auto* item = itemList[i].Get()) item->SetData(static_cast<int>(i), this);
    SelectInitialItem();
}

void TabList::SelectInitialItem() {
    if (OnGetInitialTab)
        SelectItem(OnGetInitialTab());
    else
        SelectItem(0);
}

void TabList::SelectItem(TabItemId itemId) {
    if (auto* item = GetItem(itemId)) SelectItem(item->itemIndex());
}

void TabList::SelectItem(int itemIdx) {
    // Selecting the current tab again raises no event.
    if (itemIdx < 0 || itemIdx == selectedIndex) return;
    if (auto* previous = GetItem(selectedIndex)) previous->Select(false);
    // Updated before the event, so a handler that reads selectedIndex or selects the same tab
    // again sees the new state.
    selectedIndex = itemIdx;
    if (auto* item = GetItem(itemIdx)) {
        item->Select(true);
        OnTabOpened.Raise(item->itemId);
    }
}

TabItem* TabList::GetItem(int itemIndex) const {
    for (const auto& ref : itemList)
        if (auto* item = ref.Get(); item && item->itemIndex() == itemIndex) return item;
    return nullptr;
}

TabItem* TabList::GetItem(TabItemId itemId) const {
    for (const auto& ref : itemList)
        if (auto* item = ref.Get(); item && item->itemId == itemId) return item;
    return nullptr;
}
