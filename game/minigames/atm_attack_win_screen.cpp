/*
 * Shows the result of an attack in one of three layouts, then plays the collect and returns to the
 * world. The collect button asks the player manager for fresh data; its answer starts the flying
 * rewards, and the end of the last flight leads either straight to the world or, during the
 * tutorial, through an onboarding step that does so when it is done. Three flags, reset on each
 * enable, mark these stages in order and make each of them run once. The session's reward list and
 * the player's balance are read from the player manager, not kept here.
 */
#include "game/minigames/atm_attack_win_screen.h"

#include <algorithm>
#include <optional>

#include "game/core/money_text.h"
#include "game/minigames/atm_attack_minigame_manager.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/effects/floating_objects_effect.h"
#include "game/ui/hud/currencies_hud.h"
#include "game/ui/hud_base.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"

namespace {

using CurrencyType = GlobalEnums::CurrencyType;
using EventType = GlobalEnums::OnboardingEventType;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

// No onboarding manager counts as no tutorial. A true result therefore also means that the
// instance exists, which OnShowCollectAnimsEnd relies on.
bool TutorialRunning() {
    auto* onboarding = OnboardingManager::Instance();
    return onboarding && !onboarding->IsOnboardingDone();
}

// The tutorial step the server names, while the tutorial runs.
std::string TutorialStep() {
    auto* player = PlayerManager::Instance();
    // An empty result covers a finished tutorial, a missing player or status, and a status that
    // names no step, so callers can simply compare it with a step name.
    if (!TutorialRunning() || !player || !player->userAppStatus) return {};
    return player->userAppStatus->onBoardingStep.value_or("");
}

int32_t AttackMultiplierValue() {
    auto* player = PlayerManager::Instance();
    // A multiplier of 1 leaves the caption neutral when there is no player.
    return player ? player->GetAttackMultiplierValue() : 1;
}

}  // namespace

void ATMAttackWinScreen::OnEnable() {
    // The same screen object can be enabled again, and a flag left from the previous showing would
    // block the new collect or the way back.
    collectRequested_ = collecting_ = leaving_ = false;
    if (auto* player = PlayerManager::Instance()) {
        player->OnRetrieveVarnelComplete.Add(this, &ATMAttackWinScreen::OnRetrieveVarnelComplete);
        subscribedPlayer_ = player;
    }
    if (auto* onboarding = OnboardingManager::Instance()) {
        onboarding->OnOnboardingStepDone.Add(this, &ATMAttackWinScreen::OnOnboardingStepDone);
        subscribedOnboarding_ = onboarding;
    }
    // TutorialStep returns a name only when a player instance exists, so the instance is used
    // below without another check.
    if (TutorialStep() == "REVENGE_OPPORTUNITY_STEP")
        PlayerManager::Instance()->TrackEvent("Onboarding Revenge Splash", PropertyTable{{"Type", std::string("Collect")}});
    UpdateUI();
}

void ATMAttackWinScreen::OnDisable() {
    // The reference is stored as a plain component, so it is cast back to reach the event; a null
    // result skips the removal.
    if (auto* player = dynamic_cast<PlayerManager*>(subscribedPlayer_.Get()))
        player->OnRetrieveVarnelComplete.Remove(this, &ATMAttackWinScreen::OnRetrieveVarnelComplete);
    if (auto* onboarding = dynamic_cast<OnboardingManager*>(subscribedOnboarding_.Get()))
        onboarding->OnOnboardingStepDone.Remove(this, &ATMAttackWinScreen::OnOnboardingStepDone);
    subscribedPlayer_.Reset();
    subscribedOnboarding_.Reset();
}

// ---------------------------------------------------------------- layout

