#pragma once
#include "game/minigames/atm_winners_popup.h"

// The crown page of the winners container (55): the crown tier's jackpot winners as stored.
class CrownTournamentWinnersPopup : public ATMWinnersPopup {
public:
    void Init() override;
};

// The Royale page of the winners container.
class RoyaleTournamentWinnersPopup : public ATMWinnersPopup {
public:
    void Init() override;
};
