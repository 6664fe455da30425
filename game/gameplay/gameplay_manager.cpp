#include "game/gameplay/gameplay_manager.h"

#include "game/core/debug_logs.h"

void GameplayManager::SetData(const WorldData& newWorldData) {
    worldData_ = newWorldData;
    OnSetWorldData.Raise();
}

int32_t GameplayManager::GetDestroyedBreakablesCount() const {
    for (const auto& hit : destroyedDestroyableDatas) DebugLogs::Log("GetHitBreakable " + hit.objectId);
    return static_cast<int32_t>(destroyedDestroyableDatas.size());
}

int32_t GameplayManager::GetHitUnbreakablesCount() const {
    for (const auto& hit : hitUndestroyableDatas) DebugLogs::Log("GetHitUnbreakable " + hit.objectId);
    return static_cast<int32_t>(hitUndestroyableDatas.size());
}
