#pragma once
#include <cstdint>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/board/board_object_behaviour.h"
#include "game/core/global_enums.h"

class BoardObjectCounter;
class BoardObjectModel;
class BoardObjectModelEffectsCrown;
class BoardObjectProgressBar;

// The super crown: hidden, announced with a countdown, or spawned and hittable, as the server's
// state says; dice touching it take life points off it, up to the roll's allowance. Readings go
// by the board's gameplay type: the world's crown on Normal boards, the cash tourney's on Tourney.
class BoardObjectBehaviourCrown : public BoardObjectBehaviour {
public:
    bool collected = false;  // no life left: hits no longer count
    bool active = false;     // spawned and hittable
    engine::Ref<BoardObjectModelEffectsCrown> crownEffects;
    int32_t remainingRollsUntilFutureSpawn = 3;
    engine::Ref<BoardObjectProgressBar> progressBar;
    engine::Ref<BoardObjectCounter> futureSpawnCounter;
    int32_t hitsPerRoll = 0;           // counted while physics steps by itself (the replay)
    int32_t hitsPerRollSimulated = 0;  // counted while the throw is simulated by hand

    // Stores the parent, listens to it and to the player state, and restarts both counters.
    void SetParentObject(BoardObject* parent) override;
    void SetData() {}
    void UpdateStatus();
    void ForceSpawn();
    void ResetHits();
    void ActivateColliders(bool on);
    void ActivateProgressBar(bool on);
    void ActivateFutureSpawnCounter(bool on);
    void UpdateProgressBar();
    void UpdateFutureSpawnCounter();

    float GetSuperCrownHealth() const;
    int32_t GetSuperCrownRemainingRollsUntilSpawn() const;
    int32_t GetSuperCrownMaxAllowedHits() const;
    void SuperCrownTakeDamage(bool simulated);
    bool ShouldIgnoreHit() const;
    void OnCollide();

protected:
    void SubscribeToParent(BoardObject& parent) override;
    void UnsubscribeFromParent(BoardObject& parent) override;

private:
    void OnModelInstantiateCompleted(BoardObjectModel* model);
    void OnTriggerEnterEvent(engine::Collider* other);
    void OnDestroyEffectEnd();
    void OnIntroEffectEnd();
    void OnDiceRollStartComplete();
    void OnUpdateTourneyMinigameSessionComplete();
    void Spawn();
    bool OnBoardOfType(GlobalEnums::GameplayType type) const;
    BoardObjectModel* Model() const;
};
