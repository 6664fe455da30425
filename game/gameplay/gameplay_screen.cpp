/*
 * Runs the gameplay screen around a roll: it shows and locks the widgets, plays crown and reward
 * flights and steps through the early and late ad offers. While enabled it listens to the session,
 * the player, the UI and the ads manager. When a roll ends, OnDiceRollEndComplete decides whether
 * the win screen takes over, and didShowRollWinScreen then sends the ad results either to that
 * screen or to this one's own continuation. Both routes end with the session in
 * OnboardingAfterRollCollectAnim. The stored ad stage tells which of the two offers a rejection or
 * failure belongs to.
 */
#include "game/gameplay/gameplay_screen.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/board/board_object.h"
#include "game/core/string_constants.h"
#include "game/core/utils.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/onboarding/tournament_onboarding_steps.h"
#include "game/player/player_manager.h"
#include "game/services/iron_source_plugin.h"
#include "game/services/plugins_manager.h"
#include "game/services/remote_config.h"
#include "game/store/ads_manager.h"
#include "game/store/iap_manager.h"
#include "game/ui/hud/crowns_currency_widget.h"
#include "game/ui/hud/currencies_hud.h"
#include "game/ui/ui_manager.h"

using CurrencyType = GlobalEnums::CurrencyType;
using SC = StringConstants;

namespace {

// Accepts null, so callers can pass an optional reference's pointer straight in.
void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void SetInteractable(engine::Button* button, bool interactable) {
    if (button) button->interactable = interactable;
}

// Any missing link, be it the manager, its canvas object or the component, gives null, which
// callers have to expect.
engine::Canvas* UICanvas() {
    auto* ui = UIManager::Instance();
    auto* canvasObject = ui ? ui->uiCanvas() : nullptr;
    return canvasObject ? canvasObject->GetComponent<engine::Canvas>() : nullptr;
}

}  // namespace

// Null when the plugins manager or the plugin is missing; the low-on-rolls code then treats the
// offer as unavailable.
IronSourcePlugin* GameplayScreen::AdPlugin() {
    auto* plugins = PluginsManager::Instance();
    return plugins ? plugins->GetPluginAs<IronSourcePlugin>(PluginsManager::PluginType::IronSource) : nullptr;
}

// The HUD is held as a more general type, so the result is null both when there is none and when
// it is of another kind.
GameplayHud* GameplayScreen::gameplayHud() const { return dynamic_cast<GameplayHud*>(hud.Get()); }

// ------------------------------------------------------------------ lifecycle

void GameplayScreen::Start() {
    // The roll button starts off; ShowWidgets turns it on once the widgets are both shown and
    // enabled.
    if (auto* button = rollButton.Get()) button->ShowButton(false, true);
}

