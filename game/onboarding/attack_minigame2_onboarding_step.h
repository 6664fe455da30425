#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "game/onboarding/onboarding_screen.h"
#include "game/onboarding/onboarding_step.h"

// Makes a step's overlay from its template under the UI canvas, parented to the step and shown.
// None when the template, the UI manager, its canvas or the overlay component is missing.
OnboardingScreen* MakeOnboardingOverlay(const engine::ObjectTemplate& overlayTemplate,
                                        const std::shared_ptr<OnboardingStep>& step);

// The tutorial's part of an ATM attack from its end on: the lifted alarm lamps when the attack set
// the alarm off, then the energy counter once the world is built again. It also hands an attack
// item won on the board over to the attack, fetching the Varnel first.
class AttackMinigame2OnboardingStep : public OnboardingStep {
public:
    explicit AttackMinigame2OnboardingStep(std::string assetName = "AttackMinigame2OnboardingStep")
        : OnboardingStep(std::move(assetName)) {}
    ~AttackMinigame2OnboardingStep() override;

    // The alarm overlay and the energy overlay.
    engine::ObjectTemplate screen1Template;
    engine::ObjectTemplate screen2Template;
    engine::Ref<OnboardingScreen> screen1;
    engine::Ref<OnboardingScreen> screen2;
    // An attack reached its end while this step was current; the energy overlay waits for it.
    bool stepStarted = false;

    void OnStart() override;
    bool CheckUpdateStep(GlobalEnums::OnboardingEventType eventType) override;
    void OnScreenTap(OnboardingScreen& tapped) override;
    virtual void OnStepEnd();

protected:
    // Drops one subscription the step holds, by its token.
    void Unsubscribe(uint64_t& token, engine::Event<>& event);

private:
    void OnRetrieveVarnelComplete();
    uint64_t varnelToken_ = 0;
};
