#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "engine/ui/text.h"
#include "game/competitions/row_picture.h"
#include "game/competitions/tourney_records.h"
#include "game/store/reward_order_records.h"
#include "game/ui/widgets/tab_item_content_view.h"

class VarnelsCashScreenResultsTab;

// One event the player entered: its place, seats, how long ago it started and its prize, with
// its standings and, for an uncollected prize, Collect.
class TourneyResultsEntry : public engine::Component {
public:
    static constexpr const char* kSeatsPlaceholder = "{NB}";
    static constexpr const char* kTimePlaceholder = "{time_past}";

    std::vector<engine::Ref<engine::Text>> tourneyNameText;
    engine::Ref<engine::Image> tourneyBackgroundImage;
    engine::Ref<engine::Localize> numberOfPlayersText;
    engine::Ref<engine::Text> rankText;
    engine::Ref<engine::GameObject> ongoingText;
    engine::Ref<engine::Localize> timePassedText;
    engine::Ref<engine::GameObject> inProgressElement;
    engine::Ref<engine::GameObject> completedElement;
    engine::Ref<engine::GameObject> completedNoRewardElement;
    engine::Ref<engine::GameObject> completedRewardElement;
    std::vector<RewardElement> rewardElements;
    engine::Ref<engine::Button> collectButton;
    std::optional<TourneyHistoryData> tourneyData;
    engine::Ref<VarnelsCashScreenResultsTab> parentScreen;

    void SetData(const TourneyHistoryData& data, VarnelsCashScreenResultsTab* screen);
    void UpdateUI();
    void OnEntryButton();
    void OnCollectButton();
    void OnUpdateNumberOfPlayersText(std::string& translation);
    void OnUpdateTimePassedText(std::string& translation);

protected:
    void Awake() override;

private:
    RowPicture background_;
};

// The events the player entered, running ones first, finished ones below, each group under its
// label; after a session it shows the refund offer or the standings of the event just played.
class VarnelsCashScreenResultsTab : public TabItemContentView {
public:
    static constexpr const char* kResultsSource = "Results Page";

    engine::Ref<engine::GameObject> resultsTourneyItemsParent;
    engine::ObjectTemplate resultsTourneyEntryTemplate;
    // Labels are copied from these into the container above each group.
    engine::ObjectTemplate currentTournamentsLabel;
    engine::ObjectTemplate completedTournamentsLabel;

    void UpdateUI();
    void OnEntryTourneyButton(const std::optional<TourneyHistoryData>& data);
    void OnCollectTourneyButton(const std::optional<TourneyHistoryData>& data, const std::string& source);
    void CheckPlayerTourneyEndSession();
    void OnGetTourneyHistoryComplete();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void DestroyRows();
    void BuildList();
    void AddGroup(const engine::ObjectTemplate& label, const char* state);
    bool subscribed_ = false;
};
