/*
 * Runs the roll's reward presentation as a state machine. SetState enters a step, which either
 * moves straight on when it has nothing to show or waits for a tile, an animation, the tutorial or
 * an ad to report back. The callbacks mostly check the current state first, so a report that
 * arrives after its step has passed is ignored. Rewards from an accepted ad go through
 * PostRollModifiers and then back to AdOpportunity; otherwise the path leads through Outro and the
 * late offer to OnEverythingDone, which returns control to the session.
 */
#include "game/gameplay/gameplay_roll_win_screen.h"

#include <algorithm>
#include <string>

#include "game/core/debug_logs.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/hud/currencies_hud.h"
#include "game/ui/ui_manager.h"

using CurrencyType = GlobalEnums::CurrencyType;

const char* GameplayRollWinScreen::WinStateName(WinState state) {
    switch (state) {
        case WinState::Intro: return "Intro";
        case WinState::Multiply: return "Multiply";
        case WinState::ConvertAlarmsToEnergy: return "ConvertAlarmsToEnergy";
        case WinState::OnboardingAfterShowRewards: return "OnboardingAfterShowRewards";
        case WinState::AdOpportunity: return "AdOpportunity";
        case WinState::PostRollModifiers: return "PostRollModifiers";
        case WinState::Outro: return "Outro";
        case WinState::LateAdOpportunity: return "LateAdOpportunity";
    }
    // Reached only by a value outside the enum; the switch has no default, so a new state needs
    // its own case to show a name in the log.
    return "";
}

// Keeps the screen after the first successful lookup. While the reference is empty each call looks
// it up again, and the result can still be null when there is no UI manager or the screen is of
// another type.
GameplayScreen* GameplayRollWinScreen::gameplayScreen() {
    if (!gameplayScreen_)
        if (auto* ui = UIManager::Instance())
            gameplayScreen_ = dynamic_cast<GameplayScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::Gameplay));
    return gameplayScreen_.Get();
}

void GameplayRollWinScreen::OnEnable() {
    if (auto* screen = gameplayScreen()) {
        screen->OnPostRollAdOpportunityAcceptedAndCompletedAction.Add(
            this, &GameplayRollWinScreen::OnPostRollAdOpportunityAcceptedAndCompleted);
        screen->OnAdOpportunityDoneAction.Add(this, &GameplayRollWinScreen::OnAdOpportunityDone);
        screen->OnLateAdOpportunityDoneAction.Add(this, &GameplayRollWinScreen::OnLateAdOpportunityDone);
        // The subscribed object is remembered so that OnDisable removes the handlers from the same
        // one, whatever the lookup would return by then.
        subscribedScreen_ = screen;
    }
    if (auto* onboarding = OnboardingManager::Instance()) {
        onboarding->OnOnboardingStepDone.Add(this, &GameplayRollWinScreen::OnOnboardingStepDone);
        subscribedOnboarding_ = onboarding;
    }
    // The tiles need their parent before the first step starts, since they report the end of their
    // animations through it.
    for (auto& ref : rollRewardObjects)
        if (auto* tile = ref.Get()) tile->parentScreen = this;
    // Every showing starts again from Intro, whatever state the last one ended in.
    SetState(WinState::Intro);
}

void GameplayRollWinScreen::OnDisable() {
    // The remembered references are used without a new lookup; one that is empty has nothing to
    // unsubscribe from.
    if (auto* screen = subscribedScreen_.Get()) {
        screen->OnPostRollAdOpportunityAcceptedAndCompletedAction.Remove(
            this, &GameplayRollWinScreen::OnPostRollAdOpportunityAcceptedAndCompleted);
        screen->OnAdOpportunityDoneAction.Remove(this, &GameplayRollWinScreen::OnAdOpportunityDone);
        screen->OnLateAdOpportunityDoneAction.Remove(this, &GameplayRollWinScreen::OnLateAdOpportunityDone);
    }
    if (auto* onboarding = subscribedOnboarding_.Get())
        onboarding->OnOnboardingStepDone.Remove(this, &GameplayRollWinScreen::OnOnboardingStepDone);
    subscribedScreen_ = nullptr;
    subscribedOnboarding_ = nullptr;
}

