/*
 * Hosts the two tabs and passes calls from outside on to the tourneys tab. The static `tabOnOpen`
 * decides which tab the bar selects, so it can be set before the screen exists. Enabling looks up
 * both tab views and starts listening for claimed prizes; disabling undoes the listening and
 * resets the tab choice.
 */
#include "game/competitions/varnels_cash_screen.h"

#include "game/competitions/varnels_cash_results_tab.h"
#include "game/competitions/varnels_cash_tourneys_tab.h"
#include "game/player/player_manager.h"

void VarnelsCashScreen::Awake() {
    if (auto* bar = tabList.Get()) {
        // The bar asks this callback for its first tab, so the value counts at the time of asking,
        // not at Awake.
        bar->OnGetInitialTab.Add([] { return GetTabToOpen(); });
        bar->alwaysSelectInitialTab = true;
    }
}

void VarnelsCashScreen::OnEnable() {
    if (auto* bar = tabList.Get()) {
        auto* tourneys = bar->GetItem(TabItemId::VarnelsCashScreenTourneysTab);
        auto* results = bar->GetItem(TabItemId::VarnelsCashScreenResultsTab);
        // Null when the item is missing or its view has another type; the forwarding methods below
        // check for that and do nothing.
        tourneysTab = tourneys ? dynamic_cast<VarnelsCashScreenTourneysTab*>(tourneys->contentView.Get()) : nullptr;
        resultsTab = results ? dynamic_cast<VarnelsCashScreenResultsTab*>(results->contentView.Get()) : nullptr;
    }
    auto* player = PlayerManager::Instance();
    if (!player) return;
    // The bar may not have switched yet on this showing: the tab it is about to open counts too.
    auto* results = resultsTab.Get();
    const bool onResults = (results && results->gameObject()->activeInHierarchy()) ||
                           tabOnOpen == TabItemId::VarnelsCashScreenResultsTab;
    player->TrackEvent("Viewed Varnel\u2019s Cash Homepage",
                       PropertyTable{{"Source", std::string(onResults ? "Results Page" : "Tournaments Page")}});
    if (!subscribed_) {
        player->OnClaimTourneyPrizeComplete.Add(this, &VarnelsCashScreen::OnClaimTourneyRewardComplete);
        subscribed_ = true;
    }
}

void VarnelsCashScreen::OnDisable() {
    // Comes before the early return, so the next showing starts on the tourneys tab even if no
    // listener was added.
    tabOnOpen = TabItemId::VarnelsCashScreenTourneysTab;
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* player = PlayerManager::Instance())
        player->OnClaimTourneyPrizeComplete.Remove(this, &VarnelsCashScreen::OnClaimTourneyRewardComplete);
}

void VarnelsCashScreen::OnPlayTourneyButton(const std::optional<TourneyData>& data, const std::string& source) {
    if (auto* tab = tourneysTab.Get()) tab->OnPlayTourneyButton(data, source);
}

TourneyAvailableEntry* VarnelsCashScreen::GetFreeTourney() const {
    auto* tab = tourneysTab.Get();
    return tab ? tab->GetFreeTourney() : nullptr;
}

void VarnelsCashScreen::ScrollToEntry(TourneyAvailableEntry* entry) {
    if (auto* tab = tourneysTab.Get()) tab->ScrollToEntry(entry);
}

void VarnelsCashScreen::LockScroll(bool locked) {
    if (auto* tab = tourneysTab.Get()) tab->LockScroll(locked);
}

// A claim changes the history, so it is requested again; the results tab, while enabled, rebuilds
// its rows from the answer.
void VarnelsCashScreen::OnClaimTourneyRewardComplete() {
    if (auto* player = PlayerManager::Instance()) player->GetTourneyHistory();
}
