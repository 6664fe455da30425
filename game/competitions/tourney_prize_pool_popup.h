#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/localize.h"
#include "engine/ui/text.h"
#include "game/competitions/tourney_records.h"
#include "game/ui/ui_popup.h"
#include "game/ui/widgets/offset_to_target.h"

// The prize table of one template: name, seats, fee, the prizes by place on the podium layout that
// fits the pool, the crown rules behind a tooltip, and Play.
class TourneyPrizePoolPopup : public UIPopup {
public:
    static constexpr const char* kNamePlaceholder = "{NAME}";
    static constexpr const char* kGoal1Placeholder = "{CRW_GOAL1}";
    static constexpr const char* kGoal2Placeholder = "{CRW_GOAL2}";

    // One place's slot of a podium.
    struct PodiumReward {
        int rank = 0;
        engine::Ref<engine::GameObject> cashImage;
        engine::Ref<engine::GameObject> rollsImage;
        engine::Ref<engine::Text> rewardAmountText;
        // Pictures hidden, then the prize's picture and amount; a slot without a prize is left empty.
        void UpdateUI(const TourneyPrizePoolReward* prize) const;
    };
    // One podium layout with a slot per place it shows.
    struct Podium {
        engine::Ref<engine::GameObject> element;
        std::vector<PodiumReward> rewards;
        void UpdateUI(const std::vector<TourneyPrizePoolReward>& pool) const;
    };

    std::vector<engine::Ref<engine::Localize>> titleTexts;
    engine::Ref<engine::Text> numberOfPlayersText;
    engine::Ref<engine::Text> entryFeeText;
    std::vector<Podium> podiums;
    engine::Ref<OffsetToTarget> tooltip;
    std::optional<TourneyData> tourneyData;

    void UpdateUI();
    // The podium a pool of this many prizes shows on: the first with as many slots, else the last.
    const Podium* ChoosePodium(size_t prizes) const;
    void OnPlayButton();
    void OnOpenTooltipButton();
    void OnCloseTooltipButton();
    void OnUpdateTitleText(std::string& translation);
    void OnUpdateGoal1Text(std::string& translation);
    void OnUpdateGoal2Text(std::string& translation);

protected:
    void OnEnable() override;
};
