/*
 * Lists the tourneys a player has entered and reacts once to a session that has just ended.
 * Enabling the tab asks the player manager for the history; the answer rebuilds the rows in two
 * groups and then handles the ended session. Each row keeps its own copy of its entry and hands
 * taps back to the tab, which passes them on to the popups through the UI manager. The player
 * manager holds the shared state: the history, the selected entry and the ended session's data.
 */
#include "game/competitions/varnels_cash_results_tab.h"

#include <algorithm>

#include "engine/core/app.h"
#include "game/competitions/competition_texts.h"
#include "game/competitions/row_container.h"
#include "game/competitions/varnels_cash_screen.h"
#include "game/core/debug_logs.h"
#include "game/core/server_time.h"
#include "game/player/player_manager.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"

namespace {
using UIPopupId = GlobalEnums::UIPopupId;

// An object that is not assigned is skipped, so a row's layout may leave out any of these parts.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* go = object.Get()) go->SetActive(shown);
}
}  // namespace

// ------------------------------------------------------------------ a row

void TourneyResultsEntry::Awake() {
    // The callbacks put the numbers into the translated text each time it is localized, so
    // UpdateUI has to relocalize after the data changes.
    if (auto* seats = numberOfPlayersText.Get())
        seats->onLocalize.Add(this, &TourneyResultsEntry::OnUpdateNumberOfPlayersText);
    if (auto* time = timePassedText.Get()) time->onLocalize.Add(this, &TourneyResultsEntry::OnUpdateTimePassedText);
}

// Data and parent are stored before UpdateUI, because the localize callbacks it triggers read
// `tourneyData`. The row's data is a copy, so it does not depend on the history list staying
// alive.
void TourneyResultsEntry::SetData(const TourneyHistoryData& data, VarnelsCashScreenResultsTab* screen) {
    tourneyData = data;
    parentScreen = screen;
    UpdateUI();
}

void TourneyResultsEntry::UpdateUI() {
    if (!tourneyData) return;
    const auto& data = *tourneyData;
    for (auto& ref : tourneyNameText)
        if (auto* text = ref.Get()) text->SetText(data.tourneyName.value_or(""));
    if (data.backGroundAsset && !data.backGroundAsset->empty())
        background_.Show(tourneyBackgroundImage.Get(), *data.backGroundAsset, nullptr);
    if (auto* rank = rankText.Get()) rank->SetText(std::to_string(data.rank));

    // Any state other than "COMPLETE" gets the ongoing look. A prize counts only when its amount
    // is above zero, so an entry with a prize of 0 shows the no-reward element.
    const bool finished = data.state == "COMPLETE";
    const bool prizeWon = data.prize && data.prize->amount > 0;
    const bool hasPrize = finished && prizeWon;
    if (auto* seats = numberOfPlayersText.Get()) seats->OnLocalize(true);
    SetShown(ongoingText, !finished);
    if (auto* time = timePassedText.Get()) {
        time->OnLocalize(true);
        time->gameObject()->SetActive(finished);
    }
    SetShown(inProgressElement, !finished);
    SetShown(completedElement, finished);
    // A running event ends here: its reward elements and Collect button are left as they were.
    if (!finished) return;

    SetShown(completedNoRewardElement, !hasPrize);
    SetShown(completedRewardElement, hasPrize);
    // Only finished events reach this line, so Collect shows for a prize above zero that has not
    // been collected yet.
    if (auto* collect = collectButton.Get()) collect->gameObject()->SetActive(!data.rewardCollected && prizeWon);
    if (!data.prize) return;
    // Finds the label whose currency name equals the prize's code and writes the amount there; the
    // first match ends the search. A prize without a code matches no label. ATM_CASH is written as
    // short dollars, other currencies as the plain number.
    for (const auto& label : rewardElements) {
        if (!data.prize->currencyCode ||
            engine::EnumToName(label.currencyType) != std::string_view(*data.prize->currencyCode))
            continue;
        const bool cash = label.currencyType == GlobalEnums::CurrencyType::ATM_CASH;
        label.SetText(cash ? CompetitionTexts::ShortestDollars(data.prize->amount)
                           : std::to_string(data.prize->amount));
        break;
    }
}