// Each handler added here needs its matching removal in OnDisable. A missing one would keep events
// coming to a disabled screen and add the handler again at the next enable.
void GameplayScreen::OnEnable() {
    if (auto* session = GameplayManager::Instance()) {
        session->OnShowInteractiveDisabledUI.Add(this, &GameplayScreen::ShowInteractiveDisabledUI);
        session->OnShowInteractiveEnabledUI.Add(this, &GameplayScreen::ShowInteractiveEnabledUI);
        session->OnHideInteractiveUI.Add(this, &GameplayScreen::HideInteractiveUI);
        session->OnSetWorldData.Add(this, &GameplayScreen::OnSetWorldData);
        session->OnRollCollectAnimStart.Add(this, &GameplayScreen::OnDiceRollEndComplete);
        session->OnCollectCashoutMinigameReward.Add(this, &GameplayScreen::ShowCashoutCollectAnims);
        session->OnStartAttackTransition.Add(this, &GameplayScreen::OnStartAttackTransition);
        session->OnSuperCrownHit.Add(this, &GameplayScreen::OnSuperCrownHit);
        session->OnSuperCrownDestroyed.Add(this, &GameplayScreen::OnSuperCrownDestroyed);
        // Kept so that OnDisable unsubscribes from this same object; the player, the UI and the
        // ads manager below are handled likewise.
        subscribedSession_ = session;
    }
    if (auto* player = PlayerManager::Instance()) {
        player->OnClaimAdWatchRollsComplete.Add(this, &GameplayScreen::OnClaimAdWatchRollsComplete);
        player->OnDiceRollStartComplete.Add(this, &GameplayScreen::OnDiceRollStartComplete);
        subscribedPlayer_ = player;
    }
    if (auto* ui = UIManager::Instance()) {
        ui->OnShowOutOfRollsFloatingButtonAction.Add(this, &GameplayScreen::OnShowOutOfRollsFloatingButton);
        ui->OnClosePopup.Add(this, &GameplayScreen::OnClosePopup);
        subscribedUI_ = ui;
    }
    if (auto* ads = AdsManager::Instance()) {
        ads->OnPostRollAdOpportunityAcceptedAndCompleted.Add(this,
                                                             &GameplayScreen::OnPostRollAdOpportunityAcceptedAndCompleted);
        // A rejected and a failed offer share one handler because neither pays anything and both
        // just continue the flow.
        ads->OnPostRollAdOpportunityRejected.Add(this, &GameplayScreen::OnPostRollAdOpportunityRejectedOrFailed);
        ads->OnPostRollAdOpportunityFailed.Add(this, &GameplayScreen::OnPostRollAdOpportunityRejectedOrFailed);
        subscribedAds_ = ads;
    }
    RV_low_on_rolls = RemoteConfig::GetString(SC::RemoteConfigPromptUserWhenLowOnRolls);
    // Read again at each enable and dropped in OnDisable. When there is no record, SetupMrZindle
    // hides its button.
    remoteConfigPromptUserLowOnRolls = RemoteConfig::GetRecord<FirebaseRemoteConfigJSon>(SC::RemoteConfigPromptUserWhenLowOnRolls);
    CheckShowOutOfRollsFloatingButton();
    // Forgets a claim left open by an earlier showing, so its late answer does not start a flight
    // on this one.
    calledClaimAdWatchRolls = false;
    SetActive(attackItemHolder.Get(), false);
    // Shown after the session chose its world: catch up with it.
    if (auto* session = subscribedSession_.Get(); session && session->worldData()) OnSetWorldData();
}

void GameplayScreen::OnDisable() {
    // Uses the remembered sources instead of asking the managers again, since an instance may be
    // gone or replaced by now.
    if (auto* session = subscribedSession_.Get()) {
        session->OnShowInteractiveDisabledUI.Remove(this, &GameplayScreen::ShowInteractiveDisabledUI);
        session->OnShowInteractiveEnabledUI.Remove(this, &GameplayScreen::ShowInteractiveEnabledUI);
        session->OnHideInteractiveUI.Remove(this, &GameplayScreen::HideInteractiveUI);
        session->OnSetWorldData.Remove(this, &GameplayScreen::OnSetWorldData);
        session->OnRollCollectAnimStart.Remove(this, &GameplayScreen::OnDiceRollEndComplete);
        session->OnCollectCashoutMinigameReward.Remove(this, &GameplayScreen::ShowCashoutCollectAnims);
        session->OnStartAttackTransition.Remove(this, &GameplayScreen::OnStartAttackTransition);
        session->OnSuperCrownHit.Remove(this, &GameplayScreen::OnSuperCrownHit);
        session->OnSuperCrownDestroyed.Remove(this, &GameplayScreen::OnSuperCrownDestroyed);
    }
    if (auto* player = subscribedPlayer_.Get()) {
        player->OnClaimAdWatchRollsComplete.Remove(this, &GameplayScreen::OnClaimAdWatchRollsComplete);
        player->OnDiceRollStartComplete.Remove(this, &GameplayScreen::OnDiceRollStartComplete);
    }
    if (auto* ui = subscribedUI_.Get()) {
        ui->OnShowOutOfRollsFloatingButtonAction.Remove(this, &GameplayScreen::OnShowOutOfRollsFloatingButton);
        ui->OnClosePopup.Remove(this, &GameplayScreen::OnClosePopup);
    }
    if (auto* ads = subscribedAds_.Get()) {
        ads->OnPostRollAdOpportunityAcceptedAndCompleted.Remove(
            this, &GameplayScreen::OnPostRollAdOpportunityAcceptedAndCompleted);
        ads->OnPostRollAdOpportunityRejected.Remove(this, &GameplayScreen::OnPostRollAdOpportunityRejectedOrFailed);
        ads->OnPostRollAdOpportunityFailed.Remove(this, &GameplayScreen::OnPostRollAdOpportunityRejectedOrFailed);
    }
    subscribedSession_ = nullptr;
    subscribedPlayer_ = nullptr;
    subscribedUI_ = nullptr;
    subscribedAds_ = nullptr;
    remoteConfigPromptUserLowOnRolls.reset();
}

