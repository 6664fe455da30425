#pragma once
#include "engine/core/object_template.h"

class UIManager;

// The views of the way into the game and of the menus around the player: the landing screen, the
// welcome bonus, the profile and settings screens and the rate-us popup.
namespace LandingTemplates {

// Adds the views to the UI manager's registry, in place of any it holds under the same ids.
void Configure(UIManager& ui);

engine::ObjectTemplate LandingScreenTemplate();
engine::ObjectTemplate WelcomeBonusScreenTemplate();
engine::ObjectTemplate ProfileScreenTemplate();
engine::ObjectTemplate SettingsScreenTemplate();
engine::ObjectTemplate RateUsPopupTemplate();

}  // namespace LandingTemplates
