#pragma once
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_event.h"
#include "game/competitions/crown_tournament_button.h"
#include "game/core/global_enums.h"
#include "game/ui/hud/currency_widget.h"

// The crowns counter: the crowns of the tier the tournament button shows, against the tier's
// minimum, with a progress slider. Before enrolment every arriving crown counts up on its own; at
// the end of a collect it plays the tier's unlock or swap animation when enrolment or tier changed.
class CrownsCurrencyWidget : public CurrencyWidget {
public:
    engine::Ref<CrownTournamentButton> crownTournamentButton;
    // Handed out as the fly-to target.
    engine::Ref<engine::RectTransform> dummyTargetTransform;
    engine::Ref<engine::Slider> progressSlider;
    engine::UIEvent<> OnCollectStartEffect;
    engine::UIEvent<> OnCollectEndEffect;
    engine::UIEvent<> OnCollectEndAndUnlockEffect;
    engine::UIEvent<> OnCollectEndAndSwapEffect;
    bool prevEnrolledCrownTournament = false;
    GlobalEnums::TournamentType prevTournamentType = GlobalEnums::TournamentType::NONE;
    bool progressShowing = false;
    int baseIncrementAmount = 1;

    int GetPlayerCurrencyAmount() const override;
    int GetMinCrownsRequired() const;
    void SetCurrencyText(int amount) override;
    void UpdateCurrencyUI() override;
    void UpdateProgressSlider(int amount);
    engine::Transform* GetTargetTransform() const override;
    void StartCollectEffect() override;
    void PlayCollectEffect() override;
    engine::Coroutine UpdateCurrencyWithCollectedTask(float maxDuration) override;
    void OnCurrencyUpdateFinished() override;
    engine::Coroutine EndCollectEffectTask() override;
    // Samples enrolment and tier, to compare with at the end of the next collect.
    void SetPrevStats();
    // The increment that spreads a difference over maxDuration; the base one when that is not a
    // positive whole number (a difference of 0 or less included).
    static int StepIncrement(float maxDuration, int difference, int baseIncrement);

protected:
    void Awake() override;

private:
    // The tutorial's crown steps keep the counter open for their overlay.
    static bool TutorialHoldsCrowns();
};
