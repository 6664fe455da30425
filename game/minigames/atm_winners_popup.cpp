/*
 * Hands the player manager's cash-out winners to the recycling list as one batch, each wrapped in
 * its own shared record with the winner type. The popup view is tracked even when there was
 * nothing to list, but not without a player manager.
 */
#include "game/minigames/atm_winners_popup.h"

#include <memory>
#include <string>

#include "game/player/player_manager.h"

void ATMWinnersPopup::Init() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    FillInScrollItemsData(player->cashoutWinners, WinnerEntry::WinnerType::Cashout);
    player->TrackEvent("Viewed Pop up", PropertyTable{{"Source", std::string("ATM Cashout Winners")}});
}

void ATMWinnersPopup::FillInScrollItemsData(const std::vector<WinnerData>& winners,
                                            WinnerEntry::WinnerType type) {
    auto* list = scrollRect.Get();
    if (winners.empty() || !list) return;
    std::vector<ScrollRectInfinitePool::Record> records;
    records.reserve(winners.size());
    for (const auto& winner : winners)
        records.push_back(std::make_shared<WinnerEntry::WinnerEntryData>(winner, type));
    list->SetData(std::move(records));
}