void ATMAttackWinScreen::UpdateUI() {
    auto* player = PlayerManager::Instance();
    // Without session data or a manager the three layouts stay as they were.
    if (!player || !player->atmAttackMinigameSessionUpdateData || !ATMAttackMinigameManager::Instance()) return;
    const auto& rewards = player->atmAttackMinigameSessionUpdateData->rewardList;
    // Cash decides the layout. Cash with energy gives the cash layout, which marks the energy
    // through cashEnergyObject; a non-empty list without cash gives the energy layout, whatever
    // kinds it holds; an empty list gives the no-win one.
    const bool cash = ATMAttackMinigameManager::GetRewardData(CurrencyType::ATM_CASH).has_value();
    if (!rewards.empty() && cash) {
        UpdateUICash();
        SetShown(cashLayout, true);
        SetShown(energyOnlyLayout, false);
        SetShown(noWinLayout, false);
    } else if (!rewards.empty()) {
        UpdateUIEnergyOnly();
        SetShown(cashLayout, false);
        SetShown(energyOnlyLayout, true);
        SetShown(noWinLayout, false);
    } else {
        SetShown(cashLayout, false);
        SetShown(energyOnlyLayout, false);
        SetShown(noWinLayout, true);
    }
}

void ATMAttackWinScreen::UpdateUICash() {
    auto* player = PlayerManager::Instance();
    // Relies on UpdateUI having checked the player and the session data. Only the state may be
    // missing here, and then the captions keep their scene state.
    if (const auto& state = player->atmAttackMinigameSessionUpdateData->state) {
        // Perfect means that the full possible sum was taken: 500 of 500 shows the perfect
        // captions, 300 of 500 the great ones.
        const bool perfect = state->maxCashToSteal == state->currentCashToSteal;
        for (auto& text : cashBubbleTextsPerfect) SetShown(text, perfect);
        for (auto& text : cashBubbleTextsGreat) SetShown(text, !perfect);
    }
    SetShown(cashEnergyObject, ATMAttackMinigameManager::GetRewardData(CurrencyType::ATM_ENERGY).has_value());
    if (auto* text = cashAmountText.Get()) {
        auto reward = ATMAttackMinigameManager::GetRewardData(CurrencyType::ATM_CASH);
        text->SetText(MoneyFormat::CentsAsDollars(PlayerManager::GetRewardAmount(reward, CurrencyType::ATM_CASH)));
    }
    UpdateMultiplierBadge(cashMultiplierObject.Get(), cashMultiplierColorImages);
}

void ATMAttackWinScreen::UpdateUIEnergyOnly() {
    UpdateMultiplierBadge(energyOnlyMultiplierObject.Get(), energyOnlyMultiplierColorImages);
}

void ATMAttackWinScreen::UpdateMultiplierBadge(engine::GameObject* badge,
                                               const std::vector<engine::Ref<engine::Image>>& images) {
    // At a multiplier of 1 the badge keeps its scene state.
    auto* player = PlayerManager::Instance();
    if (!player || player->GetAttackMultiplierValue() <= 1) return;
    if (badge) badge->SetActive(true);
    const engine::Color color = player->GetAttackMultiplierColor();
    for (auto& image : images)
        if (auto* i = image.Get()) i->SetColor(color);
}

void ATMAttackWinScreen::OnUpdateMultiplierText(std::string& translation) {
    TextPlaceholders::Fill(translation, "{MP}", std::to_string(AttackMultiplierValue()));
}

// ---------------------------------------------------------------- collect

void ATMAttackWinScreen::OnCollectButton() {
    auto* player = PlayerManager::Instance();
    if (!player || collectRequested_) return;
    // Set before the request, because OnRetrieveVarnelComplete ignores an answer that finds this
    // flag unset, even one that arrives inside the call.
    collectRequested_ = true;
    const std::string step = TutorialStep();
    if (step == "ROLL_2_STEP") player->TrackEvent("Onboarding ATM Attack Collect 1");
    if (step == "REVENGE_OPPORTUNITY_STEP") player->TrackEvent("Onboarding Revenge Collect");
    player->GetVarnel();
}

void ATMAttackWinScreen::OnRetrieveVarnelComplete() {
    // Only the collect's own request moves the screen on, and only once.
    if (!collectRequested_ || collecting_) return;
    ShowCollectAnims();
}