// ------------------------------------------------------------------ interactive modes

void GameplayScreen::HideInteractiveUI() {
    // Only the visibility flag changes. enableWidgets keeps its value, and the early return in
    // ShowInteractiveEnabledUI still lets the next call through because it needs both flags.
    showWidgets = false;
    ShowWidgets();
}

void GameplayScreen::ShowInteractiveDisabledUI() {
    showWidgets = true;
    // Both flags are set before either call, since ShowWidgets reads enableWidgets too: in this
    // mode the roll button must not be turned on.
    enableWidgets = false;
    ShowWidgets();
    EnableWidgets();
}

void GameplayScreen::ShowInteractiveEnabledUI() {
    // With both flags already on nothing is refreshed, so a tutorial step that changed in the
    // meantime does not by itself update the counters through this call.
    if (showWidgets && enableWidgets) return;
    showWidgets = enableWidgets = true;
    ShowWidgets();
    EnableWidgets();
}

// Without an onboarding manager the tutorial counts as done and the buttons may open.
bool GameplayScreen::FeatureButtonsOpen() const {
    auto* onboarding = OnboardingManager::Instance();
    return showWidgets && (!onboarding || onboarding->IsOnboardingDone());
}

// Works out every widget's visibility from the two flags, the tutorial step, the player's data and
// the remote config. Whether the buttons react to taps is left to EnableWidgets, which the show
// modes call afterwards.
void GameplayScreen::ShowWidgets() {
    constexpr int kCrownStep = static_cast<int>(GlobalEnums::OnboardingStepId::CROWN_STEP);
    // The step is compared as a number below, so the step ids have to rise in the order the
    // tutorial plays them.
    const int step = static_cast<int>(OnboardingManager::CurrentStepId());
    if (showWidgets && enableWidgets)
        if (auto* button = rollButton.Get()) button->ShowButton(true, true);
    auto* hudObject = gameplayHud();
    if (hudObject) {
        hudObject->gameObject()->SetActive(showWidgets);
        if (auto* bar = hudObject->currenciesHud.Get()) {
            for (auto& ref : bar->currencyWidgets) {
                auto* counter = ref.Get();
                if (!counter) continue;
                bool active = showWidgets;
                switch (counter->currencyType) {
                    // The rolls counter is passed over: its own active flag is never touched here,
                    // and it appears or disappears only with the HUD as a whole.
                    case CurrencyType::ROLLS: continue;
                    case CurrencyType::TOKENS:
                    // The counters open one step after another: at step 2 tokens and cash show,
                    // step 3 adds energy and step 4 adds alarms.
                    case CurrencyType::ATM_CASH: active = showWidgets && step > 1; break;
                    case CurrencyType::ATM_ENERGY: active = showWidgets && step > 2; break;
                    case CurrencyType::ATM_ALARMS: active = showWidgets && step > 3; break;
                    // At the crown step the counter waits until the step has shown a roll's crowns.
                    case CurrencyType::CROWNS:
                        active = showWidgets && (step > kCrownStep ||
                                                 (step == kCrownStep &&
                                                  TournamentRollDoubleOnboardingStep::CrownsCounterAllowed()));
                        break;
                    // A currency without a rule of its own simply follows showWidgets.
                    default: break;
                }
                counter->gameObject()->SetActive(active);
            }
        }
    }
    // Unlike the counters, which open step by step, the feature buttons wait until the whole
    // tutorial is done.
    const bool open = FeatureButtonsOpen();
    if (hudObject)
        if (auto* exit = hudObject->exitButton.Get()) exit->gameObject()->SetActive(open);
    if (auto* home = homeButton.Get()) home->gameObject()->SetActive(open);
    if (auto* jackpot = jackpotButton.Get()) jackpot->gameObject()->SetActive(open);
    SetActive(iapStoreButtonHolder.Get(), open);
    auto* player = PlayerManager::Instance();
    // The parent is switched, not the button itself, so whatever else sits in the holder goes with
    // it. It needs card data and a status other than LOCKED.
    if (auto* card = membershipCardButton.Get())
        if (auto* parent = card->transform()->parent())
            parent->gameObject()->SetActive(open && player && player->membershipCardData &&
                                            player->membershipCardData->cardHolderStatus !=
                                                GlobalEnums::MembershipCardHolderStatus::LOCKED);
    // SetupMrZindle has its own conditions and may still hide the button. When the features are
    // closed it is not called, so the button has to be hidden here.
    if (open)
        SetupMrZindle();
    else if (auto* ad = mrZindleButton.Get())
        ad->gameObject()->SetActive(false);
    if (auto* starter = starterPackFloatingButton.Get())
        if (auto* parent = starter->transform()->parent()) {
            // Without a store manager, or once the timed product is no longer available, the
            // starter pack stays hidden.
            auto* store = IAPManager::Instance();
            parent->gameObject()->SetActive(
                open && store && store->IsTimedProductAvailable(GlobalEnums::IapGameViewType::STARTER_PACK));
        }
    // Besides the common condition this button depends on a remote switch, read each time the
    // widgets are laid out.
    if (auto* tourney = tourneyButton.Get())
        if (auto* parent = tourney->transform()->parent())
            parent->gameObject()->SetActive(open && RemoteConfig::GetBool(SC::RemoteConfigDisplayVarnelsCash));
}

