#include "game/minigames/atm_screen.h"

#include <memory>
#include <string>

#include "game/gameplay/empty_dice_controller_widget.h"
#include "game/minigames/atm_minigame_manger.h"
#include "game/player/player_manager.h"

void ATMScreen::OnEnable() {
    if (auto* manager = ATMMinigameManger::Instance()) {
        manager->OnRollReady.Add(this, &ATMScreen::OnRollReady);
        manager->OnRollDone.Add(this, &ATMScreen::OnRollDone);
        manager->OnRollStart.Add(this, &ATMScreen::OnRollStart);
        subscribedManager_ = manager;
    }
    ShowDiceController(false);
    ShowCashWidget(false);
}

void ATMScreen::OnDisable() {
    if (auto* manager = dynamic_cast<ATMMinigameManger*>(subscribedManager_.Get())) {
        manager->OnRollReady.Remove(this, &ATMScreen::OnRollReady);
        manager->OnRollDone.Remove(this, &ATMScreen::OnRollDone);
        manager->OnRollStart.Remove(this, &ATMScreen::OnRollStart);
    }
    subscribedManager_.Reset();
}

void ATMScreen::ShowDiceController(bool show) {
    if (auto* widget = diceController.Get()) widget->gameObject()->SetActive(show);
}

void ATMScreen::ShowCashWidget(bool show) {
    if (auto* widget = cashWidget.Get()) widget->gameObject()->SetActive(show);
}

void ATMPopup::OnEnable() {
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Viewed Pop Up", PropertyTable{{"Source", std::string("ATM Machine")}});
}

void ATMPopup::OnInfoButton() {
    if (auto* panel = infoPanel.Get()) panel->SetActive(true);
}

void ATMPopup::OnPointerReleased() {
    if (auto* panel = infoPanel.Get(); panel && panel->activeSelf()) panel->SetActive(false);
}

void ATMWinnersPopup::Init() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    FillInScrollItemsData(&player->cashoutWinners, WinnerEntry::WinnerType::Cashout);
    player->TrackEvent("Viewed Pop up", PropertyTable{{"Source", std::string("ATM Cashout Winners")}});
}

void ATMWinnersPopup::FillInScrollItemsData(const std::vector<WinnerData>* winners, WinnerEntry::WinnerType type) {
    // An empty answer keeps the rows of the last fill.
    if (!winners || winners->empty()) return;
    std::vector<ScrollRectInfinitePool::Record> records;
    records.reserve(winners->size());
    for (const auto& winner : *winners) {
        auto record = std::make_shared<WinnerEntry::WinnerEntryData>();
        record->data = winner;
        record->type = type;
        records.push_back(std::move(record));
    }
    if (auto* list = scrollRect.Get()) list->SetData(std::move(records));
}
