// The world session's state machine: the entry action of every state, the choice after creating the
// world, the checks after a roll, the per-frame polls, the tutorial hand-shake, the subscriptions
// and the popup closes.
#include "game/gameplay/gameplay_manager.h"

#include <string>

#include "engine/core/app.h"
#include "engine/core/time.h"
#include "game/board/board.h"
#include "game/core/debug_logs.h"
#include "game/core/server_time.h"
#include "game/core/static_data_manager.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/services/haptic_manager.h"
#include "game/services/in_app_updates_manager.h"
#include "game/services/plugins_manager.h"
#include "game/store/iap_manager.h"
#include "game/ui/error_popup.h"
#include "game/ui/scene_loader_with_transition.h"
#include "game/ui/ui_manager.h"
#include "game/worlds/worlds_manager.h"

namespace {

using S = GameplayState;
using EventType = GlobalEnums::OnboardingEventType;
using PopupId = GlobalEnums::UIPopupId;

// Both states share an entry action and the same polls; they differ only in how the session got
// there, after creating the world or after a roll.
bool InOutOfRolls(S state) {
    return state == S::OutOfRollsStart || state == S::OutOfRolls;
}

// A status record that has not been loaded counts as no reset, so a missing answer never starts
// the reset flow.
bool AnyTournamentReset(const PlayerManager& player) {
    return (player.crownRoyaleStatusData && player.crownRoyaleStatusData->reset) ||
           (player.crownTournamentStatusData && player.crownTournamentStatusData->reset);
}

// The roll balance the multiplier in use asks for; 0 without a list or outside it.
int32_t MultiplierRequirement(const PlayerManager& player) {
    const auto& list = player.rollMultipliers;
    const int32_t index = player.currentRollMultiplierIndex;
    // The index is checked against the list because the two are separate fields of the player; an
    // index outside the list asks for nothing instead of reading past its end.
    if (!list || index < 0 || index >= static_cast<int32_t>(list->size())) return 0;
    return (*list)[static_cast<size_t>(index)].rollBalanceRequirement;
}

void PlayCarillon() {
    DebugLogs::LogWarning("Haptic - Advanced Patterns: CARILLON");
    if (auto* haptics = HapticManager::Instance()) haptics->PlayAdvancedPresetVibration(AdvancedHapticTypes::Carillon);
}

// Used right after ShowPopup to learn whether the popup really opened. It tests activeInHierarchy,
// so a popup under an inactive parent counts as not shown, as does one without a UI manager.
// Callers then move the session on themselves, since no close would ever come.
bool PopupShown(PopupId popupId) {
    auto* ui = UIManager::Instance();
    auto* popup = ui ? ui->GetPopup(popupId) : nullptr;
    return popup && popup->gameObject()->activeInHierarchy();
}

}  // namespace

// ------------------------------------------------------------------ data and small queries

void GameplayManager::SetData(const WorldData& newWorldData) {
    // Stored before the event is raised, so listeners that ask for WorldId or the world data
    // already get the new world.
    worldData_ = newWorldData;
    OnSetWorldData.Raise();
}

std::string GameplayManager::WorldId() const {
    // Empty until SetData has run; callers that need a world test for this.
    return worldData_ ? worldData_->worldId : std::string();
}

void GameplayManager::ResetGame() {
    rollDice = simulationDone = correctDiceRotation = false;
    ResetDices();
}

bool GameplayManager::TutorialRunning() const {
    auto* onboarding = OnboardingManager::Instance();
    // Without an onboarding manager no tutorial counts as running, so the session takes its normal
    // path.
    return onboarding && !onboarding->IsOnboardingDone();
}

bool GameplayManager::HasRollsForMultiplier() const {
    auto* player = PlayerManager::Instance();
    if (!player) return false;
    const int32_t rolls = player->playerData.balance.rolls;
    // The test for more than 0 is needed because the requirement is 0 without a multiplier list: a
    // balance of 0 would pass 0 >= 0. With a requirement of 50, 49 rolls fail and 50 pass.
    return rolls > 0 && rolls >= MultiplierRequirement(*player);
}

bool GameplayManager::IsJackpotTimerInvalidOrExpired() const {
    if (!worldData_) return true;
    auto* player = PlayerManager::Instance();
    const int64_t endTime = player ? player->GetWorldJackpotEndTime(worldData_->worldId) : 0;
    // An invalid timer counts as due for a reset here, unlike in CheckIfJackpotTimerExpired, which
    // ignores it. The comparison is strict: a timer ending at 1000 is still running at server
    // second 1000 and expired at 1001.
    return !IsJackpotTimerValid(endTime) || endTime < ServerTime::Current();
}

namespace {
// A hand-off to a scene the app cannot load would strand the player: it is skipped, and the
// session goes on as if it were not due.
bool HandOffPossible(const SceneLoaderWithTransition* loader) {
    // A null loader passes: only a loader that reports its scene as not loadable blocks the
    // hand-off.
    if (!loader || loader->CanLoadScene()) return true;
    DebugLogs::LogWarning(std::string("[gameplay] hand-off to ") + std::string(GlobalEnums::SceneName(loader->scene)) +
                          " skipped: the scene cannot be loaded");
    return false;
}
}  // namespace

bool GameplayManager::CheckTriggerCashoutMinigame() const {
    auto* player = PlayerManager::Instance();
    // HandOffPossible stands last so its warning is logged only when the minigame is really due.
    // The percent is a fraction, so 1.0 means a full cash amount.
    return player && player->GetPlayerCurrencyCashAmountPercent(-1) >= 1.0f && HandOffPossible(cashoutSceneLoader.Get());
}

bool GameplayManager::CheckTriggerAttackMinigame() const {
    auto* player = PlayerManager::Instance();
    return player && player->atmAttackMinigameSessionUpdateData.has_value() && HandOffPossible(attackSceneLoader.Get());
}

void GameplayManager::OnMCHCompletedClose() {
    // The state guard makes a second call harmless. The popup's button and the wait set up in
    // EnterMCHCompleted can both come here; the first call leaves MCHCompleted and the second
    // finds another state.
    if (state_ == S::MCHCompleted) SetState(S::CheckEndRateUs);
}

void GameplayManager::OnMCHUnlockedClose() {
    if (state_ == S::MCHUnlocked) SetState(S::CheckRollStart);
}

// ------------------------------------------------------------------ lifecycle

void GameplayManager::OnEnable() {
    Subscribe();
    ReadInterstitialSettings();
    if (auto* player = PlayerManager::Instance()) {
        player->playerLocalData.lastLevelPlayed = player->enteredWorldId;
        player->SavePlayerLocalData();
    }
}

void GameplayManager::Start() {
    SetState(S::Init);
}

void GameplayManager::OnDisable() {
    Unsubscribe();
    DropInterstitialHandlers();
    remoteConfigInterstitialDuringGame.reset();
}

void GameplayManager::OnDestroy() {
    // A visit that ends with a throw thrown but not reported yet (its replay, or the break after
    // it) still reports it, with what broke so far: the roll is paid and its result kept, never
    // thrown again for free on the next visit.
    if (state_ != S::Rolling && state_ != S::WatchIAAd && state_ != S::WatchAnAd) return;
    // Nothing can be sent while the app itself shuts down.
    if (auto* app = engine::App::Current(); !app || app->TearingDown()) return;
    auto* player = PlayerManager::Instance();
    if (!player || !worldData_) return;
    DebugLogs::LogWarning("[gameplay] the world was left with a throw in flight: it is reported");
    player->DiceGameEnd(worldData_->worldId, GetDestroyedBreakablesCount(), GetHitUnbreakablesCount());
}

