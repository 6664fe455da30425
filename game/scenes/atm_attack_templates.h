#pragma once
#include <memory>

#include "engine/core/app.h"
#include "engine/core/object_template.h"
#include "game/minigames/atm_world_data_so.h"
#include "game/scenes/hud_templates.h"

class UIManager;

// The ATM attack's assets: the scene "ATMAttack" (terrain, the Varnel's ATM with its parts, shield,
// lamps and screen, the dice holder, the manager and its physics settings), the attack die at every
// world's address, the attack and win screens, the passage's overlay with both avatars, and the
// security list with its entries.
namespace AttackTemplates {

inline constexpr const char* kSceneName = "ATMAttack";

// The scene's own dice and surface physics.
std::shared_ptr<const ATMWorldDataSO> AttackWorldSettings();
// The overlay of the passages into the attack (from a world and from the security list).
engine::ObjectTemplate AttackTransitionTemplate();
engine::ObjectTemplate AttackScreenTemplate();
engine::ObjectTemplate AttackWinScreenTemplate();
engine::ObjectTemplate SecurityPopupTemplate();
engine::ObjectTemplate SecurityEntryTemplate();
// The alarms counter as the currency bars show it.
HudTemplates::CounterLook AlarmsLook();

// Builds the attack scene into the current scene.
void BuildAttackScene();
// The scene and the attack dice.
void RegisterAll(engine::App& app);
// The attack's screens and the security list, after the UI manager's own views.
void Configure(UIManager& ui);

}  // namespace AttackTemplates
