#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/localize.h"
#include "game/homepage/breakable_reward_ui.h"

// On the homepage: the breakables left in a world or, when none are left, the countdown to the
// breakables reset, and the panel of completed-world rewards.
class WorldBreakablesStatusWidget : public engine::Component {
public:
    engine::Ref<engine::Localize> breakablesLeftText;   // carries "{boxes_nr}"
    engine::Ref<engine::Localize> breakablesResetText;  // carries "{RT}"
    engine::Ref<engine::GameObject> rewardsPanel;
    std::vector<engine::Ref<BreakableRewardUI>> completedWorldRewards;
    engine::Ref<engine::GameObject> completedWorldRewardsHighlightImage;
    engine::Ref<engine::Canvas> canvasOverrideSorting;
    std::string worldId;
    int32_t breakablesLeftCount = 0;
    int64_t breakablesResetTime = 0;  // seconds since 1970-01-01 UTC
    bool worldCompleted = false;

    void SetData(const std::string& newWorldId);
    void UpdateUI();
    void HighlightCompletedWorldRewards(bool highlight);
    void ActivateCanvasOverrideSorting(bool activate);
    void OnUpdateBreakablesLeftText(std::string& translation);
    void OnUpdateBreakablesResetText(std::string& translation);
    void UpdateBreakablesText();
    void UpdateRewardsList();

protected:
    void Awake() override;
    // The countdown advances every frame while it shows.
    void Update() override;
};