void GameplayManager::Update() {
    // Runs before the switch because a released popup wait can change the state; the switch then
    // works on the state the session is in now.
    CheckCoveredPopupWait();
    switch (state_) {
        case S::OutOfRollsStart:
        case S::OutOfRolls:
            // A poll that returns true has already changed the state and sent its request, so the
            // next one is skipped. Running both would save the wrong state to return to and start
            // two flows in one frame.
            if (!CheckTournamentReset()) CheckFreeRollsReadyAndCallApi();
            break;
        case S::RollReady:
            if (!CheckTournamentReset() && !CheckFreeRollsReadyAndCallApi()) CheckIfJackpotTimerExpired();
            break;
        case S::Rolling:
            UpdateRolling();
            break;
        default:
            break;
    }
}

void GameplayManager::FixedUpdate() {
    if (state_ == S::Rolling) FixedUpdateRolling();
}

// ------------------------------------------------------------------ the state machine

void GameplayManager::SetState(GameplayState newState) {
    DebugLogs::Log("GameplayManager.SetState): newState = " + std::string(GameplayStateName(newState)));
    // The state is stored before its entry action because many entry actions call SetState again.
    // When nothing special is due, one call to CheckJackpotWon runs through CheckGetMCH,
    // CheckMCHCompleted, CheckEndRateUs, CheckMCHUnlocked and CheckRollStart to
    // OnboardingBeforeGetRollStart before it returns. Code after a SetState must therefore not
    // assume that state_ still holds the value it passed. Setting the current state again runs its
    // entry action again.
    state_ = newState;
    RunEntryAction(newState);
}

void GameplayManager::RunEntryAction(GameplayState newState) {
    auto* player = PlayerManager::Instance();
    auto* onboarding = OnboardingManager::Instance();
    auto* ui = UIManager::Instance();
    // Also false without an onboarding manager, so the branches below test the pointer as well
    // before they treat false as a running tutorial.
    const bool done = onboarding && onboarding->IsOnboardingDone();
    switch (newState) {
        // These states do nothing on entry and wait until something else moves the session on.
        case S::None:
        case S::EndGamePopup:
        case S::CashoutMinigameCollectAnim:
            break;
        case S::Init:
            EnterInit();
            break;
        case S::CreateWorld:
            CreateWorld();
            if (player) player->ChangeRollMultiplierToLastUsed();
            OnShowInteractiveDisabledUI.Raise();
            // A wait left from an earlier entry is stopped first, so two coroutines cannot both
            // push the session on to OnboardingAfterCreateWorld.
            StopCoroutine(afterCreateWorldWait_);
            afterCreateWorldWait_ = StartCoroutine(AfterCreateWorldCO());
            break;
        case S::OnboardingAfterCreateWorld:
            // The onboarding states hand control to the onboarding manager and stay put;
            // OnOnboardingStepDone chooses the next state from state_. Without a manager no such
            // answer would come, so the state steps on by itself.
            if (onboarding)
                onboarding->CheckUpdateStep(EventType::GameplayManagerSetState);
            else
                SetNextStateAfterCreateWorld();
            break;
        case S::InAppUpdatesFlexible:
            // Accepting and denying the update both end in OnUpdateFlexibleAnswer, which runs the
            // choice after creating the world again.
            if (auto* updates = InAppUpdatesManager::Instance()) updates->ShowFlexiblePopup();
            break;
        case S::SessionStartPopups:
            if (ui) {
                // The sequence may end after the session is gone, so its callback holds a Ref. It
                // returns to the same choice as before, which passes the popups by once their
                // stage is Done.
                engine::Ref<GameplayManager> self = this;
                ui->BeginSessionStartSequence([self] {
                    if (auto* session = self.Get()) session->SetNextStateAfterCreateWorld();
                });
            }
            break;
        case S::OutOfRollsStart:
        case S::OutOfRolls:
            EnterOutOfRolls();
            break;
        case S::OnboardingBeforeGetRollStart:
            EnterOnboardingBeforeGetRollStart();
            break;
        case S::GetRollStart:
            // These flags describe one roll only. The first two let CheckEndRateUs ask for a
            // rating after a jackpot or a completed card; the third allows one breakables adjust
            // per roll. They must be cleared before the new roll is requested.
            jackpotWon = false;
            membershipCardCompleted = false;
            breakablesAdjustedThisRoll_ = false;
            if (player) player->DiceGameStart();
            break;
        case S::OnboardingBeforeRollReady:
            EnterOnboardingBeforeRollReady();
            break;
        case S::RollReady:
            OnShowInteractiveEnabledUI.Raise();
            // The tutorial or hint runs beside this state: whatever it answers, the session stays
            // in RollReady until a throw or a poll changes it.
            if (onboarding) {
                if (done)
                    onboarding->CheckShowHint(EventType::GameplayManagerSetState);
                else
                    onboarding->CheckUpdateStep(EventType::GameplayManagerSetState);
            }
            break;
        case S::Rolling:
            rollDice = true;
            if (onboarding && !done) onboarding->CheckUpdateStep(EventType::GameplayManagerSetState);
            break;
        case S::GetRollEnd:
            EnterGetRollEnd();
            break;
        case S::OnboardingOnRollEnd:
            EnterOnboardingOnRollEnd();
            break;
        case S::RollCollectAnim:
            StopBreakablesAnimations();
            StopUnbreakablesAnimations();
            // A subscriber may finish its presentation inside this call and move the session on.
            // That is why the fallback compares the state again before it completes the animation
            // itself.
            OnRollCollectAnimStart.Raise();
            // Nothing on the scene presents the roll: its presentation is over at once.
            if (!OnRollCollectAnimStart.HasSubscribers() && state_ == S::RollCollectAnim) OnRollCollectAnimComplete();
            break;
        case S::OnboardingAfterRollCollectAnim:
            EnterOnboardingAfterRollCollectAnim();
            break;
        case S::CashoutRollCollectAnim:
            StopBreakablesAnimations();
            StopUnbreakablesAnimations();
            OnCollectCashoutMinigameReward.Raise();
            // The same fallback as for a normal roll: without a listener for the cash-out reward
            // the session would wait here for an animation that nobody plays.
            if (!OnCollectCashoutMinigameReward.HasSubscribers() && state_ == S::CashoutRollCollectAnim)
                OnRollCollectAnimComplete();
            break;
        case S::OnboardingAfterGetRollEnd:
            if (onboarding)
                onboarding->CheckUpdateStep(EventType::GameplayManagerSetState);
            else
                SetState(S::CheckJackpotWon);
            break;
        case S::CheckJackpotWon:
            SetState(player && player->GetJackpotWon(WorldId()) ? S::JackpotWon : S::CheckGetMCH);
            break;
        case S::JackpotWon:
            // Set before the request, so CheckEndRateUs later in this roll knows a jackpot was
            // won. The session goes on from OnCollectJackpotComplete.
            jackpotWon = true;
            if (player) player->CollectJackpot();
            break;
        case S::CheckGetMCH:
            EnterCheckGetMCH();
            break;
        case S::GetMCH:
            if (player) player->GetMembershipCard();
            break;
        case S::CheckMCHCompleted:
            // Compares with the value EnterGetRollEnd saved before the roll was reported, so a
            // card that was already complete is not celebrated again after each roll.
            SetState(player && player->IsMembershipCardComplete() && !mchPrevCardComplete ? S::MCHCompleted
                                                                                           : S::CheckEndRateUs);
            break;
        case S::MCHCompleted:
            EnterMCHCompleted();
            break;
        case S::CheckMCHUnlocked: {
            // Only the change from LOCKED to REVEALED leads to the popup. A card already revealed
            // before the roll fails the second test, and missing card data counts as not revealed.
            const bool revealedNow = player && player->membershipCardData &&
                                     player->membershipCardData->cardHolderStatus ==
                                         GlobalEnums::MembershipCardHolderStatus::REVEALED;
            SetState(revealedNow && mchPrevStatus == GlobalEnums::MembershipCardHolderStatus::LOCKED
                         ? S::MCHUnlocked
                         : S::CheckRollStart);
            break;
        }
        case S::MCHUnlocked:
            EnterMCHUnlocked();
            break;
        case S::CheckRollStart:
            SetState(HasRollsForMultiplier() ? S::OnboardingBeforeGetRollStart : S::OutOfRolls);
            break;
        case S::JackpotManualResetNoPopup:
            EnterJackpotManualResetNoPopup();
            break;
        case S::JackpotManualResetShowPopup:
            EnterJackpotTimeUpPopup(false);
            break;
        case S::JackpotAutoServerResetShowPopup:
            EnterJackpotTimeUpPopup(true);
            break;
        case S::CheckStartRateUs:
            EnterCheckStartRateUs();
            break;
        case S::StartRateUs:
            EnterRateUs(false);
            break;
        case S::CheckEndRateUs:
            // A rating is asked for only after a roll that completed a card or won the jackpot.
            // Clearing newWorldUnlocked uses up the prompt CheckStartRateUs would give for a new
            // world, so the player is not asked twice.
            if (player && player->CanShowRateUs() && (membershipCardCompleted || jackpotWon)) {
                player->newWorldUnlocked = false;
                SetState(S::EndRateUs);
            } else {
                SetState(S::CheckMCHUnlocked);
            }
            break;
        case S::EndRateUs:
            EnterRateUs(true);
            break;
        case S::GetFreeRolls:
            OnShowInteractiveDisabledUI.Raise();
            // Success and error both come back through OnGetBalanceComplete, which restores the
            // state saved in stateBeforeGetFreeRolls.
            if (player) player->GetBalance();
            break;
        case S::TriggerCashoutMinigame:
            TriggerCashoutMinigame();
            break;
        case S::OnboardingBeforeTriggerAttackMinigame:
            // A finished tutorial has no step to wait for here, so the hand-off starts at once.
            if (!onboarding || done)
                SetState(S::TriggerAttackMinigame);
            else
                onboarding->CheckUpdateStep(EventType::GameplayManagerSetState);
            break;
        case S::TriggerAttackMinigame:
            StartCoroutine(TriggerAttackMinigameCO());
            break;
        case S::WatchIAAd:
            EnterWatchIAAd();
            break;
        case S::WatchAnAd:
            WatchAnAdOportunity();
            break;
        case S::BoardReset:
            EnterBoardReset();
            break;
        case S::BreakablesAdjust:
            // Set before the work starts: the checks after the roll run again once the adjust is
            // over, and without the flag they could choose this state again.
            breakablesAdjustedThisRoll_ = true;
            DoBreakablesAdjust();
            break;
        case S::TournamentReset:
            if (player) player->StartTournamentResetApiFlow();
            break;
        case S::CheckTournamentReset:
            OnShowInteractiveDisabledUI.Raise();
            // The answer arrives in OnGetUserTournamentDataComplete, which either starts the reset
            // or returns to the state the poll interrupted.
            if (player) player->GetUserTournamentData();
            break;
    }
}

