/*
 * Decides what state the crown is in from values held by the player manager and turns dice
 * contacts into damage. When the model arrives, its effects, bar and counter are looked up and
 * UpdateStatus picks one of four outcomes: collected, spawned, counting down or hidden. From then
 * on OnCollide works only on a crown that is active and not collected, counting each such touch
 * before asking ShouldIgnoreHit whether it still does damage. The end of the destroy effect then
 * hides what is left and tells the board.
 */
#include "game/board/board_object_behaviour_crown.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/board/board_object_behaviour_dynamic.h"
#include "game/board/board_object_behaviour_save.h"
#include "game/board/board_object_counter.h"
#include "game/board/board_object_model.h"
#include "game/board/board_object_model_effects_crown.h"
#include "game/board/board_object_progress_bar.h"
#include "game/core/debug_logs.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"

using GameplayType = GlobalEnums::GameplayType;

void BoardObjectBehaviourCrown::SetParentObject(BoardObject* parent) {
    BoardObjectBehaviour::SetParentObject(parent);
    ResetHits();
}

void BoardObjectBehaviourCrown::SubscribeToParent(BoardObject& parent) {
    parent.OnModelInstantiateCompletedAction.Add(this,
                                                 &BoardObjectBehaviourCrown::OnModelInstantiateCompleted);
    parent.OnTriggerEnterAction.Add(this, &BoardObjectBehaviourCrown::OnTriggerEnterEvent);
    parent.OnDestroyEffectEndAction.Add(this, &BoardObjectBehaviourCrown::OnDestroyEffectEnd);
    parent.OnIntroEffectEndAction.Add(this, &BoardObjectBehaviourCrown::OnIntroEffectEnd);
    // The player's events are hooked and released together with the parent's, so a disabled crown
    // does not get the counter resets either. Without a player manager only the parent's events
    // are hooked.
    if (auto* player = PlayerManager::Instance()) {
        player->OnDiceRollStartComplete.Add(this, &BoardObjectBehaviourCrown::OnDiceRollStartComplete);
        player->OnUpdatePlayerTourneySessionComplete.Add(
            this, &BoardObjectBehaviourCrown::OnUpdateTourneyMinigameSessionComplete);
    }
}

void BoardObjectBehaviourCrown::UnsubscribeFromParent(BoardObject& parent) {
    parent.OnModelInstantiateCompletedAction.Remove(this,
                                                    &BoardObjectBehaviourCrown::OnModelInstantiateCompleted);
    parent.OnTriggerEnterAction.Remove(this, &BoardObjectBehaviourCrown::OnTriggerEnterEvent);
    parent.OnDestroyEffectEndAction.Remove(this, &BoardObjectBehaviourCrown::OnDestroyEffectEnd);
    parent.OnIntroEffectEndAction.Remove(this, &BoardObjectBehaviourCrown::OnIntroEffectEnd);
    if (auto* player = PlayerManager::Instance()) {
        player->OnDiceRollStartComplete.Remove(this, &BoardObjectBehaviourCrown::OnDiceRollStartComplete);
        player->OnUpdatePlayerTourneySessionComplete.Remove(
            this, &BoardObjectBehaviourCrown::OnUpdateTourneyMinigameSessionComplete);
    }
}

BoardObjectModel* BoardObjectBehaviourCrown::Model() const {
    BoardObject* parent = parentObject();
    return parent ? parent->boardObjectModel.Get() : nullptr;
}

// False without a parent or a board, which sends the readings below to their default values.
bool BoardObjectBehaviourCrown::OnBoardOfType(GameplayType type) const {
    BoardObject* parent = parentObject();
    Board* board = parent ? parent->board.Get() : nullptr;
    return board && board->gameplayType == type;
}

void BoardObjectBehaviourCrown::OnModelInstantiateCompleted(BoardObjectModel* model) {
    BoardObject* parent = parentObject();
    if (parent && model) {
        crownEffects = dynamic_cast<BoardObjectModelEffectsCrown*>(model->effects.Get());
        progressBar = parent->gameObject()->GetComponentInChildren<BoardObjectProgressBar>(true);
        futureSpawnCounter = parent->gameObject()->GetComponentInChildren<BoardObjectCounter>(true);
        // Both displays are switched off before the status is worked out, so that only what the
        // chosen state turns on can show.
        ActivateProgressBar(false);
        ActivateFutureSpawnCounter(false);
    }
    // Runs without a model too: the references are then empty or unchanged, and the helpers skip
    // whatever is not there.
    UpdateStatus();
}

