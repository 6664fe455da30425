#pragma once
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/math/vector2.h"
#include "game/competitions/winners_button.h"

class CrownTournamentButton;
class CrownsCurrencyWidget;
class UIManager;
class VarnelsCashButton;

// The competitions' views as a phone project keeps them in its assets: the tournament button of the
// HUD, the VarnelsCash button, the winners buttons, rows and lists, and the tournament popup
// containers with their pages (the pages other views fill in later stand in with their titles).
namespace CompetitionsTemplates {

// The HUD's tournament button: one set of visuals per tier (title, locked text, rank, time left).
CrownTournamentButton* BuildCrownTournamentButton(engine::GameObject* parent, engine::Vector2 position);
// The crowns counter reads the button's tier, and its swap effect plays the button's switch.
void LinkCrownsCounter(CrownsCurrencyWidget& counter, CrownTournamentButton& button);
// The cash-tourney entry under a holder of its own (the screens show and hide the holder), with its
// locked and unlocked looks, red dot and locked tooltip.
VarnelsCashButton* BuildVarnelsCashButton(engine::GameObject* parent, engine::Vector2 size,
                                          engine::Vector2 position);
WinnersButton* BuildWinnersButton(engine::GameObject* parent, WinnersButton::WinnersType type,
                                  engine::Vector2 size, engine::Vector2 position);
// A row of a winners list.
engine::ObjectTemplate WinnerEntryTemplate();

// The cash-out winners popup (52) and the tournament containers 54, 55, 56, 57, 58 and 60.
void Configure(UIManager& ui);

}  // namespace CompetitionsTemplates