void GameplayManager::EnterInit() {
    auto* player = PlayerManager::Instance();
    // Marked before the checks below, so it holds even when the world cannot be built. When the
    // catalogue, the player or the entered world id is missing, the session simply stays in Init.
    if (player) player->enteredBoardGame = true;
    OnHideInteractiveUI.Raise();
    auto* statics = StaticDataManager::Instance();
    if (!statics || !player || player->enteredWorldId.empty()) return;
    auto data = statics->GetWorldData(player->enteredWorldId);
    if (!data) {
        // A world the catalogue does not know cannot be built: the visit does not start.
        DebugLogs::LogWarning("GameplayManager: no world data for " + player->enteredWorldId);
        return;
    }
    // The data must be in place before CreateWorld is entered, since WorldId and the later
    // requests read it.
    SetData(*data);
    SetState(S::CreateWorld);
}

engine::Coroutine GameplayManager::AfterCreateWorldCO() {
    // Lets the frame that created the world finish before the tutorial, the popups or a scene
    // hand-off can begin.
    co_await engine::WaitForEndOfFrame();
    SetState(S::OnboardingAfterCreateWorld);
}

void GameplayManager::EnterOutOfRolls() {
    OnShowInteractiveEnabledUI.Raise();
    StartOutOfRollsSequence();
}

void GameplayManager::EnterOnboardingBeforeGetRollStart() {
    OnShowInteractiveDisabledUI.Raise();
    auto* onboarding = OnboardingManager::Instance();
    if (!onboarding) {
        SetState(S::GetRollStart);
        return;
    }
    if (!onboarding->IsOnboardingDone()) {
        onboarding->CheckUpdateStep(EventType::GameplayManagerSetState);
        return;
    }
    // A finished tutorial can still have a hint to show; when it has, OnOnboardingHintDone leads
    // to GetRollStart. When it has none, the step check runs instead and OnOnboardingStepDone does
    // the same.
    if (!onboarding->CheckShowHint(EventType::GameplayManagerSetState))
        onboarding->CheckUpdateStep(EventType::GameplayManagerSetState);
}

void GameplayManager::EnterOnboardingBeforeRollReady() {
    auto* onboarding = OnboardingManager::Instance();
    if (!onboarding) {
        SetState(S::RollReady);
        return;
    }
    if (!onboarding->IsOnboardingDone()) {
        // During the tutorial the objects of the current step are made anew on every pass.
        // Afterwards the board is built from the world's template once per session, which
        // createdBoardObjects records, so later rolls keep what is left standing.
        CreateOnboardingStepBoardObjects();
    } else if (!createdBoardObjects) {
        if (auto* b = board.Get()) {
            // The template is set first because the creation below builds from the board's
            // template data.
            if (auto* worlds = WorldsManager::Instance()) b->SetWorldTemplateData(worlds->GetWorldTemplateCurrent(WorldId()));
            // Removes the tutorial's or earlier objects, which would otherwise stand among the new
            // ones.
            b->DestroyBoardObjects();
            b->CreateBoardObjects();
            createdBoardObjects = true;
        }
    }
    onboarding->CheckUpdateStep(EventType::GameplayManagerSetState);
}