// Changes only whether buttons can be tapped, and covers hidden ones too, so they already have the
// right setting when ShowWidgets reveals them.
void GameplayScreen::EnableWidgets() {
    if (auto* hudObject = gameplayHud()) {
        // The button of the rolls counter is left as it is, in line with ShowWidgets, which does
        // not touch that counter either.
        if (auto* bar = hudObject->currenciesHud.Get())
            for (auto& ref : bar->currencyWidgets)
                if (auto* counter = ref.Get(); counter && counter->currencyType != CurrencyType::ROLLS)
                    SetInteractable(counter->button.Get(), enableWidgets);
        SetInteractable(hudObject->exitButton.Get(), enableWidgets);
    }
    SetInteractable(homeButton.Get(), enableWidgets);
    if (auto* jackpot = jackpotButton.Get()) SetInteractable(jackpot->button.Get(), enableWidgets);
    if (auto* card = membershipCardButton.Get()) SetInteractable(card->GetComponent<engine::Button>(), enableWidgets);
    if (auto* ad = mrZindleButton.Get()) SetInteractable(ad->button.Get(), enableWidgets);
    SetInteractable(starterPackFloatingButton.Get(), enableWidgets);
    if (auto* tourney = tourneyButton.Get()) SetInteractable(tourney->button.Get(), enableWidgets);
}

// ------------------------------------------------------------------ world data

void GameplayScreen::OnSetWorldData() {
    auto* session = GameplayManager::Instance();
    // Called both by the session's event and when the screen is enabled, so it checks for the
    // world itself.
    if (!session || !session->worldData()) return;
    // Done before the roll button's checks, so the jackpot gets its world even when there is no
    // roll button or canvas.
    if (auto* jackpot = jackpotButton.Get()) jackpot->SetData(session->worldData()->worldId);
    auto* button = rollButton.Get();
    engine::Canvas* canvas = UICanvas();
    if (!button || !canvas) return;
    // Puts the roll button over the world's start position, converted from world to canvas space;
    // a new world moves the button with it.
    button->transform()->SetPosition(
        Utils::WorldToUISpace(canvas, session->worldData()->worldPhysicsSettings.startPosition));
}

// ------------------------------------------------------------------ after the roll

bool GameplayScreen::CanShowRollWinScreen() const {
    auto* player = PlayerManager::Instance();
    auto* session = GameplayManager::Instance();
    return (player && player->HasDiceGameAwardedRewards()) ||
           (session && session->GetDiceGameRewardsAmount(CurrencyType::CROWNS) > 0);
}

