#pragma once
#include "engine/core/app.h"
#include "engine/core/object_template.h"

class UIManager;

// The cash tourney's board and screen: the scene "world_tourney" (the Tourney board, the dice
// holder, the session with the tourney world's record), the die at the record's address, the
// gameplay tourney screen with its roll button, score, countdown, exit and crown flights.
namespace TourneyTemplates {

engine::ObjectTemplate GameplayTourneyScreenTemplate();
engine::ObjectTemplate TourneyCrownFlightTemplate();

void BuildTourneyScene();
void RegisterAll(engine::App& app);
void Configure(UIManager& ui);

}  // namespace TourneyTemplates
