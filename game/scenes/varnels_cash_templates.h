#pragma once

class UIManager;

// The cash-tourney mode's views as a phone project keeps them in its assets: the VarnelsCash
// screen with its tourneys and results tabs and their rows, the tourney leaderboard popup (63) and
// the prize-pool popup (64).
namespace VarnelsCashTemplates {

void Configure(UIManager& ui);

}  // namespace VarnelsCashTemplates
