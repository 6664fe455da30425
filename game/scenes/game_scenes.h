#pragma once
#include <vector>

#include "engine/core/app.h"
#include "engine/core/object_template.h"

// Scene and template builders: what a phone project keeps in its editor assets.
namespace GameScenes {

inline constexpr const char* kStartScene = "Start";

// The app-lifetime managers, in the order the start scene creates them.
std::vector<engine::ObjectTemplate> ManagerTemplates();
// Registers the start scene, "GameMenu" and the manager templates.
void RegisterAll(engine::App& app);

}  // namespace GameScenes