void GameplayManager::EnterGetRollEnd() {
    // A refusal belongs to one report only. A flag left from an earlier roll would make the next
    // balance answer end this roll without its award.
    rollEndRefused_ = false;
    auto* player = PlayerManager::Instance();
    if (!player) return;
    const std::string worldId = WorldId();
    // These four values are the state before the roll and must be read before DiceGameEnd, whose
    // reply can change them. The later checks compare against them to find out what this roll
    // caused: a jackpot restarted by the server, a card completed or a card holder revealed.
    prevJackpotEndTime = player->GetWorldJackpotEndTime(worldId);
    nextWorldPrevStatus = player->GetWorldProgressStatus(player->GetWorldNextWorldId(worldId));
    mchPrevStatus = player->membershipCardData ? player->membershipCardData->cardHolderStatus
                                               : GlobalEnums::MembershipCardHolderStatus::LOCKED;
    mchPrevCardComplete = player->IsMembershipCardComplete();
    OnShowInteractiveDisabledUI.Raise();
    const int32_t breakables = GetDestroyedBreakablesCount();
    const int32_t multiplier = player->GetCurrentRollMultiplierValue();
    // Read before the request: a reply never arrives inside the call, but the balance is this roll's.
    const int32_t rollsLeft = player->playerData.balance.rolls - multiplier;
    player->DiceGameEnd(worldId, breakables, GetHitUnbreakablesCount());
    // With 20 rolls and a multiplier of 5 the event carries "5X" and 15 rolls left.
    player->TrackEvent("Rolled", PropertyTable{{"Source", player->GetWorldFriendlyName(worldId)},
                                               {"Multiplier", std::to_string(multiplier) + "X"},
                                               {"Rolls Left", int64_t{rollsLeft}},
                                               {"Breakables", int64_t{breakables}}});
    auto* onboarding = OnboardingManager::Instance();
    // Sent when this roll took the last breakables: a count of 3 with 3 destroyed gives 0. Rolls
    // of the tutorial are left out.
    if (onboarding && onboarding->IsOnboardingDone() && player->GetWorldBreakablesCount(worldId) - breakables <= 0)
        player->TrackEvent("Breakables Completed", PropertyTable{{"Amount", int64_t{breakables}}});
}

void GameplayManager::EnterOnboardingOnRollEnd() {
    if (TutorialRunning()) {
        // Used without a null check because TutorialRunning returns true only when the manager
        // exists.
        OnboardingManager::Instance()->CheckUpdateStep(EventType::GameplayManagerSetState);
        return;
    }
    StartAfterRollEndWait();
}

void GameplayManager::StartAfterRollEndWait() {
    // Shared by the direct path and the tutorial's answer. The dice disappear at once, while the
    // collect animation starts only after the frame has ended.
    ShowDices(false);
    StartCoroutine(AfterRollEndCO());
}

engine::Coroutine GameplayManager::AfterRollEndCO() {
    co_await engine::WaitForEndOfFrame();
    SetState(S::RollCollectAnim);
}

void GameplayManager::EnterOnboardingAfterRollCollectAnim() {
    auto* onboarding = OnboardingManager::Instance();
    if (!onboarding) {
        AfterRollCollectAnimComplete();
        return;
    }
    // Either answer, step or hint, ends in AfterRollCollectAnimComplete, the same call that is
    // made directly when there is no onboarding manager.
    if (onboarding->IsOnboardingDone())
        onboarding->CheckShowHint(EventType::GameplayManagerSetState);
    else
        onboarding->CheckUpdateStep(EventType::GameplayManagerSetState);
}

void GameplayManager::EnterCheckGetMCH() {
    bool piece = false;
    auto* player = PlayerManager::Instance();
    // Missing end data or a missing reward list counts as no piece. Several pieces in one roll
    // still lead to a single GetMCH, because only their presence matters here.
    if (player && player->diceGameEndData && player->diceGameEndData->awardedBreakableRewards) {
        for (const auto& reward : *player->diceGameEndData->awardedBreakableRewards) {
            const std::string type = reward.type.value_or("");
            if (type.empty() || type == "NO_WIN") continue;
            if (type == "PUZZLE_PIECE") piece = true;
        }
    }
    SetState(piece ? S::GetMCH : S::CheckMCHCompleted);
}

void GameplayManager::EnterMCHCompleted() {
    // Set even when the popup cannot be shown: the card is complete either way, and CheckEndRateUs
    // uses this to decide about the rating.
    membershipCardCompleted = true;
    auto* ui = UIManager::Instance();
    if (ui) {
        if (auto* player = PlayerManager::Instance()) player->TrackEvent("Completed Membership Card");
        ui->doRevealMembershipCardCompletePopup = true;
        PlayCarillon();
        ui->ShowPopup(PopupId::MembershipCardCompleteRevealPopup, true, false);
    }
    // The popup's continue button calls OnMCHCompletedClose; the same happens when it cannot be
    // shown or is closed another way.
    AwaitPopup(PopupId::MembershipCardCompleteRevealPopup, [this] { OnMCHCompletedClose(); });
}

void GameplayManager::EnterMCHUnlocked() {
    auto* ui = UIManager::Instance();
    if (ui) {
        if (auto* player = PlayerManager::Instance()) player->TrackEvent("Membership Card Revealed");
        ui->doRevealMembershipCardRevealedPopup = true;
        PlayCarillon();
        ui->ShowPopup(PopupId::MembershipCardRevealedPopup, true, false);
    }
    // Its close moves on through the close table; only a popup that never showed is released here.
    if (!PopupShown(PopupId::MembershipCardRevealedPopup) && state_ == S::MCHUnlocked) SetState(S::CheckRollStart);
}

void GameplayManager::EnterJackpotManualResetNoPopup() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    // Tracked before the reset is requested, and only for a world whose jackpot is not tracked
    // yet. JackpotReset is requested in both cases, and OnJackpotReset then moves the session on.
    if (worldData_ && !player->IsJackpotTrackedForWorld(worldData_->worldId))
        player->TrackEvent("New Jackpot Started",
                           PropertyTable{{"Source", player->GetWorldFriendlyName(worldData_->worldId)}});
    player->JackpotReset();
}

void GameplayManager::EnterJackpotTimeUpPopup(bool autoServerReset) {
    // After a reset made by the server only the remaining checks of the roll are left, so the
    // release continues with them. After a timer that ran out on the client the release has to
    // request the reset, and OnJackpotReset moves the session on when it is done.
    auto release = autoServerReset ? MakeRelease([this] { SetState(S::OnboardingAfterGetRollEnd); })
                                   : MakeRelease([] {
                                         if (auto* player = PlayerManager::Instance()) player->JackpotReset();
                                     });
    if (auto* ui = UIManager::Instance()) {
        auto properties = std::make_shared<GenericPopupProperties>();
        properties->closeProperties = std::make_shared<GenericButtonProperties>();
        properties->closeProperties->callback = release;
        ui->ShowGenericPopup(PopupId::JackpotTimeUpPopup, std::move(properties), true, true);
    }
    // The same release is given to the popup's button and to the wait. Whichever comes first runs
    // it, and MakeRelease turns the other into nothing.
    AwaitPopup(PopupId::JackpotTimeUpPopup, release);
}

void GameplayManager::EnterCheckStartRateUs() {
    auto* player = PlayerManager::Instance();
    // Asks for a rating once per newly unlocked world, since the flag is cleared here. The jackpot
    // check below is then left to the popup's release in EnterRateUs, so it is not lost on this
    // path.
    if (player && player->CanShowRateUs() && player->newWorldUnlocked) {
        player->newWorldUnlocked = false;
        SetState(S::StartRateUs);
        return;
    }
    SetState(IsJackpotTimerInvalidOrExpired() ? S::JackpotManualResetNoPopup : S::OnboardingBeforeGetRollStart);
}

