/*
 * Decides whether a game event has to wait for the tutorial. CheckUpdateStep offers the event to
 * the step named by the server's app status, and CheckShowHint offers it to the hints; true tells
 * the caller to wait, and OnOnboardingStepDone or OnOnboardingHintDone releases it. A step that
 * ends asks the server for the next one, and events are held meanwhile. A hint that ends sends its
 * event round the hints again. Overlays light objects through a second camera that sees only the
 * onboarding layer.
 */
#include "game/onboarding/onboarding_manager.h"

#include "engine/core/layer_mask.h"
#include "engine/data/enum_names.h"
#include "engine/render/audio_listener.h"
#include "game/core/debug_logs.h"
#include "game/player/player_manager.h"
#include "game/ui/widgets/change_layer_helper.h"

void OnboardingManager::Awake() {
    Singleton::Awake();
    if (!IsInstance()) return;
    if (engine::LayerMask::NameToLayer(onboardingLayer) < 0)
        engine::LayerMask::SetLayerName(kOnboardingLayerIndex, onboardingLayer);
}

void OnboardingManager::OnEnable() {
    if (!IsInstance()) return;
    if (auto* player = PlayerManager::Instance()) {
        player->OnGetUserAppStatusComplete.Add(this, &OnboardingManager::OnGetUserAppStatusComplete);
        subscribedToPlayer_ = true;
    }
}

void OnboardingManager::OnDisable() {
    if (auto* player = PlayerManager::Instance(); player && subscribedToPlayer_)
        player->OnGetUserAppStatusComplete.Remove(this, &OnboardingManager::OnGetUserAppStatusComplete);
    subscribedToPlayer_ = false;
}

// A missing status counts as WELCOME_BONUS_STEP, while a name the enum does not know counts as
// NORMAL_FLOW, so an unknown step ends the tutorial instead of blocking it.
OnboardingManager::StepId OnboardingManager::CurrentStepId() {
    auto* player = PlayerManager::Instance();
    if (!player || !player->userAppStatus || !player->userAppStatus->onBoardingStep)
        return StepId::WELCOME_BONUS_STEP;
    return engine::EnumFromName<StepId>(*player->userAppStatus->onBoardingStep).value_or(StepId::NORMAL_FLOW);
}

bool OnboardingManager::IsOnboardingDone() const {
    return CurrentStepId() == StepId::NORMAL_FLOW;
}

bool OnboardingManager::CanResetTournament() const {
    if (IsOnboardingDone()) return true;
    auto* player = PlayerManager::Instance();
    // Without a status CurrentStepId answers WELCOME_BONUS_STEP, so the check above fails; the
    // reset is still allowed.
    if (!player || !player->userAppStatus || !player->userAppStatus->onBoardingStep) return true;
    const std::string& step = *player->userAppStatus->onBoardingStep;
    return step != engine::EnumToName(StepId::TOURNAMENT_CROWN_DESTROY_STEP) &&
           step != engine::EnumToName(StepId::TOURNAMENT_CROWN_SPAWN_STEP);
}

bool OnboardingManager::CanShowInterstitial() const {
    return currentStep_ && currentStep_->CanShowInterstitial();
}

std::shared_ptr<OnboardingStep> OnboardingManager::FindStep(StepId id) const {
    if (id == StepId::NORMAL_FLOW) return nullptr;
    for (const auto& entry : stepsData)
        if (entry.id == id) return entry.step;
    return nullptr;
}

