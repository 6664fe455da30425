#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/ui/scroll_rect.h"
#include "game/competitions/tourney_available_entry.h"
#include "game/competitions/tourney_records.h"
#include "game/core/global_enums.h"
#include "game/ui/widgets/tab_item_content_view.h"

class IronSourcePlugin;

// The templates that can be joined, and the join: the fee against the rolls (the store's
// out-of-rolls sequence when they fall short), an interstitial first where the template asks for
// one, the join request, the not-active answer and, once joined, the tourney scene.
class VarnelsCashScreenTourneysTab : public TabItemContentView {
public:
    static constexpr const char* kHomepageSource = "Homepage";
    static constexpr const char* kPrizeTableSource = "Prize Table";
    static constexpr const char* kInterstitialPlacement = "VIP Tournament";

    engine::Ref<engine::GameObject> availableTourneyItemsParent;
    engine::ObjectTemplate availableTourneyEntryTemplate;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<TourneyAvailableEntry> freeTourney;
    std::vector<std::string> inactiveTourneyIds;
    std::string joinTourneySource;
    std::optional<TourneyData> joinTourneyData;
    bool outOfRollsFlowStarted = false;
    std::optional<TourneyData> lastSelectefTourneyData;

    void OnPlayTourneyButton(const std::optional<TourneyData>& data, const std::string& source);
    void OnEntryTourneyButton(const std::optional<TourneyData>& data);
    void JoinTourney(const TourneyData& data, const std::string& source);
    static bool CheckPlayAllowed(const std::optional<TourneyData>& data);
    TourneyAvailableEntry* GetFreeTourney() const { return freeTourney.Get(); }
    void ScrollToEntry(TourneyAvailableEntry* entry);
    void LockScroll(bool locked);
    void UpdateUI();

    void OnGetAvailableTourneysComplete();
    void OnJoinTourneyComplete();
    void OnJoinTourneyNotActive(const std::string& templateId);
    void OnIapGetProductsComplete();
    void OnClosePopup(GlobalEnums::UIPopupId popupId, bool forced);
    void OnViewedInterstitialAdPlacement();
    void OnInterstitialAdFailed();

    // An interstitial is on its way before a join.
    bool interstitialPending() const { return interstitialPending_; }
    // A join was sent and its answer has not come.
    bool joinPending() const { return joinPending_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static IronSourcePlugin* AdPlugin();
    void Subscribe(bool on);
    void SubscribeJoinAnswer(bool on);
    void DropInterstitialListener();
    void DestroyRows();
    void CreateRows();
    void StartOutOfRollsSequence();
    void EndOutOfRollsSequence();
    void ShowGetMoreRollsPopup();
    // Reacts to the close of a popup that took the place of the sequence's own (a failed purchase).
    void HandlePreviousPopupClose(GlobalEnums::UIPopupId closing);

    bool subscribed_ = false;
    bool joinAnswerSubscribed_ = false;
    bool interstitialPending_ = false;
    bool joinPending_ = false;
};
