#pragma once
#include "engine/core/app.h"
#include "engine/core/object_template.h"

// The homepage's views and the board tester scene: what a phone project keeps in editor assets.
namespace HomepageTemplates {

inline constexpr const char* kBoardTesterScene = "BoardTester";

engine::ObjectTemplate BoardTesterUITemplate();
// Builds the board tester scene into the current scene.
void BuildBoardTesterScene();

// Registers the board tester scene.
void RegisterAll(engine::App& app);

}  // namespace HomepageTemplates