void GameplayManager::EnterRateUs(bool afterRoll) {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    // The jackpot timer is examined when the popup closes, not when it opens, because it may run
    // out while the player reads.
    auto release = afterRoll ? MakeRelease([this] { SetState(S::CheckMCHUnlocked); })
                             : MakeRelease([this] {
                                   SetState(IsJackpotTimerInvalidOrExpired() ? S::JackpotManualResetNoPopup
                                                                             : S::OnboardingBeforeGetRollStart);
                               });
    player->ShowRateUsPopup(release);
    AwaitPopup(PopupId::RateUsPopup, release);
}

void GameplayManager::EnterBoardReset() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    // The popup with its staged rebuild is kept for a board whose breakables were cleared; other
    // resets rebuild directly.
    if (!player->boardResetWithBreakablesCleared) {
        StartBoardReset(false);
        return;
    }
    if (auto* ui = UIManager::Instance()) ui->ShowPopup(PopupId::BreakablesResetPopup, true, false);
    // The popup drives the staged rebuild; without it the board is rebuilt at once.
    if (!PopupShown(PopupId::BreakablesResetPopup) && state_ == S::BoardReset) StartBoardReset(false);
}

// ------------------------------------------------------------------ after creating the world

void GameplayManager::SetNextStateAfterCreateWorld() {
    // Runs again after the update popup and the session-start popups, so a step that has been
    // handled must fail its test next time. The order is the priority: the first step that is due
    // takes the session and the rest wait for the next run.
    auto* player = PlayerManager::Instance();
    if (player && player->diceGameSessionData) {
        ResumeFromDiceGameSessionData();
        // Consumed once: a second run of this method must not resume the same minigame return
        // again.
        player->diceGameSessionData.reset();
    }
    if (player && player->reEnterWorldFromCashoutMinigame && !didShowCashoutCollectAnim) {
        // Set before the state is entered, because without a listener CashoutRollCollectAnim
        // completes inside SetState and can lead back to the checks at once.
        didShowCashoutCollectAnim = true;
        SetState(S::CashoutRollCollectAnim);
        return;
    }
    if (auto* updates = InAppUpdatesManager::Instance(); updates && updates->CanShowUpdateFlexible()) {
        SetState(S::InAppUpdatesFlexible);
        return;
    }
    if (auto* ui = UIManager::Instance(); ui && ui->SessionStartState() != UIManager::SessionStartStage::Done) {
        SetState(S::SessionStartPopups);
        return;
    }
    if (CheckTriggerCashoutMinigame()) {
        SetState(S::TriggerCashoutMinigame);
        return;
    }
    // Without a player there is no balance to judge, so the session stays where it is.
    if (!player) return;
    // The balance must cover the multiplier in use, not just one roll. Enough rolls lead to the
    // rating and jackpot checks before the first request; too few lead to the out-of-rolls
    // sequence.
    SetState(HasRollsForMultiplier() ? S::CheckStartRateUs : S::OutOfRollsStart);
}

// ------------------------------------------------------------------ after a roll

void GameplayManager::AfterRollCollectAnimComplete() {
    // The checks after a roll, in order of priority: tournament reset, attack minigame, cash-out
    // minigame, board reset, breakables adjust and a jackpot restarted by the server. The first
    // that is due takes the session. The method can run again for the same roll, so listeners of
    // this event and the crown updates below must bear repetition.
    OnRollCollectAnimCompleted.Raise();
    CheckUpdateSuperCrownLocationDestroyed();
    CheckUpdateSuperCrownLocationActive();
    UpdateSuperCrownStatus();

    auto* player = PlayerManager::Instance();
    if (player && AnyTournamentReset(*player)) {
        // A pass run again after a board reset or an adjust resumes at the start of the checks:
        // entering those two states again would find nothing to do and wait for ever.
        stateBeforeTournamentReset =
            state_ == S::BoardReset || state_ == S::BreakablesAdjust ? S::OnboardingAfterRollCollectAnim : state_;
        SetState(S::TournamentReset);
        return;
    }
    if (CheckTriggerAttackMinigame()) {
        SetState(S::OnboardingBeforeTriggerAttackMinigame);
        return;
    }
    if (CheckTriggerCashoutMinigame()) {
        SetState(S::TriggerCashoutMinigame);
        return;
    }
    // Stands after the two minigames because they leave the scene; a board rebuilt before that
    // would be rebuilt for nobody.
    if (player && player->boardReset) {
        SetState(S::BoardReset);
        return;
    }
    auto* onboarding = OnboardingManager::Instance();
    // At most one adjust per roll and none during the tutorial, whose objects are made by its own
    // steps.
    if (!breakablesAdjustedThisRoll_ && onboarding && onboarding->IsOnboardingDone() && worldData_ && player &&
        player->CheckBreakablesAdjust(worldData_->worldId)) {
        SetState(S::BreakablesAdjust);
        return;
    }
    // The server restarted the jackpot during the roll when the end time differs from the one
    // saved before it. With 1000 before and 5000 now the popup is shown; with 1000 both times it
    // is not. A timer that was invalid before the roll has no old jackpot to announce.
    if (IsJackpotTimerValid(prevJackpotEndTime) && player &&
        prevJackpotEndTime != player->GetWorldJackpotEndTime(WorldId())) {
        SetState(S::JackpotAutoServerResetShowPopup);
        return;
    }
    SetState(S::OnboardingAfterGetRollEnd);
}

// ------------------------------------------------------------------ polls

bool GameplayManager::CheckTournamentReset() {
    auto* player = PlayerManager::Instance();
    auto* onboarding = OnboardingManager::Instance();
    // The player's own work comes first: while userInteraction is set, or while the tutorial does
    // not allow a reset, the poll does nothing and is tried again on a later frame.
    if (!player || !player->CheckTournamentReset() || userInteraction || !onboarding ||
        !onboarding->CanResetTournament())
        return false;
    // Must be saved before SetState overwrites state_; it is the state the session returns to.
    stateBeforeCheckTournamentReset = state_;
    SetState(S::CheckTournamentReset);
    return true;
}

bool GameplayManager::CheckFreeRollsReadyAndCallApi() {
    auto* player = PlayerManager::Instance();
    // userInteraction is tested before the player's poll is started, so an attempt is not spent
    // while the player is busy.
    if (!player || userInteraction || !player->TryStartFreeRollsPoll()) return false;
    stateBeforeGetFreeRolls = state_;
    SetState(S::GetFreeRolls);
    return true;
}

void GameplayManager::CheckIfJackpotTimerExpired() {
    auto* player = PlayerManager::Instance();
    if (WorldId().empty() || !player) return;
    const int64_t endTime = player->GetWorldJackpotEndTime(WorldId());
    // A timer that ends in the current second is still running. An invalid timer is left alone
    // here; EnterCheckStartRateUs is the place that resets it.
    if (!IsJackpotTimerValid(endTime) || endTime >= ServerTime::Current()) return;
    const double now = engine::Time::RealTime();
    // Keeps the popup from opening again at once when the session returns to RollReady with an end
    // time that has not changed yet.
    if (now - lastJackpotExpiryTime_ < kPollRequestIntervalSeconds) return;
    lastJackpotExpiryTime_ = now;
    SetState(S::JackpotManualResetShowPopup);
}