void GameplayScreen::OnDiceRollEndComplete() {
    if (!GameplayManager::Instance()) return;
    // The delays add up. With a new double and a crown hit, the crown flight starts after 1.0 +
    // 0.5 = 1.5 seconds, and the win screen opens at 1.5 plus the length of the effect.
    float delay = 0;
    if (auto* jackpot = jackpotButton.Get(); jackpot && jackpot->HasNewDouble()) delay = 1.0f;
    auto* player = PlayerManager::Instance();
    if (player && player->diceGameEndData && player->diceGameEndData->crownsWonHit >= 1) {
        delay += 0.5f;
        // The flight gets the delay as it stands before the effect's length is added, so only the
        // win screen waits for the crowns to land.
        StartCoroutine(ShowCrownsCollectAnimCO(delay));
        if (auto* effect = crownFloatingObjectsEffect.Get()) delay += effect->GetEffectDuration();
    } else if (auto* effect = crownFloatingObjectsEffect.Get()) {
        // Without crowns from a hit, an effect kept from an earlier throw or prepared during this
        // one is hidden instead of started.
        effect->gameObject()->SetActive(false);
    }
    if (CanShowRollWinScreen()) {
        didShowRollWinScreen = true;
        StartCoroutine(ShowRollWinScreen(delay));
    } else {
        // The flag must be right before the offer is asked for, because DoAdOpportunity may end
        // within the call and OnAdOpportunityDone reads it to choose the route.
        didShowRollWinScreen = false;
        DoAdOpportunity();
    }
}

engine::Coroutine GameplayScreen::ShowCrownsCollectAnimCO(float delay) {
    co_await engine::WaitForSeconds(delay);
    // The HUD, its bar and the counter are looked up after the wait, so nothing found before the
    // delay is used.
    if (auto* hudObject = gameplayHud())
        if (auto* bar = hudObject->currenciesHud.Get())
            if (auto* crowns = bar->GetCurrencyWidget(CurrencyType::CROWNS)) crowns->StartCollectEffect();
    if (auto* effect = crownFloatingObjectsEffect.Get()) effect->StartMove();
}

engine::Coroutine GameplayScreen::ShowRollWinScreen(float delay) {
    co_await engine::WaitForSeconds(delay);
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::GameplayRollWin, true, true);
}

void GameplayScreen::DoAdOpportunity() {
    // Set before the ads manager is asked, since the answer to an offer depends on this stage in
    // ContinueAfterOffer.
    adOpportunityState = AdOpportunityState::EarlyAdOpportunity;
    auto* ads = AdsManager::Instance();
    if (!ads) {
        OnAdOpportunityDone();
        return;
    }
    // False means no offer was shown and the flow goes on at once. After true the next move comes
    // from the ads manager's accepted, rejected or failed events.
    if (!ads->TryShowPostRollAdOpportunity()) OnAdOpportunityDone();
    // Runs on both outcomes, and when no offer was shown the flow has already moved on by this
    // point.
    ads->ResetEarlyAdOpportunities();
}

void GameplayScreen::DoLateAdOpportunity() {
    // Follows the early offer's pattern, with its own question to the ads manager and its own end;
    // afterwards it resets all opportunities, not just the early ones.
    adOpportunityState = AdOpportunityState::LateAdOpportunity;
    auto* ads = AdsManager::Instance();
    if (!ads) {
        OnLateAdOpportunityDone();
        return;
    }
    if (!ads->TryShowPostRollResultsAdOpportunity()) OnLateAdOpportunityDone();
    ads->ResetAllAdOpportunities();
}

// The wait lets the bar finish counting first. It is used both by this screen and by the win
// screen, each passing its own collectDuration.
engine::Coroutine GameplayScreen::DoLateAdOpportunityAfter(float delay) {
    co_await engine::WaitForSeconds(delay);
    DoLateAdOpportunity();
}

void GameplayScreen::OnAdOpportunityDone() {
    // With the win screen open its state machine decides what comes next, so this screen only
    // passes the result on.
    if (didShowRollWinScreen) {
        OnAdOpportunityDoneAction.Raise();
        return;
    }
    // Without the win screen this does what its outro would do: the bar counts up, and the late
    // offer follows after the same time.
    if (auto* hudObject = gameplayHud())
        if (auto* bar = hudObject->currenciesHud.Get()) bar->UpdateCurrencyWithCollected(collectDuration);
    StartCoroutine(DoLateAdOpportunityAfter(collectDuration));
}