// A running event shows taken and total seats, a finished one only the total: with 3 of 5 players
// the placeholder becomes "3/5", and after completion "5". In any other state the placeholder is
// not filled.
void TourneyResultsEntry::OnUpdateNumberOfPlayersText(std::string& translation) {
    if (!tourneyData) return;
    const auto& data = *tourneyData;
    if (data.state == "IN_PROGRESS")
        TextPlaceholders::Fill(translation, kSeatsPlaceholder,
                               std::to_string(data.currentPlayersCount) + "/" + std::to_string(data.totalPlayers));
    else if (data.state == "COMPLETE")
        TextPlaceholders::Fill(translation, kSeatsPlaceholder, std::to_string(data.totalPlayers));
}

void TourneyResultsEntry::OnUpdateTimePassedText(std::string& translation) {
    if (!tourneyData || tourneyData->state != "COMPLETE") return;
    // The time is counted from the event's start, not from its end.
    TextPlaceholders::Fill(translation, kTimePlaceholder,
                           ServerTime::GetPastTimeAsString(tourneyData->SecondsSinceStart(ServerTime::Current())));
}

void TourneyResultsEntry::OnEntryButton() {
    DebugLogs::Log("[TourneyResultsEntry] OnEntryButton()");
    if (auto* tab = parentScreen.Get()) tab->OnEntryTourneyButton(tourneyData);
}

void TourneyResultsEntry::OnCollectButton() {
    DebugLogs::Log("[TourneyResultsEntry] OnCollectButton()");
    if (auto* tab = parentScreen.Get()) tab->OnCollectTourneyButton(tourneyData, VarnelsCashScreenResultsTab::kResultsSource);
}

// ------------------------------------------------------------------ the tab

void VarnelsCashScreenResultsTab::OnEnable() {
    auto* player = PlayerManager::Instance();
    if (player) {
        // Listens before asking, so the answer cannot arrive unheard. The flag keeps a second
        // enable from adding the listener twice.
        if (!subscribed_) player->OnGetTourneyHistory.Add(this, &VarnelsCashScreenResultsTab::OnGetTourneyHistoryComplete);
        subscribed_ = true;
        player->GetTourneyHistory();
    }
    DestroyRows();
}

void VarnelsCashScreenResultsTab::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* player = PlayerManager::Instance())
        player->OnGetTourneyHistory.Remove(this, &VarnelsCashScreenResultsTab::OnGetTourneyHistoryComplete);
}

// The rows are rebuilt first, so the list is already current when an ended session opens a popup
// over it.
void VarnelsCashScreenResultsTab::OnGetTourneyHistoryComplete() {
    UpdateUI();
    CheckPlayerTourneyEndSession();
}

void VarnelsCashScreenResultsTab::UpdateUI() {
    DestroyRows();
    BuildList();
}

void VarnelsCashScreenResultsTab::DestroyRows() { RowContainer::Clear(resultsTourneyItemsParent.Get(), {}); }

void VarnelsCashScreenResultsTab::BuildList() {
    auto* player = PlayerManager::Instance();
    if (!player || !player->tourneyHistory || player->tourneyHistory->empty()) return;
    const auto& history = *player->tourneyHistory;
    // A group's label is made only when at least one entry has that state, so no label stands over
    // an empty group. Entries in any other state are not listed.
    const auto has = [&](const char* state) {
        return std::any_of(history.begin(), history.end(), [&](const TourneyHistoryData& h) { return h.state == state; });
    };
    if (has("IN_PROGRESS")) AddGroup(currentTournamentsLabel, "IN_PROGRESS");
    if (has("COMPLETE")) AddGroup(completedTournamentsLabel, "COMPLETE");
}