void GameplayManager::CheckOutOfRollsChanges() {
    // The events that lead here can arrive in any state, for example a multiplier change while
    // ready to roll. Outside the out-of-rolls states they must not disturb the session.
    if (InOutOfRolls(state_)) AfterOutOfRollCheck();
}

// ------------------------------------------------------------------ subscriptions

void GameplayManager::Subscribe() {
    // Handlers added here need their counterpart in Unsubscribe. The object each group was added
    // to is remembered, so the handlers are later removed from that same object even if the
    // singleton or the board reference has changed by then. A manager that does not exist yet is
    // skipped and not tried again until the next enable.
    if (auto* b = board.Get()) {
        b->OnCreatedBoardObjectAction.Add(this, &GameplayManager::OnCreatedBoardObject);
        b->OnCreatedBoardObjectsAction.Add(this, &GameplayManager::OnCreatedBoardObjects);
        b->OnDestroyDestroyableObjectAction.Add(this, &GameplayManager::OnDestroyDestroyableObject);
        b->OnBreakableRewardAnimationCreatedAction.Add(this, &GameplayManager::OnBreakableRewardAnimationCreated);
        b->OnHitUndestroyableObjectAction.Add(this, &GameplayManager::OnHitUndestroyableObject);
        b->OnHitUndestroyableObjectRewardAnimAction.Add(this, &GameplayManager::OnHitUndestroyableObjectRewardAnim);
        b->OnSuperCrownObjectHitAction.Add(this, &GameplayManager::OnSuperCrownObjectHit);
        b->OnSuperCrownObjectDestroyedAction.Add(this, &GameplayManager::OnSuperCrownObjectDestroyed);
        subscribedBoard_ = b;
    }
    if (auto* player = PlayerManager::Instance()) {
        player->OnDiceRollStartComplete.Add(this, &GameplayManager::OnDiceRollStartComplete);
        player->OnDiceRollEndComplete.Add(this, &GameplayManager::OnDiceRollEndComplete);
        player->OnDiceRollEndRefused.Add(this, &GameplayManager::OnDiceRollEndRefused);
        player->OnCollectJackpotComplete.Add(this, &GameplayManager::OnCollectJackpotComplete);
        player->OnGetMembershipCardComplete.Add(this, &GameplayManager::OnGetMembershipCardComplete);
        player->OnJackpotReset.Add(this, &GameplayManager::OnJackpotReset);
        // Data, multiplier and ad rolls can each end a shortage of rolls, so the three share one
        // handler that judges the balance anew.
        player->OnGetGameDataComplete.Add(this, &GameplayManager::OnOutOfRollsEvent);
        player->OnRollMultiplierChanged.Add(this, &GameplayManager::OnOutOfRollsEvent);
        player->OnClaimAdWatchRollsComplete.Add(this, &GameplayManager::OnOutOfRollsEvent);
        player->OnGetBalanceComplete.Add(this, &GameplayManager::OnGetBalanceComplete);
        player->OnGetBalanceCompleteError.Add(this, &GameplayManager::OnGetBalanceCompleteError);
        player->OnGetUserTournamentDataComplete.Add(this, &GameplayManager::OnGetUserTournamentDataComplete);
        player->OnTournamentResetApiFlowComplete.Add(this, &GameplayManager::OnTournamentResetApiFlowComplete);
        subscribedPlayer_ = player;
    }
    if (auto* ui = UIManager::Instance()) {
        ui->OnClosePopup.Add(this, &GameplayManager::OnClosePopup);
        ui->OnTournamentResetUIFlowComplete.Add(this, &GameplayManager::OnTournamentResetUIFlowComplete);
        subscribedUI_ = ui;
    }
    if (auto* store = IAPManager::Instance()) {
        store->OnIapGetProductsComplete.Add(this, &GameplayManager::OnIapGetProductsComplete);
        subscribedStore_ = store;
    }
    if (auto* updates = InAppUpdatesManager::Instance()) {
        updates->OnUpdateFlexible.Add(this, &GameplayManager::OnUpdateFlexibleAnswer);
        updates->OnDenyUpdateFlexible.Add(this, &GameplayManager::OnUpdateFlexibleAnswer);
        subscribedUpdates_ = updates;
    }
    if (auto* onboarding = OnboardingManager::Instance()) {
        onboarding->OnOnboardingStepDone.Add(this, &GameplayManager::OnOnboardingStepDone);
        onboarding->OnOnboardingHintDone.Add(this, &GameplayManager::OnOnboardingHintDone);
        subscribedOnboarding_ = onboarding;
    }
}

void GameplayManager::Unsubscribe() {
    // Works from the remembered objects instead of asking for the singletons again, which could
    // return another instance or none during teardown. An object that no longer exists gives null
    // and its group is skipped.
    if (auto* b = subscribedBoard_.Get()) {
        b->OnCreatedBoardObjectAction.Remove(this, &GameplayManager::OnCreatedBoardObject);
        b->OnCreatedBoardObjectsAction.Remove(this, &GameplayManager::OnCreatedBoardObjects);
        b->OnDestroyDestroyableObjectAction.Remove(this, &GameplayManager::OnDestroyDestroyableObject);
        b->OnBreakableRewardAnimationCreatedAction.Remove(this, &GameplayManager::OnBreakableRewardAnimationCreated);
        b->OnHitUndestroyableObjectAction.Remove(this, &GameplayManager::OnHitUndestroyableObject);
        b->OnHitUndestroyableObjectRewardAnimAction.Remove(this, &GameplayManager::OnHitUndestroyableObjectRewardAnim);
        b->OnSuperCrownObjectHitAction.Remove(this, &GameplayManager::OnSuperCrownObjectHit);
        b->OnSuperCrownObjectDestroyedAction.Remove(this, &GameplayManager::OnSuperCrownObjectDestroyed);
    }
    if (auto* player = subscribedPlayer_.Get()) {
        player->OnDiceRollStartComplete.Remove(this, &GameplayManager::OnDiceRollStartComplete);
        player->OnDiceRollEndComplete.Remove(this, &GameplayManager::OnDiceRollEndComplete);
        player->OnDiceRollEndRefused.Remove(this, &GameplayManager::OnDiceRollEndRefused);
        player->OnCollectJackpotComplete.Remove(this, &GameplayManager::OnCollectJackpotComplete);
        player->OnGetMembershipCardComplete.Remove(this, &GameplayManager::OnGetMembershipCardComplete);
        player->OnJackpotReset.Remove(this, &GameplayManager::OnJackpotReset);
        player->OnGetGameDataComplete.Remove(this, &GameplayManager::OnOutOfRollsEvent);
        player->OnRollMultiplierChanged.Remove(this, &GameplayManager::OnOutOfRollsEvent);
        player->OnClaimAdWatchRollsComplete.Remove(this, &GameplayManager::OnOutOfRollsEvent);
        player->OnGetBalanceComplete.Remove(this, &GameplayManager::OnGetBalanceComplete);
        player->OnGetBalanceCompleteError.Remove(this, &GameplayManager::OnGetBalanceCompleteError);
        player->OnGetUserTournamentDataComplete.Remove(this, &GameplayManager::OnGetUserTournamentDataComplete);
        player->OnTournamentResetApiFlowComplete.Remove(this, &GameplayManager::OnTournamentResetApiFlowComplete);
    }
    if (auto* ui = subscribedUI_.Get()) {
        ui->OnClosePopup.Remove(this, &GameplayManager::OnClosePopup);
        ui->OnTournamentResetUIFlowComplete.Remove(this, &GameplayManager::OnTournamentResetUIFlowComplete);
    }
    if (auto* store = subscribedStore_.Get())
        store->OnIapGetProductsComplete.Remove(this, &GameplayManager::OnIapGetProductsComplete);
    if (auto* updates = subscribedUpdates_.Get()) {
        updates->OnUpdateFlexible.Remove(this, &GameplayManager::OnUpdateFlexibleAnswer);
        updates->OnDenyUpdateFlexible.Remove(this, &GameplayManager::OnUpdateFlexibleAnswer);
    }
    if (auto* onboarding = subscribedOnboarding_.Get()) {
        onboarding->OnOnboardingStepDone.Remove(this, &GameplayManager::OnOnboardingStepDone);
        onboarding->OnOnboardingHintDone.Remove(this, &GameplayManager::OnOnboardingHintDone);
    }
    // After this a second Unsubscribe finds nothing to remove.
    subscribedBoard_.Reset();
    subscribedPlayer_.Reset();
    subscribedUI_.Reset();
    subscribedStore_.Reset();
    subscribedUpdates_.Reset();
    subscribedOnboarding_.Reset();
}

