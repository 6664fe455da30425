#pragma once
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "game/competitions/tourney_records.h"
#include "game/core/global_enums.h"
#include "game/ui/ui_screen.h"
#include "game/ui/widgets/tab_list.h"

class TourneyAvailableEntry;
class VarnelsCashScreenResultsTab;
class VarnelsCashScreenTourneysTab;

// The cash-tourney mode's screen: the templates to join and the results of the events entered,
// one tab each. Every showing opens the tab `tabOnOpen` names; a session's end sets it to the
// results tab, and hiding the screen sets it back.
class VarnelsCashScreen : public UIScreen {
public:
    using TabItemId = GlobalEnums::TabItemId;

    engine::Ref<TabList> tabList;
    static inline TabItemId tabOnOpen = TabItemId::VarnelsCashScreenTourneysTab;
    engine::Ref<VarnelsCashScreenTourneysTab> tourneysTab;
    engine::Ref<VarnelsCashScreenResultsTab> resultsTab;

    static TabItemId GetTabToOpen() { return tabOnOpen; }
    void OnPlayTourneyButton(const std::optional<TourneyData>& data, const std::string& source);
    TourneyAvailableEntry* GetFreeTourney() const;
    void ScrollToEntry(TourneyAvailableEntry* entry);
    void LockScroll(bool locked);
    void OnClaimTourneyRewardComplete();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool subscribed_ = false;
};