void VarnelsCashScreenResultsTab::AddGroup(const engine::ObjectTemplate& label, const char* state) {
    auto* parent = resultsTourneyItemsParent.Get();
    auto* player = PlayerManager::Instance();
    if (!parent || !player || !player->tourneyHistory) return;
    if (label)
        if (auto* copy = engine::Instantiate(label, parent)) copy->SetActive(true);
    if (!resultsTourneyEntryTemplate) return;
    // Walks the whole history for each group and keeps its order within the group.
    for (const auto& entry : *player->tourneyHistory) {
        if (entry.state != state) continue;
        auto* go = engine::Instantiate(resultsTourneyEntryTemplate, parent);
        if (auto* row = go ? go->GetComponent<TourneyResultsEntry>() : nullptr) row->SetData(entry, this);
    }
}

void VarnelsCashScreenResultsTab::OnEntryTourneyButton(const std::optional<TourneyHistoryData>& data) {
    auto* ui = UIManager::Instance();
    auto* player = PlayerManager::Instance();
    if (!data || !ui || !player) return;
    // The selection is stored before the popup is shown, so it is in place when the popup opens.
    player->selectedTourneyHistoryData = data;
    ui->ShowPopup(UIPopupId::TourneyLeaderboardPopup, true);
}

void VarnelsCashScreenResultsTab::OnCollectTourneyButton(const std::optional<TourneyHistoryData>& data,
                                                         const std::string& source) {
    if (auto* ui = UIManager::Instance()) ui->OnClaimTourneyRewardButton(data, source);
}

// Once per ended session: its refund offer when the server left it refundable, else its standings;
// then the screen goes back to the tourneys.
void VarnelsCashScreenResultsTab::CheckPlayerTourneyEndSession() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    if (const auto& ended = player->playerTourneyEndSessionData) {
        // Cleared before the search, so an earlier selection cannot be taken for the session that
        // just ended.
        player->selectedTourneyHistoryData.reset();
        if (player->tourneyHistory) {
            auto found = std::find_if(player->tourneyHistory->begin(), player->tourneyHistory->end(),
                                      [&](const TourneyHistoryData& h) { return h.eventId == ended->instanceId; });
            if (found != player->tourneyHistory->end()) player->selectedTourneyHistoryData = *found;
        }
        auto* ui = UIManager::Instance();
        const auto& selected = player->selectedTourneyHistoryData;
        // The session is not in the history: no popup opens, but the tab switch and the reset
        // below still happen.
        if (!selected) {
            DebugLogs::Log(
                "[tourney] VarnelsCashScreenResultsTab OnGetTourneyHistoryComplete(): selectedTourneyHistoryData is "
                "NULL !!!");
        } else if (PlayerManager::IsTourneyRefundable(selected)) {
            if (ui) ui->ShowTourneyRefundPopup(*selected);
        } else {
            if (ui) ui->ShowPopup(UIPopupId::TourneyLeaderboardPopup, true);
            // Only the standings branch is tracked; a refundable session sends no such event. A
            // missing prize is reported as 0.
            player->TrackEvent("Completed Varnel\u2019s Cash Entry",
                               PropertyTable{{"Status", std::string(selected->state == "COMPLETE" ? "Complete"
                                                                                                : "In Progress")},
                                             {"Place", int64_t{selected->rank}},
                                             {"Prize", int64_t{selected->prize ? selected->prize->amount : 0}}});
        }
        // The cast gives null when the screen is absent or of another type, and then the tab
        // simply stays as it is.
        if (auto* screen = ui ? dynamic_cast<VarnelsCashScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::VarnelsCashTournament))
                              : nullptr)
            if (auto* bar = screen->tabList.Get()) bar->SelectItem(GlobalEnums::TabItemId::VarnelsCashScreenTourneysTab);
        // This reset is what makes the handling happen once. A later history answer, such as the
        // one requested after a prize claim, finds no ended session and opens no popup.
        player->playerTourneyEndSessionData.reset();
    }
    // Runs on every history answer, with or without an ended session, since the player has the
    // results tab's list by now.
    player->DismissRedDot(GlobalEnums::RedDotSource::TourneyResults);
}
