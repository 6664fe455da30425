/*
 * Runs the revenge tutorial on top of the second attack step, together with its three overlays.
 * After a throw the step takes the hook, asks the player manager for the balance, then for the
 * attacks list, and then shows the offer, so the roll loop stays paused across both requests.
 * Tapping the offer starts the attack if a session exists, and releases the loop either way. The
 * other two overlays lift parts of the scene or the HUD above the dim, and each remembers whether
 * it has done so, so that a tap and a later disable undo it once.
 */
#include "game/onboarding/revenge_opportunity_onboarding_step.h"

#include "engine/core/game_object.h"
#include "game/core/debug_logs.h"
#include "game/core/texture_cache_manager.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/minigames/atm_attack_minigame_manager.h"
#include "game/minigames/atm_attack_object.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/hud/currencies_hud.h"
#include "game/ui/scene_loader_with_transition.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_screen.h"

using EventType = GlobalEnums::OnboardingEventType;
using CurrencyType = GlobalEnums::CurrencyType;

// ---------------------------------------------------------------- the step

RevengeOpportunityOnboardingStep::~RevengeOpportunityOnboardingStep() { DropBalanceWait(); }

void RevengeOpportunityOnboardingStep::OnStart() {
    DebugLogs::Log("[Onboarding] RevengeOpportunityOnboardingStep.OnStart()");
}

// Drops the listeners of both requests, whichever is pending. Every stage of the chain calls this
// first, so one answer moves the chain on once and a repeated hook does not leave two sets of
// handlers behind.
void RevengeOpportunityOnboardingStep::DropBalanceWait() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    Unsubscribe(balanceToken_, player->OnGetBalanceComplete);
    Unsubscribe(balanceErrorToken_, player->OnGetBalanceCompleteError);
    Unsubscribe(attacksToken_, player->OnGetAttacksListComplete);
}

// The answers arrive later than the hook, so the event type is checked again: if the manager has
// since moved to another event, its caller is not released by mistake.
void RevengeOpportunityOnboardingStep::ReleaseRollLoop() {
    auto* onboarding = OnboardingManager::Instance();
    if (onboarding && onboarding->currentStepEventType() == EventType::GameplayManagerSetState) onboarding->OnStepDone();
}

// The base step sees every event first and its answer stands, except in the after-roll state,
// where this step takes the event whatever the base said. For example, GameplayManagerSetState in
// RollReady returns the base's answer, while in OnboardingAfterGetRollEnd it starts the requests
// and returns true.
bool RevengeOpportunityOnboardingStep::CheckUpdateStep(EventType eventType) {
    const bool taken = AttackMinigame2OnboardingStep::CheckUpdateStep(eventType);
    auto* gameplay = GameplayManager::Instance();
    auto* player = PlayerManager::Instance();
    if (eventType != EventType::GameplayManagerSetState || !gameplay ||
        gameplay->state() != GameplayState::OnboardingAfterGetRollEnd || !player)
        return taken;
    DropBalanceWait();
    // The player's events hold a weak pointer, so a subscription neither keeps the step alive nor
    // calls into one that is gone. It points to the base class, hence the cast before the handler
    // is called.
    std::weak_ptr<OnboardingStep> weak = weak_from_this();
    auto on = [weak](void (RevengeOpportunityOnboardingStep::*handler)()) {
        return [weak, handler] {
            if (auto self = std::dynamic_pointer_cast<RevengeOpportunityOnboardingStep>(weak.lock()))
                ((*self).*handler)();
        };
    };
    // Both listeners are added before the request goes out, so even an answer given during the
    // call is heard.
    balanceToken_ = player->OnGetBalanceComplete.Add(on(&RevengeOpportunityOnboardingStep::OnGetBalanceComplete));
    balanceErrorToken_ = player->OnGetBalanceCompleteError.Add(on(&RevengeOpportunityOnboardingStep::OnGetBalanceError));
    player->GetBalance();
    return true;
}