// ------------------------------------------------------------------ answers

void GameplayManager::OnDiceRollStartComplete() {
    // Flags and dice of the previous throw are reset before the session can become ready.
    // Otherwise the new throw would start with its simulation already marked as done.
    rollDice = simulationDone = correctDiceRotation = false;
    ResetDices();
    if (auto* player = PlayerManager::Instance()) {
        DebugLogs::Log("OnDiceRollStartComplete: wantedRoll:");
        if (player->diceGameStartData)
            for (size_t i = 0; i < player->diceGameStartData->diceRolls.size(); ++i)
                DebugLogs::Log("wantedRoll[" + std::to_string(i) +
                               "] = " + std::to_string(player->diceGameStartData->diceRolls[i]));
        DebugLogs::Log(std::string(37, '-'));
        DebugLogs::Log(std::string(37, '-'));
    }
    // The hit lists start empty for this roll and must be cleared before play can add to them.
    destroyedDestroyableDatas.clear();
    hitUndestroyableDatas.clear();
    SetState(S::OnboardingBeforeRollReady);
}

void GameplayManager::OnDiceRollEndComplete() {
    SetState(S::OnboardingOnRollEnd);
}

void GameplayManager::OnDiceRollEndRefused() {
    // A refusal matters only while the session waits for the report's answer; one that comes later
    // must not pull it back.
    if (state_ != S::GetRollEnd) return;
    DebugLogs::LogWarning("[gameplay] the roll's end was refused: no award; the balance is fetched again");
    StopBreakablesAnimations();
    StopUnbreakablesAnimations();
    ShowDices(false);
    auto* player = PlayerManager::Instance();
    if (!player) {
        SetState(S::CheckRollStart);
        return;
    }
    // Set before the balance is requested, so OnGetBalanceComplete can tell this answer from
    // others and go to CheckRollStart. The collect animation and the award checks are passed over
    // because nothing was awarded.
    rollEndRefused_ = true;
    player->GetBalance();
}

void GameplayManager::OnCollectJackpotComplete() {
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Jackpot Won", PropertyTable{{"Source", player->GetWorldFriendlyName(WorldId())}});
    PlayCarillon();
    if (auto* ui = UIManager::Instance()) ui->ShowPopup(PopupId::JackpotCollectPopup, true, false);
    // Its close moves on through the close table; a popup that never showed is released here.
    if (!PopupShown(PopupId::JackpotCollectPopup) && state_ == S::JackpotWon) SetState(S::CheckGetMCH);
}

void GameplayManager::OnGetMembershipCardComplete() {
    // A late or repeated answer is dropped, as it would start the checks a second time.
    if (state_ == S::GetMCH) SetState(S::CheckMCHCompleted);
}

void GameplayManager::OnJackpotReset() {
    // Covers the two states in which the session itself asked for the reset. After a reset by the
    // server the popup's release moves on instead.
    if (state_ == S::JackpotManualResetNoPopup || state_ == S::JackpotManualResetShowPopup)
        SetState(S::OnboardingBeforeGetRollStart);
}

void GameplayManager::OnOutOfRollsEvent() {
    CheckOutOfRollsChanges();
}

void GameplayManager::OnGetBalanceComplete() {
    // The balance fetched after a refused report ends the roll here. The flag is needed because
    // another balance answer can arrive while a normal report is still open, and that one must not
    // end it.
    if (state_ == S::GetRollEnd && rollEndRefused_) {
        rollEndRefused_ = false;
        SetState(S::CheckRollStart);
        return;
    }
    if (state_ != S::GetFreeRolls) return;
    // Entered through SetState on purpose: GetFreeRolls disabled the interactive controls, and the
    // entry action of RollReady enables them again.
    if (stateBeforeGetFreeRolls == S::RollReady) {
        SetState(S::RollReady);
        return;
    }
    // Back to the out-of-rolls state it came from, without its entry action.
    state_ = stateBeforeGetFreeRolls;
    // The new balance decides whether the out-of-rolls sequence goes on or the session can roll.
    AfterOutOfRollCheck();
}

void GameplayManager::OnGetBalanceCompleteError() {
    // The balance did not come: the session goes back to where it was, as after an answer that
    // changed nothing; the poll asks again later.
    OnGetBalanceComplete();
}

void GameplayManager::OnGetUserTournamentDataComplete() {
    if (state_ != S::CheckTournamentReset) return;
    auto* player = PlayerManager::Instance();
    if (player && AnyTournamentReset(*player)) {
        // state_ is CheckTournamentReset at this point, a passing state that must not be resumed.
        // The reset is therefore given the state from before the check.
        stateBeforeTournamentReset = stateBeforeCheckTournamentReset;
        SetState(S::TournamentReset);
        return;
    }
    // No reset was due. The earlier state is entered again with its entry action, which also
    // brings back the controls that the check had disabled.
    SetState(stateBeforeCheckTournamentReset);
}

void GameplayManager::OnUpdateFlexibleAnswer() {
    SetNextStateAfterCreateWorld();
}

void GameplayManager::OnOnboardingStepDone(GlobalEnums::OnboardingEventType eventType) {
    // Steps that wait for other events also report here; only those started by SetState may move
    // the session. A state that is not listed below ignores the answer.
    if (eventType != EventType::GameplayManagerSetState) return;
    switch (state_) {
        case S::OnboardingAfterCreateWorld:
            SetNextStateAfterCreateWorld();
            break;
        case S::OnboardingBeforeGetRollStart:
            SetState(S::GetRollStart);
            break;
        case S::OnboardingBeforeRollReady:
            SetState(S::RollReady);
            break;
        case S::OnboardingOnRollEnd:
            // The session is already in this state, so only its remaining part is run. Entering it
            // again would ask the tutorial once more.
            StartAfterRollEndWait();
            break;
        case S::OnboardingAfterRollCollectAnim:
            AfterRollCollectAnimComplete();
            break;
        case S::OnboardingAfterGetRollEnd:
            SetState(S::CheckJackpotWon);
            break;
        case S::OnboardingBeforeTriggerAttackMinigame:
            SetState(S::TriggerAttackMinigame);
            break;
        default:
            break;
    }
}

