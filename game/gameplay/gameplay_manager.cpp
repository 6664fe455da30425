#include "game/gameplay/gameplay_manager.h"

#include "game/core/debug_logs.h"

void GameplayManager::SetData(const WorldData& newWorldData) {
    worldData_ = newWorldData;
    OnSetWorldData.Raise();
}

void GameplayManager::SetState(GameplayState newState) {
    state_ = newState;
    // Entry actions; the session's own states bring theirs with the state machine.
    if (newState == GameplayState::Rolling) rollDice = true;
}

void GameplayManager::OnEnable() {
    SubscribeToBoard();
}

void GameplayManager::OnDisable() {
    UnsubscribeFromBoard();
}

void GameplayManager::Update() {
    if (state_ == GameplayState::Rolling) UpdateRolling();
}

void GameplayManager::FixedUpdate() {
    if (state_ == GameplayState::Rolling) FixedUpdateRolling();
}