// Second stage: the attacks are asked for once the balance has arrived. The balance listeners go
// first, and the new listener is in place before the request.
void RevengeOpportunityOnboardingStep::OnGetBalanceComplete() {
    DropBalanceWait();
    auto* player = PlayerManager::Instance();
    if (!player) return;
    std::weak_ptr<OnboardingStep> weak = weak_from_this();
    attacksToken_ = player->OnGetAttacksListComplete.Add([weak] {
        if (auto self = std::dynamic_pointer_cast<RevengeOpportunityOnboardingStep>(weak.lock()))
            self->OnGetAttacksListComplete();
    });
    player->GetAttacksList();
}

void RevengeOpportunityOnboardingStep::OnGetBalanceError() {
    // No offer without the balance: the roll loop goes on, and the next throw offers it again.
    DropBalanceWait();
    ReleaseRollLoop();
}

// Last stage: the roll loop is still paused here, so this must end either with an offer on screen
// or with the loop released.
void RevengeOpportunityOnboardingStep::OnGetAttacksListComplete() {
    DropBalanceWait();
    if (auto* shown = screen0.Get()) {
        // An offer left before (a revenge that started nothing) is made again rather than waited on.
        shown->gameObject()->SetActive(true);
        return;
    }
    screen0 = MakeOnboardingOverlay(screen0Template, shared_from_this());
    // Without an overlay there is nothing to tap, so the loop is released now instead of waiting
    // for good.
    if (!screen0) ReleaseRollLoop();
}

// The base handles its own overlays first; what follows is for the offer alone.
void RevengeOpportunityOnboardingStep::OnScreenTap(OnboardingScreen& tapped) {
    DebugLogs::Log("[Onboarding] RevengeOpportunityOnboardingStep.OnScreenTap()");
    AttackMinigame2OnboardingStep::OnScreenTap(tapped);
    if (&tapped != screen0.Get()) return;
    tapped.gameObject()->SetActive(false);
    if (auto* onboarding = OnboardingManager::Instance()) {
        // The attack is set up before the paused caller is released, so the next screen is already
        // queued when the roll loop goes on. Without a session this does nothing, and the tap just
        // closes the offer.
        OnRevengeStartComplete();
        onboarding->OnStepDone();
    }
}

void RevengeOpportunityOnboardingStep::OnRevengeStartComplete() {
    auto* player = PlayerManager::Instance();
    if (player && player->atmAttackMinigameSessionUpdateData) TriggerAttackMinigame();
}

void RevengeOpportunityOnboardingStep::TriggerAttackMinigame() {
    if (auto* player = PlayerManager::Instance()) player->EnterATMAttackMinigame();
    // The screen id is queued before the loader starts, so it is in the list when the transition
    // begins.
    if (auto* ui = UIManager::Instance()) ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::ATMAttackMinigame);
    auto* gameplay = GameplayManager::Instance();
    if (auto* loader = gameplay ? gameplay->attackSceneLoader.Get() : nullptr) loader->StartTransition();
}

void RevengeOpportunityOnboardingStep::OnStepEnd() {
    if (auto* onboarding = OnboardingManager::Instance()) onboarding->OnStepEnd(this);
}

// ---------------------------------------------------------------- the revenge offer

void RevengeOpportunityOnboadingStepScreen1::OnEnable() {
    OnboardingScreen::OnEnable();
    if (auto* player = PlayerManager::Instance()) {
        player->OnRevengeStartComplete.Add(this, &RevengeOpportunityOnboadingStepScreen1::OnRevengeStartComplete);
        // The player is remembered so that OnDisable unsubscribes from the same object, even if
        // the singleton has changed or gone by then.
        subscribedPlayer_ = player;
        // An empty or absent report leaves attackUserData as it was.
        if (player->atmAttackReportData && !player->atmAttackReportData->attacks.empty())
            attackUserData = player->atmAttackReportData->attacks.front();
    }
    UpdateView();
}

void RevengeOpportunityOnboadingStepScreen1::OnDisable() {
    if (auto* player = dynamic_cast<PlayerManager*>(subscribedPlayer_.Get()))
        player->OnRevengeStartComplete.Remove(this, &RevengeOpportunityOnboadingStepScreen1::OnRevengeStartComplete);
    subscribedPlayer_.Reset();
}