// Life is looked at first, then the rolls left. With remainingRollsUntilFutureSpawn at 3, a crown
// with life spawns at 0 rolls or fewer, shows its countdown state at 1 to 3 and is hidden from 4
// on.
void BoardObjectBehaviourCrown::UpdateStatus() {
    collected = false;
    active = false;
    // Written as a negated test so that a NaN reading also counts as no life left.
    if (!(GetSuperCrownHealth() > 0.0f)) {
        collected = true;
        return;
    }
    const int32_t rolls = GetSuperCrownRemainingRollsUntilSpawn();
    DebugLogs::Log("[superCrown] UpdateStatus() remainingRollsUntilSpawn = " + std::to_string(rolls));
    if (rolls <= remainingRollsUntilFutureSpawn) {
        DebugLogs::Log("[superCrown] UpdateStatus() show");
        if (rolls <= 0) {
            DebugLogs::Log("[superCrown] UpdateStatus() spawn");
            Spawn();
        } else {
            DebugLogs::Log("[superCrown] UpdateStatus() future spawn");
            ActivateColliders(false);
            ActivateProgressBar(false);
            // Only the number is set in this branch; making the counter visible is left to
            // OnIntroEffectEnd.
            UpdateFutureSpawnCounter();
            active = false;
            if (auto* effects = crownEffects.Get()) effects->OnFutureSpawnEffect.Play();
        }
        return;
    }
    DebugLogs::Log("[superCrown] UpdateStatus() hide");
    ActivateColliders(false);
    ActivateProgressBar(false);
    ActivateFutureSpawnCounter(false);
    active = false;
}

void BoardObjectBehaviourCrown::Spawn() {
    ActivateColliders(true);
    ActivateProgressBar(true);
    UpdateProgressBar();
    ActivateFutureSpawnCounter(false);
    // From here OnCollide accepts touches, provided collected is false.
    active = true;
    if (BoardObjectModel* model = Model()) model->OnSpawnEffect.Play();
}

// Spawns without looking at the life or the rolls left. It leaves collected as it is, so a crown
// already marked as collected still ignores dice.
void BoardObjectBehaviourCrown::ForceSpawn() {
    DebugLogs::Log("[superCrown] ForceSpawn()");
    Spawn();
}

void BoardObjectBehaviourCrown::ResetHits() {
    hitsPerRoll = 0;
    hitsPerRollSimulated = 0;
}

void BoardObjectBehaviourCrown::ActivateColliders(bool on) {
    BoardObject* parent = parentObject();
    // Before the model has arrived nothing is switched; Spawn and UpdateStatus call this again
    // when they settle the state.
    if (!parent || !parent->boardObjectModel) return;
    std::vector<engine::Collider*> colliders;
    parent->gameObject()->GetComponentsInChildren(colliders);
    for (engine::Collider* collider : colliders) collider->SetEnabled(on);
}

void BoardObjectBehaviourCrown::ActivateProgressBar(bool on) {
    if (auto* bar = progressBar.Get()) bar->gameObject()->SetActive(on);
}

void BoardObjectBehaviourCrown::ActivateFutureSpawnCounter(bool on) {
    if (auto* counter = futureSpawnCounter.Get()) counter->gameObject()->SetActive(on);
}

void BoardObjectBehaviourCrown::UpdateProgressBar() {
    if (auto* bar = progressBar.Get()) bar->UpdateProgressSlider(GetSuperCrownHealth(), false);
}

void BoardObjectBehaviourCrown::UpdateFutureSpawnCounter() {
    if (auto* counter = futureSpawnCounter.Get())
        counter->UpdateCounter(GetSuperCrownRemainingRollsUntilSpawn());
}

// Without a player manager, or on a board of another type, the result is 0, which UpdateStatus
// reads as a collected crown.
float BoardObjectBehaviourCrown::GetSuperCrownHealth() const {
    const auto* player = PlayerManager::Instance();
    if (!player) return 0.0f;
    if (OnBoardOfType(GameplayType::Normal)) return player->GetWorldSuperCrownHealth();
    if (OnBoardOfType(GameplayType::Tourney)) return player->GetTourneySuperCrownHealth();
    return 0.0f;
}

// Missing crown data gives 0, which UpdateStatus takes as due now, although only for a crown that
// still has life.
int32_t BoardObjectBehaviourCrown::GetSuperCrownRemainingRollsUntilSpawn() const {
    const auto* player = PlayerManager::Instance();
    if (!player) return 0;
    if (OnBoardOfType(GameplayType::Normal))
        return player->superCrown ? player->superCrown->remainingRollsUntilSpawn : 0;
    if (OnBoardOfType(GameplayType::Tourney) && player->playerTourneySessionData &&
        player->playerTourneySessionData->superCrown)
        return player->playerTourneySessionData->superCrown->remainingRollsUntilSpawn;
    return 0;
}