// The last step of the flow: the win screen closes itself on this action, and without it the
// session is moved on directly.
void GameplayScreen::OnLateAdOpportunityDone() {
    if (didShowRollWinScreen)
        OnLateAdOpportunityDoneAction.Raise();
    else
        OnRollCollectAnimComplete();
}

void GameplayScreen::OnPostRollAdOpportunityAcceptedAndCompleted(const Rewards& rewards) {
    // The win screen returns to DoAdOpportunity after it has shown the ad's rewards, so the
    // opportunities are reset before it hears of them.
    if (auto* ads = AdsManager::Instance()) ads->ResetAllAdOpportunities();
    if (didShowRollWinScreen) {
        OnPostRollAdOpportunityAcceptedAndCompletedAction.Raise(rewards);
        return;
    }
    // Without the win screen there are no tiles to show the rewards on, so they are not used here
    // and the flow goes on as after a rejection.
    ContinueAfterOffer();
}

void GameplayScreen::OnPostRollAdOpportunityRejectedOrFailed() { ContinueAfterOffer(); }

void GameplayScreen::ContinueAfterOffer() {
    // The ads events do not say which offer they answer; the stage stored by the last request
    // decides it.
    if (adOpportunityState == AdOpportunityState::LateAdOpportunity)
        OnLateAdOpportunityDone();
    else
        OnAdOpportunityDone();
}

// Releases the session from its collect state. Each route that does not end in the win screen has
// to reach this call, or the session would stay there.
void GameplayScreen::OnRollCollectAnimComplete() {
    if (auto* session = GameplayManager::Instance()) session->SetState(GameplayState::OnboardingAfterRollCollectAnim);
}

void GameplayScreen::OnRollCollectAnimCompleteUI() {
    auto* session = GameplayManager::Instance();
    // Called by the win screen after its outro. The item stays visible until
    // OnStartAttackTransition hides it or the screen is enabled again.
    if (session && session->CheckTriggerAttackMinigame()) SetActive(attackItemHolder.Get(), true);
}

// ------------------------------------------------------------------ crowns of the super crown

void GameplayScreen::PrepareCrownFlight(BoardObject* obj, int amount, int spawnIndex) {
    // The effect is created from its template at the first need and then reused, so later flights
    // go through the same instance.
    if (!crownFloatingObjectsEffect && crownFloatingObjectsEffectTemplate) {
        if (auto* created = engine::Instantiate(crownFloatingObjectsEffectTemplate, gameObject()))
            crownFloatingObjectsEffect = created->GetComponent<CrownFloatingObjectsEffect>();
    }
    auto* effect = crownFloatingObjectsEffect.Get();
    auto* hudObject = gameplayHud();
    auto* bar = hudObject ? hudObject->currenciesHud.Get() : nullptr;
    auto* crowns = bar ? dynamic_cast<CrownsCurrencyWidget*>(bar->GetCurrencyWidget(CurrencyType::CROWNS)) : nullptr;
    auto* target = bar ? dynamic_cast<engine::RectTransform*>(bar->GetTargetTransform(CurrencyType::CROWNS)) : nullptr;
    // A flight needs the effect, the counter, its target and the source object; if one is missing
    // nothing is prepared and the roll goes on without it.
    if (!effect || !crowns || !target || !obj) return;
    const engine::Vector2 size{target->rect().width, target->rect().height};
    // The callback holds a reference and checks it when it runs, because the counter may be gone
    // by the time the crowns arrive.
    engine::Ref<CrownsCurrencyWidget> counter(crowns);
    effect->Init(Utils::WorldToUISpace(UICanvas(), obj->transform()->position()), target, {},
                 [counter] {
                     if (auto* c = counter.Get()) c->PlayCollectEffect();
                 },
                 size, size, amount);
    effect->Spawn(spawnIndex);
}