// Without a profile the view keeps its present content. A missing first name shows as empty text,
// and a missing or empty picture address leaves the icon alone.
void RevengeOpportunityOnboadingStepScreen1::UpdateView() {
    if (!attackUserData || !attackUserData->profile) return;
    const auto& profile = *attackUserData->profile;
    auto* cache = TextureCacheManager::Instance();
    if (auto* icon = playerIcon.Get(); icon && cache && profile.profileImageUrl && !profile.profileImageUrl->empty())
        cache->SetTextureForSprite(icon, *profile.profileImageUrl);
    if (auto* name = playerNameText.Get()) name->SetText(profile.firstName.value_or(""));
}

void RevengeOpportunityOnboadingStepScreen1::OnRevengeButton() {
    auto* player = PlayerManager::Instance();
    if (player) player->TrackEvent("Onboarding Revenge Splash", PropertyTable{{"Type", std::string("Revenge")}});
    // With a known attacker the tap comes later, when the player manager raises
    // OnRevengeStartComplete. Without one there is nothing to wait for, so the button acts as a
    // plain tap; both ways still need allowTap.
    if (player && attackUserData && attackUserData->uid) {
        player->StartRevenge(*attackUserData->uid);
    } else {
        OnTap();
    }
}

// ---------------------------------------------------------------- the alarm lamps

void RevengeOpportunityOnboadingStepScreen2::OnEnable() {
    OnboardingScreen::OnEnable();
    LiftAlarms(true);
}

void RevengeOpportunityOnboadingStepScreen2::OnTap() {
    OnboardingScreen::OnTap();
    if (allowTap) LiftAlarms(false);
}

void RevengeOpportunityOnboadingStepScreen2::OnDisable() { LiftAlarms(false); }

// Calls that change nothing return early, which keeps lifting and lowering in pairs: after a tap
// has lowered the lamps, OnDisable finds lift and lifted_ both false and stops. The camera is
// switched before the ATM is looked up, so it follows lifted_ even when there is no ATM.
void RevengeOpportunityOnboadingStepScreen2::LiftAlarms(bool lift) {
    auto* onboarding = OnboardingManager::Instance();
    if (!onboarding || lift == lifted_) return;
    lifted_ = lift;
    onboarding->EnableOnboardingCamera(lift);
    auto* attack = ATMAttackMinigameManager::Instance();
    auto* atm = attack ? attack->atmAttackObject() : nullptr;
    if (!atm) return;
    for (auto& lamp : atm->alarmObjects)
        if (auto* object = lamp.Get()) onboarding->EnableOnboardingRendering(object->gameObject(), lift);
}

// ---------------------------------------------------------------- the energy counter

void RevengeOpportunityOnboadingStepScreen3::Awake() {
    // The HUD is that of the screen current when the overlay wakes; if there is none, LiftCounters
    // does nothing.
    auto* ui = UIManager::Instance();
    auto* screen = ui ? ui->GetCurrentScreen() : nullptr;
    if (auto* hud = screen ? screen->hud.Get() : nullptr) currenciesHud = hud->currenciesHud;
}

void RevengeOpportunityOnboadingStepScreen3::OnEnable() {
    OnboardingScreen::OnEnable();
    LiftCounters(true);
}

void RevengeOpportunityOnboadingStepScreen3::OnTap() {
    OnboardingScreen::OnTap();
    if (allowTap) LiftCounters(false);
}

void RevengeOpportunityOnboadingStepScreen3::OnDisable() { LiftCounters(false); }

// Raises or lowers both counters together, but pulses just the energy one. The early return keeps
// each PlayCollectEffect matched by a single EndCollectEffect when both a tap and OnDisable ask to
// lower them.
void RevengeOpportunityOnboadingStepScreen3::LiftCounters(bool lift) {
    auto* hud = currenciesHud.Get();
    if (!hud || lift == lifted_) return;
    lifted_ = lift;
    hud->ActivateObjCanvasOverrideSorting(CurrencyType::ATM_ENERGY, lift, 1);
    if (lift)
        hud->PlayCollectEffect(CurrencyType::ATM_ENERGY);
    else
        hud->EndCollectEffect(CurrencyType::ATM_ENERGY);
    hud->ActivateObjCanvasOverrideSorting(CurrencyType::ATM_CASH, lift, 1);
}