void GameplayManager::OnOnboardingHintDone(GlobalEnums::OnboardingEventType eventType) {
    if (eventType == EventType::TournamentResetComplete) {
        // The reset can also take place during the session-start popups, so its closing hint is
        // accepted in both states and ignored elsewhere.
        if (state_ == S::TournamentReset || state_ == S::SessionStartPopups) AfterTournamentResetComplete();
        return;
    }
    // None is accepted as well as the session's own event, so an answer that names no event still
    // releases the two states that wait for a hint.
    if (eventType != EventType::None && eventType != EventType::GameplayManagerSetState) return;
    if (state_ == S::OnboardingBeforeGetRollStart)
        SetState(S::GetRollStart);
    else if (state_ == S::OnboardingAfterRollCollectAnim)
        AfterRollCollectAnimComplete();
}

// ------------------------------------------------------------------ popups

std::function<void()> GameplayManager::MakeRelease(std::function<void()> release) {
    // Copies of the returned function share this flag through the pointer. A plain bool would be
    // copied with the function, and the popup's button and the wait could then each run the
    // release.
    auto ran = std::make_shared<bool>(false);
    engine::Ref<GameplayManager> self = this;
    // Taken when the release is made, so MakeRelease must be called after the state has been
    // entered. A popup that closes after the session has moved on then does nothing.
    const GameplayState openedIn = state_;
    return [self, ran, openedIn, release = std::move(release)] {
        auto* session = self.Get();
        // The release runs at most once, only while the session exists and only in the state that
        // opened the popup. The flag is set before the call because the release may change the
        // state and close popups, which can lead back here.
        if (*ran || !session || session->state_ != openedIn) return;
        *ran = true;
        release();
    };
}

void GameplayManager::AwaitPopup(UIPopupId popupId, std::function<void()> release) {
    // Call this after the popup has been requested, since it looks at once whether it is visible.
    // There is one wait at a time: a new one replaces the old without running its release.
    popupWait_.reset();
    if (!PopupShown(popupId)) {
        // Nothing to wait for: a popup that could not be shown counts as closed.
        release();
        return;
    }
    // The current state is stored with the wait so that CheckCoveredPopupWait can drop it when the
    // session leaves by another way.
    popupWait_ = PopupWait{popupId, state_, std::move(release), false};
}

void GameplayManager::CheckCoveredPopupWait() {
    if (!popupWait_) return;
    // The session has moved on without the popup, so the release is dropped, not run: it would
    // push the new state forward.
    if (popupWait_->state != state_) {
        popupWait_.reset();
        return;
    }
    // An open popup needs no polling; OnClosePopup releases it. Only one that was closed by force
    // is followed here from frame to frame.
    if (!popupWait_->covered) return;
    if (PopupShown(popupWait_->popupId)) {
        popupWait_->covered = false;  // shown again: its own close releases it
        return;
    }
    auto* ui = UIManager::Instance();
    // Another popup is still in front and the awaited one may come back after it. Only when no
    // popup is left does the covered one count as closed.
    if (ui && ui->CurrentPopupId() != PopupId::None) return;
    // Moved out and cleared before the call, because the release may enter a state that starts a
    // new wait. A reset afterwards would wipe that new wait.
    auto release = std::move(popupWait_->release);
    popupWait_.reset();
    release();
}

void GameplayManager::OnClosePopup(UIPopupId popupId, bool forced) {
    // The wait is served first and the table below second, so the table sees the state the release
    // has led to. Its cases test the state for that reason among others.
    if (popupWait_ && popupWait_->popupId == popupId) {
        if (forced) {
            // A forced close means something else took the popup's place, not that the player
            // answered. The release is held back until the popup returns and closes, or no popup
            // is left.
            popupWait_->covered = true;
        } else {
            auto release = std::move(popupWait_->release);
            popupWait_.reset();
            release();
        }
    }

    auto* ui = UIManager::Instance();
    auto* player = PlayerManager::Instance();
    // Over the cash-tourney screen the store's out-of-rolls popups belong to its own sequence.
    const bool storeChain = popupId == PopupId::GetMoreRollsPopup || popupId == PopupId::ErrorPopup ||
                            popupId == PopupId::KeepPlayingIapPopup || popupId == PopupId::PurchaseSuccessfulPopup ||
                            popupId == PopupId::OutOfRollsIapPopup || popupId == PopupId::IapNotInitializedPopup;
    if (storeChain && ui && ui->CurrentScreenId() == GlobalEnums::UIScreenId::VarnelsCashTournament) return;
    switch (popupId) {
        case PopupId::ConnectPopup:
            // While a social login is still in progress the closed popup is no answer yet, so the
            // sequence waits.
            if (InOutOfRolls(state_) && player && !player->socialLoginInProgress()) AfterOutOfRollCheck();
            break;
        case PopupId::GetMoreRollsPopup:
            // When an error popup has taken over, its own close continues the sequence; going on
            // here as well would do it twice.
            if (InOutOfRolls(state_) && ui && ui->CurrentPopupId() != PopupId::ErrorPopup) AfterOutOfRollCheck();
            break;
        case PopupId::MembershipCardRevealedPopup:
            if (state_ == S::MCHUnlocked) SetState(S::CheckRollStart);
            break;
        case PopupId::JackpotCollectPopup:
            SetState(S::CheckGetMCH);
            break;
        case PopupId::ErrorPopup: {
            if (!InOutOfRolls(state_)) break;
            auto* error = ui ? dynamic_cast<ErrorPopup*>(ui->GetPopup(PopupId::ErrorPopup)) : nullptr;
            // True only if the UI manager exists, since the error popup was obtained from it; this
            // is why ui is used without a check below.
            const bool purchase =
                error && (error->activeType == ErrorType::IapError || error->activeType == ErrorType::IapCanceled);
            // The purchase was tried in the popup before this one: the sequence goes on from there.
            if (purchase && ui->PreviousPopupId() != PopupId::ErrorPopup)
                OnClosePopup(ui->PreviousPopupId(), false);
            else
                AfterOutOfRollCheck();
            break;
        }
        case PopupId::KeepPlayingIapPopup:
            // A forced close only means that another popup, such as a purchase error, came in
            // front. That popup's close leads back to this case with forced false.
            if (!forced) OnKeepPlayingIapClosed();
            break;
        case PopupId::PurchaseSuccessfulPopup:
            if (InOutOfRolls(state_)) OnOutOfRollsPurchaseClosed();
            break;
        case PopupId::OutOfRollsIapPopup:
            if (!forced) OnOutOfRollsIapClosed();
            break;
        case PopupId::IapNotInitializedPopup:
            if (!InOutOfRolls(state_) || !ui) break;
            // The same return to the popup before it as after a purchase error, with the same
            // guard against calling itself for ever.
            if (ui->PreviousPopupId() != PopupId::IapNotInitializedPopup)
                OnClosePopup(ui->PreviousPopupId(), false);
            else
                AfterOutOfRollCheck();
            break;
        default:
            break;
    }
}