void GameplayScreen::OnSuperCrownHit(BoardObject* obj) {
    auto* player = PlayerManager::Instance();
    if (player && player->GetWorldSuperCrownHealthSimulated() <= 0) return;  // the destruction flies instead
    // While the flag is set, further hits prepare nothing, so several hits on the super crown give
    // one flight. The amount passed is 0 here, unlike the prize given for a destruction.
    if (!didSuperCrownHit) PrepareCrownFlight(obj, 0, 0);
    didSuperCrownHit = true;
}

void GameplayScreen::OnSuperCrownDestroyed(BoardObject* obj) {
    auto* player = PlayerManager::Instance();
    // The prize comes from the player's super crown data and falls back to 0 when that is missing.
    // The flight is prepared even if a hit has already set one up.
    const int prize = player && player->superCrown ? player->superCrown->destroyCrownPrize : 0;
    PrepareCrownFlight(obj, prize, 1);
}

// ------------------------------------------------------------------ cash-out reward

void GameplayScreen::ShowCashoutCollectAnims() {
    auto* player = PlayerManager::Instance();
    auto* ui = UIManager::Instance();
    // This runs whenever the session collects, also without a return from the cash-out game. If
    // anything needed is missing, the session is released at once so it does not wait for a flight
    // that never starts.
    if (!player || !player->reEnterWorldFromCashoutMinigame || !player->cashoutRewardData || !ui) {
        OnRollCollectAnimComplete();
        return;
    }
    const auto& reward = *player->cashoutRewardData;
    // Limits the number of icons, not the reward: with a limit of 10, a reward of 500 flies 10
    // icons and a reward of 3 flies 3. An amount of 0 or less is caught by the check further down.
    const int count = std::min(cashoutRewardCollectAnimMaxCount, reward.amount);
    GlobalEnums::CollectAnimRewardType kind = GlobalEnums::CollectAnimRewardType::None;
    if (reward.type == "TOKENS") kind = GlobalEnums::CollectAnimRewardType::TokensSimple;
    if (reward.type == "ROLLS") kind = GlobalEnums::CollectAnimRewardType::Rolls;
    // Nothing to fly (another kind, or no icons): the session leaves its collect state at once.
    if (kind == GlobalEnums::CollectAnimRewardType::None || count <= 0) {
        OnRollCollectAnimComplete();
        return;
    }
    // The flight may end after this screen is gone, so the callback checks the reference before it
    // moves the session on.
    engine::Ref<GameplayScreen> self(this);
    ui->ShowCollectAnim(kind, count, transform()->position(),
                        [self] {
                            if (auto* screen = self.Get()) screen->OnRollCollectAnimComplete();
                        },
                        nullptr, 0);
}

// ------------------------------------------------------------------ low on rolls

void GameplayScreen::SetupMrZindle() {
    auto* button = mrZindleButton.Get();
    if (!button) return;
    auto* onboarding = OnboardingManager::Instance();
    auto* player = PlayerManager::Instance();
    auto* plugin = AdPlugin();
    const int frequency = remoteConfigPromptUserLowOnRolls ? remoteConfigPromptUserLowOnRolls->frequency : 0;
    // A missing player gives -1, which falls outside the accepted range of 0 to 5 and hides the
    // button.
    const int rolls = player ? player->GetRollsBalance() : -1;
    // Without a config record the frequency is 0, which a shown count of 0 already reaches, so the
    // button is hidden here. The use of the record further down depends on this check.
    if (!onboarding || !onboarding->IsNormalBehaviour() || !plugin || plugin->LowOnRollsTimesAdShown >= frequency ||
        rolls < 0 || rolls > 5) {
        button->gameObject()->SetActive(false);
        return;
    }
    button->gameObject()->SetActive(remoteConfigPromptUserLowOnRolls->display);
    // A balance of 2 to 5 gives MoreRolls, 1 gives LowOnRolls and 0 gives None.
    mrZindleMessage = rolls >= 2 ? LowOnRollsMessage::MoreRolls
                                 : (rolls == 1 ? LowOnRollsMessage::LowOnRolls : LowOnRollsMessage::None);
    // The value is cast from one enum to the other, so both have to keep the same numbering.
    button->SetMessage(static_cast<AdViewButton::MessageType>(mrZindleMessage));
}

