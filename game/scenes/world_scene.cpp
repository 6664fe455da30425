/*
 * Builds a world's root with its gameplay manager and a component that, on Start, begins the
 * session-start sequence unless it is already done.
 */
#include "game/scenes/world_scene.h"

#include "engine/core/game_object.h"
#include "game/core/debug_logs.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/ui/ui_manager.h"

namespace GameScenes {

void WorldSessionStart::Start() {
    auto* ui = UIManager::Instance();
    if (!ui || ui->SessionStartState() == UIManager::SessionStartStage::Done) return;
    // The callback may run after this component is gone, so it holds a Ref and checks it.
    engine::Ref<WorldSessionStart> self = this;
    ui->BeginSessionStartSequence([self] {
        DebugLogs::Log("Session start sequence ended");
        if (auto* start = self.Get()) start->sequenceEnded = true;
    });
}

void BuildWorldScene(const std::string& worldId) {
    auto* root = engine::GameObject::Create(worldId);
    root->AddComponent<GameplayManager>();
    root->AddComponent<WorldSessionStart>();
}

}  // namespace GameScenes
