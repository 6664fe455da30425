#pragma once
#include "engine/core/app.h"
#include "engine/core/object_template.h"

class UIManager;

// The cash-out's assets: the scene "ATM" (terrain, the player's ATM with its parts, the reveal's
// carousel, side decorations, header and multiplier step, the dice holder, the manager), the
// cash-out die at every world's address, the ATM and win screens, the passage's overlay, the ATM
// info and winners popups and the redeem popup with its panels.
namespace CashoutTemplates {

inline constexpr const char* kSceneName = "ATM";

engine::ObjectTemplate CashoutTransitionTemplate();
engine::ObjectTemplate AtmScreenTemplate();
engine::ObjectTemplate CashoutWinScreenTemplate();
engine::ObjectTemplate RedeemPopupTemplate();
engine::ObjectTemplate AtmPopupTemplate();

void BuildCashoutScene();
void RegisterAll(engine::App& app);
void Configure(UIManager& ui);

}  // namespace CashoutTemplates