// When two tiles share a currency the first one in the list is used; without a match the result is
// null and callers have to handle it.
RollRewardObject* GameplayRollWinScreen::GetRollRewardObject(CurrencyType currencyType) const {
    for (auto& ref : rollRewardObjects)
        if (auto* tile = ref.Get(); tile && tile->currencyType == currencyType) return tile;
    return nullptr;
}

void GameplayRollWinScreen::UpdateUI() {
    if (auto* widget = rollMultiplierWidget.Get()) widget->UpdateMultiplier();
    auto* player = PlayerManager::Instance();
    auto* session = GameplayManager::Instance();
    // The two holders follow separate sources: the tiles need rewards awarded by the server, the
    // crowns need an amount above 0 from the session. A roll that paid only crowns therefore shows
    // only the crown holder.
    if (auto* holder = rewardsHolder.Get()) holder->SetActive(player && player->HasDiceGameAwardedRewards());
    if (auto* holder = crownRewardsHolder.Get())
        holder->SetActive(session && session->GetDiceGameRewardsAmount(CurrencyType::CROWNS) > 0);
}

int GameplayRollWinScreen::EnergyFromAlarms() {
    auto* session = GameplayManager::Instance();
    auto* player = PlayerManager::Instance();
    if (!session || !player) return 0;
    // The alarms the roll showed, multiplied, that the end reply did not award became energy.
    const int earned = session->GetDiceGameRewardsAmount(CurrencyType::ATM_ALARMS) * player->GetCurrentRollMultiplierValue();
    // Example: 2 alarms at a multiplier of 3 make 6 earned; if 4 were awarded, 2 became energy.
    // The lower bound of 0 covers a reply that awarded more than the board showed.
    return std::max(0, earned - player->GetDiceGameAwardedRewardsAmount(CurrencyType::ATM_ALARMS));
}

void GameplayRollWinScreen::SetState(WinState newState) {
    // Stored before the switch because a step may call SetState again from inside its case, or get
    // its answer during the call. The innermost call then decides the final state, so nothing
    // after the switch should rely on newState.
    state = newState;
    DebugLogs::Log(std::string("[RollE] GameplayRollWinScreen.SetState(): newState = ") + WinStateName(newState));
    switch (newState) {
        case WinState::Intro:
            UpdateUI();  // the asset's intro plays and ends in OnIntroAnimDone
            break;
        case WinState::Multiply: {
            auto* player = PlayerManager::Instance();
            // At a multiplier of 1 or less the amounts would not change, so the step is skipped
            // without its delay.
            if (!player || player->GetCurrentRollMultiplierValue() <= 1)
                SetState(WinState::ConvertAlarmsToEnergy);
            else
                StartCoroutine(MultiplyAfterDelay());
            break;
        }
        case WinState::ConvertAlarmsToEnergy: {
            const int energy = EnergyFromAlarms();
            if (energy <= 0)
                SetState(WinState::OnboardingAfterShowRewards);
            else
                StartCoroutine(ConvertAfterDelay(energy));
            break;
        }
        case WinState::OnboardingAfterShowRewards: {
            auto* onboarding = OnboardingManager::Instance();
            // While the tutorial is running the screen stays in this state until
            // OnOnboardingStepDone reports the matching event.
            if (onboarding && !onboarding->IsOnboardingDone())
                onboarding->CheckUpdateStep(GlobalEnums::OnboardingEventType::GameplayRollWinScreenAfterShowRewards);
            else
                SetState(WinState::AdOpportunity);
            break;
        }
        case WinState::AdOpportunity:
            // The answer may come within this call: without an ads manager the gameplay screen
            // raises its done action at once, and OnAdOpportunityDone moves on to Outro before
            // DoAdOpportunity returns.
            if (auto* screen = gameplayScreen())
                screen->DoAdOpportunity();
            else
                SetState(WinState::Outro);
            break;
        case WinState::PostRollModifiers:
            StartCoroutine(PostRollModifiersAfterDelay());
            break;
        case WinState::Outro:
            StartCoroutine(OutroAfterDelay());
            break;
        case WinState::LateAdOpportunity:
            // The coroutine belongs to the gameplay screen but is started on this one. It waits
            // collectDuration first, the same time the bar was given to count up.
            if (auto* screen = gameplayScreen())
                StartCoroutine(screen->DoLateAdOpportunityAfter(collectDuration));
            else
                OnEverythingDone();
            break;
    }
}