void ATMAttackWinScreen::ShowCollectAnims() {
    // Set before any early exit: it blocks a second run on a later answer, and
    // OnOnboardingStepDone leaves the screen only when it is set.
    collecting_ = true;
    auto* player = PlayerManager::Instance();
    if (!player || !player->atmAttackMinigameSessionUpdateData || !ATMAttackMinigameManager::Instance() ||
        player->atmAttackMinigameSessionUpdateData->rewardList.empty()) {
        OnShowCollectAnimsEnd();
        return;
    }
    const std::optional<RewardResultData> cash = ATMAttackMinigameManager::GetRewardData(CurrencyType::ATM_CASH);
    const std::optional<RewardResultData> energy = ATMAttackMinigameManager::GetRewardData(CurrencyType::ATM_ENERGY);
    // Rewards of other kinds fly nothing: the screen still moves on.
    if (!cash && !energy) {
        OnShowCollectAnimsEnd();
        return;
    }
    const Balance& balance = player->playerData.balance;
    if (CurrenciesHud* bar = hud ? hud->currenciesHud.Get() : nullptr) {
        if (cash) {
            SetShown(topBarObject, true);
            // The balance is taken as already holding the reward, so the bar is first set back to
            // the sum before it. With a balance of 1500 and a reward of 300 it shows 1200 while
            // the objects fly.
            bar->ForceUpdateCurrencyText(CurrencyType::ATM_CASH, balance.atmCash - cash->amount);
            bar->ActivateObjCanvasOverrideSorting(CurrencyType::ATM_CASH, true, 1);
        }
        if (energy) {
            SetShown(energyWidgetObject, true);
            bar->ForceUpdateCurrencyText(CurrencyType::ATM_ENERGY, balance.atmEnergy - energy->amount);
            bar->ActivateObjCanvasOverrideSorting(CurrencyType::ATM_ENERGY, true, 1);
        }
    }
    auto* ui = UIManager::Instance();
    if (!ui) {
        // Nothing can fly: the screen must not wait for an animation's end.
        OnShowCollectAnimsEnd();
        return;
    }
    // The animation may outlive the screen, so the callback holds a reference and looks the screen
    // up again instead of capturing this.
    engine::Ref<ATMAttackWinScreen> self = this;
    auto end = [self] {
        if (auto* screen = self.Get()) screen->OnShowCollectAnimsEnd();
    };
    const engine::Vector3 start = transform()->position();
    float delay = 0;
    if (cash) {
        // Only the last flight may end the collect. With both rewards the cash gets an empty
        // callback and the energy carries the real one; with cash alone the cash carries it.
        FloatingObjectsEffect* effect = ui->ShowCollectAnim_GenericCurrency(
            CurrencyType::ATM_CASH, collectAnimObjectsCount, start, energy ? std::function<void()>{} : end);
        // The energy starts when the cash effect is over: a duration of 1.5 gives a delay of 1.5.
        // A missing effect or a negative duration gives 0, so both start together.
        delay = std::max(0.0f, effect ? effect->GetEffectDuration() : 0.0f);
    }
    if (energy) ui->ShowCollectAnim_GenericCurrency(CurrencyType::ATM_ENERGY, collectAnimObjectsCount, start, end, delay);
}

void ATMAttackWinScreen::OnShowCollectAnimsEnd() {
    if (!TutorialRunning()) {
        GoBackToWorldScene();
        return;
    }
    // The screen does not leave here during the tutorial; it waits for this step to be reported
    // done, which brings control to OnOnboardingStepDone.
    OnboardingManager::Instance()->CheckUpdateStep(EventType::AttackWinScreenOnShowCollectAnimsEnd);
}

void ATMAttackWinScreen::OnOnboardingStepDone(EventType eventType) {
    // The step counts only after this screen's own collect has begun; other steps are ignored.
    if (eventType == EventType::AttackWinScreenOnShowCollectAnimsEnd && collecting_) GoBackToWorldScene();
}

void ATMAttackWinScreen::GoBackToWorldScene() {
    if (leaving_) return;
    auto* manager = ATMAttackMinigameManager::Instance();
    // Without a manager the flag stays unset, so a later call can still leave.
    if (!manager) return;
    leaving_ = true;
    manager->GoBackToWorldScene();
}