void GameplayScreen::OnMrZindleLowOnRollsTap() {
    auto* plugin = AdPlugin();
    const int frequency = remoteConfigPromptUserLowOnRolls ? remoteConfigPromptUserLowOnRolls->frequency : 0;
    auto* ads = AdsManager::Instance();
    // The limit is checked again at the tap, because the button may have been laid out before the
    // count last changed.
    if (!plugin || plugin->LowOnRollsTimesAdShown >= frequency || !ads) return;
    engine::Ref<GameplayScreen> self(this);
    // The reference guards against the screen being gone when the video reports back.
    ads->ShowRewardedVideo(kLowOnRollsPlacement, [self] {
        if (auto* screen = self.Get()) screen->OnAdPlacementShown();
    });
}

void GameplayScreen::OnAdPlacementShown() {
    // Counted when the video's callback arrives and not at the tap, so a video that never reports
    // back does not use up the limit.
    if (auto* plugin = AdPlugin()) plugin->LowOnRollsTimesAdShown += 1;
    if (auto* player = PlayerManager::Instance()) {
        // Set before the claim is sent, so that an answer arriving within the call is already
        // recognised as this screen's own.
        calledClaimAdWatchRolls = true;
        player->ClaimAdWatchRolls();
    }
}

void GameplayScreen::OnClaimAdWatchRollsComplete() {
    // The player raises this event for any such claim; the flag picks out the one started here,
    // and clearing it makes each claim fly once.
    if (!calledClaimAdWatchRolls) return;
    calledClaimAdWatchRolls = false;
    auto* player = PlayerManager::Instance();
    const int amount = player ? PlayerManager::GetRewardAmount(player->claimAdWatchRollsReward, CurrencyType::ROLLS) : 0;
    if (auto* ui = UIManager::Instance()) {
        // The rolls fly from the offer's button, or from the screen's own position if there is no
        // such button.
        engine::Vector3 from = mrZindleButton ? mrZindleButton->transform()->position() : transform()->position();
        // The balance already holds the claimed rolls: the flight counts up to it.
        if (auto* bar = ui->GetCurrentCurrenciesHud()) bar->ShowAmountBeforeReward(CurrencyType::ROLLS, amount);
        ui->ShowCollectAnim(GlobalEnums::CollectAnimRewardType::Rolls, amount, from, {}, nullptr, 0);
    }
    // The claim may have lifted the balance above 5 or used up the allowed number of ads, so the
    // button is judged again.
    SetupMrZindle();
}

// ------------------------------------------------------------------ small reactions

void GameplayScreen::CheckShowOutOfRollsFloatingButton() {
    auto* player = PlayerManager::Instance();
    auto* ui = UIManager::Instance();
    // Needs both an empty balance and the UI's own flag; if either manager is missing the button
    // stays hidden.
    SetActive(OutOfRollsFloatingButtonHolder.Get(),
              player && player->playerData.balance.rolls <= 0 && ui && ui->showOutOfRollsFloatingButton);
}

void GameplayScreen::OnClosePopup(GlobalEnums::UIPopupId popupId, bool /*forced*/) {
    // Only this popup is of interest, as the card's status may have changed with it; the holder is
    // then updated without waiting for the next ShowWidgets.
    if (popupId != GlobalEnums::UIPopupId::MembershipCardRevealedPopup) return;
    auto* card = membershipCardButton.Get();
    auto* player = PlayerManager::Instance();
    if (!card || !player || !player->membershipCardData) return;
    if (auto* parent = card->transform()->parent())
        parent->gameObject()->SetActive(player->membershipCardData->cardHolderStatus !=
                                        GlobalEnums::MembershipCardHolderStatus::LOCKED);
}

void GameplayScreen::OnStartAttackTransition() { SetActive(attackItemHolder.Get(), false); }

// Lifts the attack item above other canvases or puts it back; switching off ignores sortOrder and
// resets the order to 0.
void GameplayScreen::ActivateAttackItemCanvasOverrideSorting(bool activate, int sortOrder) {
    auto* c = attackItemCanvasOverrideSorting.Get();
    if (!c) return;
    c->overrideSorting = activate;
    c->sortingOrder = activate ? sortOrder : 0;
}