engine::Coroutine GameplayRollWinScreen::MultiplyAfterDelay() {
    co_await engine::WaitForSeconds(stepsDelay);
    // The state can change during the wait, for example when the screen is shown again and
    // restarts at Intro; an old coroutine must not start the tiles then.
    if (state != WinState::Multiply) co_return;
    // Loops over a copy, so a tile that reports back at once cannot disturb the loop through a
    // change to the list.
    std::vector<engine::Ref<RollRewardObject>> tiles = rollRewardObjects;
    for (auto& ref : tiles)
        if (auto* tile = ref.Get()) tile->StartMultiply();
}

engine::Coroutine GameplayRollWinScreen::ConvertAfterDelay(int energy) {
    co_await engine::WaitForSeconds(stepsDelay);
    if (state != WinState::ConvertAlarmsToEnergy) co_return;
    // The same number leaves the alarms and enters the energy: with 2 converted, the alarm tile
    // gets -2 and the energy tile +2. The end of the energy tile is what finishes the step.
    if (auto* alarms = GetRollRewardObject(CurrencyType::ATM_ALARMS)) alarms->StartUpdate(-energy);
    // Checked again because starting the alarm tile may already have led to another state.
    if (state != WinState::ConvertAlarmsToEnergy) co_return;
    if (auto* tile = GetRollRewardObject(CurrencyType::ATM_ENERGY))
        tile->StartUpdate(energy);
    else
        OnConvertAlarmsToEnergyAnimDone();  // no energy tile to wait on
}

engine::Coroutine GameplayRollWinScreen::PostRollModifiersAfterDelay() {
    co_await engine::WaitForSeconds(stepsDelay);
    if (state == WinState::PostRollModifiers) RunPostRollModifiers();
}

engine::Coroutine GameplayRollWinScreen::OutroAfterDelay() {
    co_await engine::WaitForSeconds(stepsDelay);
    if (state == WinState::Outro) OnOutroEffect.Invoke();
}

void GameplayRollWinScreen::RunPostRollModifiers() {
    // A copy is needed because a finished modifier can end the step, and a later accepted ad
    // clears the member map.
    const auto modifiers = postRollModifiers;
    for (const auto& [currency, amount] : modifiers) {
        // Reporting the last modifier as done changes the state while this loop is still running,
        // so each round checks that the step is still current.
        if (state != WinState::PostRollModifiers) return;
        if (amount <= 0) {
            // An amount that gives no animation must still be reported, or the number of finished
            // modifiers would never reach the total.
            PostRollModifierDone(currency);
            continue;
        }
        if (currency == CurrencyType::CROWNS)
            if (auto* holder = crownRewardsHolder.Get(); holder && !holder->activeSelf()) holder->SetActive(true);
        auto* tile = GetRollRewardObject(currency);
        // A roll that paid nothing else left the tiles hidden: the ad's reward shows them, and a
        // hidden tile's effect would never end.
        if (tile && !tile->gameObject()->activeInHierarchy())
            if (auto* holder = rewardsHolder.Get(); holder && !holder->activeSelf()) holder->SetActive(true);
        // Visibility is tested again after the holder was opened. A tile that is missing or still
        // hidden counts as finished, so the step cannot wait on it forever.
        if (tile && tile->gameObject()->activeInHierarchy())
            tile->StartUpdate(amount);
        else
            PostRollModifierDone(currency);
    }
}

void GameplayRollWinScreen::PostRollModifierDone(CurrencyType currency) {
    // A currency outside the map is ignored; counting it would let the sizes match before the real
    // modifiers have ended.
    if (state != WinState::PostRollModifiers || !postRollModifiers.count(currency)) return;
    // Each currency is counted once. With ROLLS and TOKENS pending, two reports for ROLLS leave
    // the count at 1 of 2, and the first one for TOKENS completes it.
    if (std::find(postRollModifiersDone.begin(), postRollModifiersDone.end(), currency) == postRollModifiersDone.end())
        postRollModifiersDone.push_back(currency);
    if (postRollModifiersDone.size() == postRollModifiers.size()) OnPostRollModifiersAnimDone();
}

