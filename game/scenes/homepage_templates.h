#pragma once
#include "engine/core/app.h"
#include "engine/core/object_template.h"

class UIManager;

// The homepage's views and the board tester scene: what a phone project keeps in editor assets.
namespace HomepageTemplates {

inline constexpr const char* kBoardTesterScene = "BoardTester";

engine::ObjectTemplate BoardTesterUITemplate();
// Builds the board tester scene into the current scene.
void BuildBoardTesterScene();

// The homepage screen, the world popups and the homepage tooltips, and the world's widgets over the
// gameplay screen; after the UI manager's own views are set.
void Configure(UIManager& ui);

// Registers the board tester scene.
void RegisterAll(engine::App& app);

}  // namespace HomepageTemplates