// Falls back to one hit when the settings for the board's type are not loaded.
int32_t BoardObjectBehaviourCrown::GetSuperCrownMaxAllowedHits() const {
    const auto* player = PlayerManager::Instance();
    if (!player) return 1;
    if (OnBoardOfType(GameplayType::Normal))
        return player->commonTournamentSettingsData
                   ? player->commonTournamentSettingsData->superCrownMaxAllowedHits
                   : 1;
    if (OnBoardOfType(GameplayType::Tourney))
        return player->selectedAvailableTourneyData
                   ? player->selectedAvailableTourneyData->superCrownMaxAllowedHits
                   : 1;
    return 1;
}

// The simulated and the live hit go to separate operations of the player manager. On boards of any
// other type nothing happens.
void BoardObjectBehaviourCrown::SuperCrownTakeDamage(bool simulated) {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    if (OnBoardOfType(GameplayType::Normal)) {
        if (simulated)
            player->SuperCrownTakeDamageSimulated();
        else
            player->SuperCrownTakeDamage();
    } else if (OnBoardOfType(GameplayType::Tourney)) {
        if (simulated)
            player->TourneySuperCrownTakeDamageSimulated();
        else
            player->TourneySuperCrownTakeDamage();
    }
}

// Expects the current touch to be counted already, hence the strict comparison. With a limit of 3,
// touches 1 to 3 pass and the fourth, 4 > 3, is ignored. The replay repeats touches of the
// simulated throw, so each mode has its own counter; sharing one would use up the allowance twice.
bool BoardObjectBehaviourCrown::ShouldIgnoreHit() const {
    const int32_t counter = BoardObjectBehaviourDynamic::IsLive() ? hitsPerRoll : hitsPerRollSimulated;
    int32_t limit = GetSuperCrownMaxAllowedHits();
    // The tutorial's crown step lets exactly one touch of a roll count.
    const auto* onboarding = OnboardingManager::Instance();
    const auto* player = PlayerManager::Instance();
    if (onboarding && !onboarding->IsOnboardingDone() && player && player->userAppStatus &&
        player->userAppStatus->onBoardingStep == "TOURNAMENT_CROWN_HIT_STEP")
        limit = 1;
    return counter > limit;
}

void BoardObjectBehaviourCrown::OnTriggerEnterEvent(engine::Collider* other) {
    if (HasTag(other, "Dice")) OnCollide();
}

void BoardObjectBehaviourCrown::OnCollide() {
    if (!BoardObjectBehaviourDynamic::IsLive()) {
        // A simulated touch changes only its counter and the simulated damage. The effects, the
        // bar, the board's notice and the collected flag wait for the live contact.
        if (collected || !active) return;
        ++hitsPerRollSimulated;
        if (!ShouldIgnoreHit()) SuperCrownTakeDamage(true);
        return;
    }
    if (collected || !active) return;
    // Ignored touches are counted as well, so once the limit is passed the rest of the touches
    // stay ignored until ResetHits.
    ++hitsPerRoll;
    const bool ignore = ShouldIgnoreHit();
    DebugLogs::Log(std::string("[superCrown] ignoreHit = ") + (ignore ? "true" : "false"));
    if (ignore) return;
    if (BoardObjectModel* model = Model()) model->OnCollideEffect.Play();
    BoardObject* parent = parentObject();
    if (parent) {
        SuperCrownTakeDamage(false);
        // The bar reads the life again, so it has to follow the damage to show the new value.
        UpdateProgressBar();
        parent->OnSuperCrownObjectHit();
    }
    if (GetSuperCrownHealth() <= 0.0f) {
        // Both flags change before the destroy effect starts: further touches during the effect do
        // nothing, and OnDestroyEffectEnd finds collected set and clears the displays.
        collected = true;
        active = false;
        if (BoardObjectModel* model = Model()) model->OnDestroyEffect.Play();
        if (parent && parent->behaviourSave)
            parent->behaviourSave->SetSaveState(WorldBoardObjectSaveData::ObjectSaveState::Destroyed);
    }
}

// Colliders stay enabled until the destroy effect is over. The hiding depends on collected, but
// the board is told in either case.
void BoardObjectBehaviourCrown::OnDestroyEffectEnd() {
    if (collected) {
        ActivateColliders(false);
        ActivateProgressBar(false);
        ActivateFutureSpawnCounter(false);
    }
    if (BoardObject* parent = parentObject()) parent->OnSuperCrownObjectDestroyed();
}

void BoardObjectBehaviourCrown::OnIntroEffectEnd() {
    ActivateFutureSpawnCounter(true);
}

// Every crown listens to both reset events, and the board's type decides which one counts. A dice
// roll start clears the counters on Normal boards only; on Tourney boards the session update does
// it.
void BoardObjectBehaviourCrown::OnDiceRollStartComplete() {
    if (OnBoardOfType(GameplayType::Normal)) ResetHits();
}

void BoardObjectBehaviourCrown::OnUpdateTourneyMinigameSessionComplete() {
    if (OnBoardOfType(GameplayType::Tourney)) ResetHits();
}
