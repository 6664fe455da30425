#pragma once
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/core/global_enums.h"
#include "game/ui/widgets/tab_item.h"

// A row of tabs of which one is selected. The owner chooses the tab that opens first and hears
// every tab that opens.
class TabList : public engine::Component {
public:
    using TabItemId = GlobalEnums::TabItemId;

    // The owner's answer to which tab opens first; with several subscribers the last one counts.
    class TabGetter {
    public:
        void Add(std::function<TabItemId()> getter) { getters_.push_back(std::move(getter)); }
        void Clear() { getters_.clear(); }
        explicit operator bool() const { return !getters_.empty(); }
        TabItemId operator()() const {
            TabItemId answer{};
            for (const auto& getter : getters_) answer = getter();
            return answer;
        }

    private:
        std::vector<std::function<TabItemId()>> getters_;
    };

    // The tabs in display order.
    std::vector<engine::Ref<TabItem>> itemList;
    TabGetter OnGetInitialTab;
    engine::Event<TabItemId> OnTabOpened;
    bool alwaysSelectInitialTab = false;
    int selectedIndex = -1;

    void SelectItem(TabItemId itemId);
    void SelectItem(int itemIdx);
    void OnTabItemClick(int itemIndex) { SelectItem(itemIndex); }
    TabItem* GetItem(int itemIndex) const;
    TabItem* GetItem(TabItemId itemId) const;
    void SelectInitialItem();

protected:
    void OnEnable() override;
    void Start() override;
};
