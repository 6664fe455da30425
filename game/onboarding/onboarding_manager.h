#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "game/core/global_enums.h"
#include "game/core/singleton.h"
#include "game/onboarding/onboarding_step.h"

// The tutorial driver. The server names the current step in the player's app status; the manager
// turns that name into a step, offers it the events of the other subsystems' hooks and hands
// control back. Hints (a mode has just unlocked) are offered events through a list of their own.
class OnboardingManager : public Singleton<OnboardingManager> {
public:
    using EventType = GlobalEnums::OnboardingEventType;
    using StepId = GlobalEnums::OnboardingStepId;

    struct OnboardingStepData {
        StepId id = StepId::WELCOME_BONUS_STEP;
        std::shared_ptr<OnboardingStep> step;
    };

    // Layer 8 carries the objects the tutorial lifts above its overlays' dimming.
    static constexpr int kOnboardingLayerIndex = 8;
    const std::string onboardingLayer = "Onboarding";

    // Set with the manager.
    std::shared_ptr<engine::RenderTexture> onboardingRenderTexture;
    std::vector<OnboardingStepData> stepsData;
    // The hints, in the order they are offered events.
    std::vector<std::shared_ptr<OnboardingStep>> hints;

    engine::Event<EventType> OnOnboardingStepDone;
    engine::Event<EventType> OnOnboardingHintDone;
    // Set on the way back from the cash-out: the world's energy tip may show.
    bool ShowEnergyTip = false;

    // The event most recently offered to the steps and not yet released.
    EventType currentStepEventType() const { return currentStepEventType_; }
    // The running step, or none.
    OnboardingStep* currentStep() const { return currentStep_.get(); }
    OnboardingStep* currentHint() const { return currentHint_.get(); }
    EventType currentHintEventType() const { return currentHintEventType_; }
    engine::Camera* onboardingCamera() const { return onboardingCamera_.Get(); }

    // The step hook. True: a step took the event; wait for OnOnboardingStepDone with that type.
    // False: OnOnboardingStepDone with that type has been raised before the call returned.
    bool CheckUpdateStep(EventType eventType);
    // Releases the paused caller; the step stays current.
    void OnStepDone();
    // The step is finished; the app status is fetched again to learn the next one.
    void OnStepEnd(const OnboardingStep* step);

    // Offers the event to each hint in order; the first that takes it becomes current and the
    // answer is true (wait for OnOnboardingHintDone). False: the done event has been raised.
    bool CheckShowHint(EventType eventType);
    // The current hint is finished: the same event goes to the hints again, so several can follow.
    void OnHintEnd(const OnboardingStep* hint);

    // The server's tutorial step as this build reads it, the one reading every part uses: the
    // first step while no app status (or no step text) has arrived; the normal flow for a text
    // that names no step, since no step of this build could ever serve it.
    static StepId CurrentStepId();
    // True when the current step reads as the normal flow.
    bool IsOnboardingDone() const;
    bool IsNormalBehaviour() const { return IsOnboardingDone(); }
    // Asked only while the player manager holds an app status.
    bool CanResetTournament() const;
    bool CanShowInterstitial() const;
    // Forgets the current step (the user was reset).
    void ResetOnboarding() {
        currentStep_.reset();
        awaitingAppStatus_ = false;
    }
    // An ended step's app status has been asked for and has not come yet.
    bool AwaitingAppStatus() const { return awaitingAppStatus_; }

    // The step serving a step id; none for the normal flow.
    std::shared_ptr<OnboardingStep> FindStep(StepId id) const;

    // The tutorial camera: a copy of the main camera that draws only the tutorial layer into the
    // render texture, made the first time it is enabled.
    void EnableOnboardingCamera(bool enable);
    // Lifts an object and everything below it onto the tutorial layer, or puts it back.
    void EnableOnboardingRendering(engine::GameObject* object, bool enable);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGetUserAppStatusComplete() {
        awaitingAppStatus_ = false;
        CheckUpdateStep(currentStepEventType_);
    }

    EventType currentStepEventType_ = EventType::None;
    std::shared_ptr<OnboardingStep> currentStep_;
    std::shared_ptr<OnboardingStep> currentHint_;
    EventType currentHintEventType_ = EventType::None;
    engine::Ref<engine::Camera> onboardingCamera_;
    bool subscribedToPlayer_ = false;
    bool awaitingAppStatus_ = false;
};
