#pragma once
#include <array>
#include <string>

#include "engine/core/app.h"

namespace GameScenes {

// The scenes named by world id: one visit of the roll loop per load.
inline constexpr std::array<const char*, 3> kWorldSceneIds{"world_0", "world_1", "world_2"};
// The cash-tourney board's scene.
inline constexpr const char* kTourneyWorldSceneId = "world_tourney";

// A world's scene: its board, the two minigame passages and the session that plays it.
void BuildWorldScene(const std::string& worldId);
// The cash tourneys' board in its tourney mode with its session.
void BuildTourneyWorldScene();
// Registers every world scene and the tourney board's scene.
void RegisterWorldScenes(engine::App& app);

}  // namespace GameScenes
