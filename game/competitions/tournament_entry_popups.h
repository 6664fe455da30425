#pragma once
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/localize.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/global_enums.h"
#include "game/ui/ui_popup.h"
#include "game/ui/widgets/offset_to_target.h"

// What a tier pays, how far the player is from qualifying and how crowns are won, for a player who
// has not qualified yet. The twins differ in the tier they read; the Royale page adds its lock and
// the raises of the Royale-unlocked hint.
class TournamentEntryPage : public UIPopup {
public:
    using TournamentType = GlobalEnums::TournamentType;

    engine::Ref<engine::Text> jackpotCashAmountText;
    engine::Ref<engine::Localize> remainingTimeText;  // "{CRW_TIMER}"
    engine::Ref<engine::Slider> progressSlider;       // crowns collected against crowns required
    engine::Ref<OffsetToTarget> tooltip;

    virtual TournamentType Tier() const = 0;

    virtual void UpdateUI();
    void UpdateProgressSlider();

    void OnUpdateRequirementDescriptionText(std::string& translation);
    void OnUpdateProgressDescriptionText(std::string& translation);
    void OnUpdateTimerText(std::string& translation);
    void OnUpdateGoal1Text(std::string& translation);
    void OnUpdateGoal2Text(std::string& translation);
    void OnOpenTooltipButton();
    void OnCloseTooltipButton();

protected:
    void OnEnable() override;
    void Update() override;
    virtual const char* Source() const = 0;
};

class CrownTournamentEntryPopup : public TournamentEntryPage {
public:
    TournamentType Tier() const override { return TournamentType::CROWN; }

protected:
    const char* Source() const override { return "Crown Tournament Entry"; }
};

class RoyaleTournamentEntryPopup : public TournamentEntryPage {
public:
    engine::Ref<engine::GameObject> lockWidget;  // shown to players not eligible for the Royale
    engine::Ref<engine::Canvas> titleCanvasOverrideSortingObjects;
    engine::Ref<engine::Canvas> jackpotTitleCanvasOverrideSortingObjects;
    engine::Ref<engine::Canvas> prizeHighlightCanvasOverrideSortingObjects;

    TournamentType Tier() const override { return TournamentType::ROYALE; }
    void UpdateUI() override;

    // Draws the title and the jackpot title at the order, the prize highlight one below, above
    // the tutorial's dimming; false drops all three.
    void ActivateOnboardingHitCanvasOverrideSorting(bool activate, int sortOrder);
    void DisableHighlights() override;

protected:
    const char* Source() const override { return "Crown Royale Entry"; }
};