void GameplayRollWinScreen::OnIntroAnimDone() {
    if (state == WinState::Intro) SetState(WinState::Multiply);
}

void GameplayRollWinScreen::OnOutroAnimDone() {
    if (state != WinState::Outro) return;
    if (auto* screen = gameplayScreen()) {
        if (screen->hud)
            if (auto* bar = screen->hud->currenciesHud.Get()) bar->UpdateCurrencyWithCollected(collectDuration);
        screen->OnRollCollectAnimCompleteUI();
    }
    SetState(WinState::LateAdOpportunity);
}

// One tile stands for the whole step: tokens end Multiply and energy ends the alarm conversion,
// while the ends of other tiles are ignored. In PostRollModifiers each tile counts for itself.
void GameplayRollWinScreen::OnRewardAnimDone(RollRewardObject* rewardObject) {
    if (!rewardObject) return;
    switch (state) {
        case WinState::Multiply:
            if (rewardObject->currencyType == CurrencyType::TOKENS) OnMultiplyAnimDone();
            break;
        case WinState::ConvertAlarmsToEnergy:
            if (rewardObject->currencyType == CurrencyType::ATM_ENERGY) OnConvertAlarmsToEnergyAnimDone();
            break;
        case WinState::PostRollModifiers:
            PostRollModifierDone(rewardObject->currencyType);
            break;
        default:
            break;
    }
}

void GameplayRollWinScreen::OnAdOpportunityDone() {
    if (state == WinState::AdOpportunity) SetState(WinState::Outro);
}

void GameplayRollWinScreen::OnLateAdOpportunityDone() {
    if (state == WinState::LateAdOpportunity) OnEverythingDone();
}

void GameplayRollWinScreen::OnPostRollAdOpportunityAcceptedAndCompleted(const std::map<CurrencyType, int>& rewards) {
    // The tiles have already been collected by the late offer, so its rewards get no animation
    // here and the presentation simply ends.
    if (state == WinState::LateAdOpportunity) {
        OnEverythingDone();
        return;
    }
    if (state != WinState::AdOpportunity) return;
    // Amounts and finished marks from an earlier ad in the same showing would otherwise be mixed
    // into this one.
    postRollModifiers.clear();
    postRollModifiersDone.clear();
    // Keeps a reward only if it has a positive amount and a tile to show it on, since nothing else
    // could report its end.
    for (const auto& [currency, amount] : rewards)
        if (amount > 0 && GetRollRewardObject(currency)) postRollModifiers[currency] = amount;
    // With nothing to show the modifier step must be skipped: its loop would not run, and no
    // report would ever leave the state.
    SetState(postRollModifiers.empty() ? WinState::Outro : WinState::PostRollModifiers);
}

void GameplayRollWinScreen::OnOnboardingStepDone(GlobalEnums::OnboardingEventType eventType) {
    if (state == WinState::OnboardingAfterShowRewards &&
        eventType == GlobalEnums::OnboardingEventType::GameplayRollWinScreenAfterShowRewards)
        SetState(WinState::AdOpportunity);
}

// Moves the session on first and then hides this screen. The two are independent, so a missing
// manager skips only its own part.
void GameplayRollWinScreen::OnEverythingDone() {
    if (auto* session = GameplayManager::Instance()) session->SetState(GameplayState::OnboardingAfterRollCollectAnim);
    if (auto* ui = UIManager::Instance()) ui->HideScreen(screenId);
}

void GameplayRollWinScreen::ActivateTitleCanvasOverrideSorting(bool activate, int sortOrder) {
    auto* c = titleCanvasOverrideSorting.Get();
    if (!c) return;
    c->overrideSorting = activate;
    // Switching the override off also puts the order back to 0, so no raised value stays behind.
    c->sortingOrder = activate ? sortOrder : 0;
}

void GameplayRollWinScreen::ActivateCurrencyCanvasOverrideSorting(CurrencyType currencyType, bool activate,
                                                                   int sortOrder) {
    if (auto* tile = GetRollRewardObject(currencyType)) tile->ActivateObjCanvasOverrideSorting(activate, sortOrder);
}
