#pragma once
#include "engine/core/game_object.h"
#include "engine/math/vector2.h"
#include "game/store/more_rolls_records.h"
#include "game/ui/ui_manager.h"

class AdViewButton;
class FreeDailyRollsButton;

// The views of the ads and the free rolls as a phone project keeps them in its assets: the
// post-roll offer popups, the free-rolls hub (screen and popup) with its built-in options, the
// offer-wall rewards popup, the free-daily-rolls popup, and the buttons other screens carry.
namespace AdsTemplates {

// The hub's built-in options.
const MoreRollsConfigDataSO& MoreRollsConfig();

// The views above; after the gameplay screen's template is set, whose mascot button it adds.
void Configure(UIManager& ui);

// The offer wall's floating button, filling the holder the screen shows and hides.
void BuildGetRollsFloatingButton(engine::GameObject* holder);
// The free daily rolls button under parent.
FreeDailyRollsButton* BuildFreeDailyRollsButton(engine::GameObject* parent, engine::Vector2 position);
// The low-on-rolls mascot button under parent, hidden until the screen shows it.
AdViewButton* BuildAdViewButton(engine::GameObject* parent, engine::Vector2 position);

}  // namespace AdsTemplates