bool OnboardingManager::CheckUpdateStep(EventType eventType) {
    const EventType pending = currentStepEventType_;
    currentStepEventType_ = eventType;
    if (!IsOnboardingDone()) {
        // While the server is naming the next step, the event waits for it: released now, the
        // caller would go on past the moment the next step takes (a slow answer, no guided roll).
        if (!currentStep_ && awaitingAppStatus_) {
            // One event is held at a time. If A waits and B arrives, A is released and B is held;
            // a second A just keeps waiting.
            if (pending != EventType::None && pending != eventType) OnOnboardingStepDone.Raise(pending);
            return true;
        }
        auto* player = PlayerManager::Instance();
        // Until the server names the next step, the status held still names the one that ended.
        if (!currentStep_ && player && player->userAppStatus) {
            auto step = FindStep(CurrentStepId());
            if (step && step->CheckConditions()) {
                currentStep_ = step;
                // A step started here is also given the same event through its CheckUpdateStep
                // just below.
                step->OnStart();
            }
        }
        // Held here: the step may end itself while it handles the event.
        if (auto step = currentStep_; step && step->CheckUpdateStep(eventType)) return true;
    }
    OnStepDone();
    return false;
}

void OnboardingManager::OnStepDone() {
    const EventType released = currentStepEventType_;
    // Cleared before the raise, because a listener may call CheckUpdateStep again and store a new
    // event here.
    currentStepEventType_ = EventType::None;
    OnOnboardingStepDone.Raise(released);
}

void OnboardingManager::OnStepEnd(const OnboardingStep* step) {
    DebugLogs::Log("[Onboarding] OnboardingManager.OnStepEnd(): step = " + (step ? step->name : std::string()));
    if (!step || step != currentStep_.get()) return;
    // This copy keeps the step alive through OnEnd and the reset of the manager's own pointer.
    auto ended = currentStep_;
    ended->OnEnd();
    currentStep_.reset();
    // The server names the next step; a caller paused on this one is released when it arrives.
    if (auto* player = PlayerManager::Instance()) {
        awaitingAppStatus_ = true;
        player->GetUserAppStatus();
    }
}

bool OnboardingManager::CheckShowHint(EventType eventType) {
    // Every hint is offered the event, also while one runs; one that takes it replaces the current.
    for (const auto& hint : hints) {
        if (!hint || !hint->CheckUpdateStep(eventType)) continue;
        // Must be set before OnStart: a hint that cannot show calls OnHintEnd from there, and
        // OnHintEnd ignores a hint that is not current.
        currentHint_ = hint;
        currentHintEventType_ = eventType;
        hint->OnStart();
        return true;
    }
    OnOnboardingHintDone.Raise(eventType);
    currentHintEventType_ = EventType::None;
    return false;
}

void OnboardingManager::OnHintEnd(const OnboardingStep* hint) {
    if (!hint || hint != currentHint_.get()) return;
    // Read first, since CheckShowHint writes the field again.
    const EventType eventType = currentHintEventType_;
    currentHint_.reset();
    CheckShowHint(eventType);
    currentHintEventType_ = EventType::None;
}

void OnboardingManager::EnableOnboardingCamera(bool enable) {
    if (enable && !onboardingCamera_) {
        if (auto* main = engine::Camera::main()) {
            auto* object = engine::GameObject::Create("OnboardingCamera");
            auto* camera = object->AddComponent<engine::Camera>();
            // Comes before the mask and the texture are set, or the main camera's values would
            // replace them.
            camera->CopyFrom(*main);
            camera->cullingMask = engine::LayerMask::GetMask({onboardingLayer});
            camera->targetTexture = onboardingRenderTexture;
            // A second listener would hear the scene twice.
            if (main->GetComponent<engine::AudioListener>())
                object->AddComponent<engine::AudioListener>()->SetEnabled(false);
            onboardingCamera_ = camera;
        }
    }
    // Nothing counts the users of this camera, so a single disable turns it off for all of them.
    // If none was made, disabling does nothing.
    if (auto* camera = onboardingCamera_.Get()) camera->gameObject()->SetActive(enable);
}

void OnboardingManager::EnableOnboardingRendering(engine::GameObject* object, bool enable) {
    if (!object) return;
    auto* helper = object->GetComponent<ChangeLayerHelper>();
    // The helper stays on the object, so a later revert reaches the same one that changed the
    // layer.
    if (!helper) helper = object->AddComponent<ChangeLayerHelper>();
    if (enable)
        helper->ChangeLayer(engine::LayerMask::NameToLayer(onboardingLayer));
    else
        helper->RevertChangeLayer();
}
