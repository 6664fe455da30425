/*
 * Requests one winners list when the button is enabled, shows the first winner's picture once the
 * list's completion event fires, and opens the matching popup on a press. The `type` field drives
 * all of it: the request, the event listened to, the list read and the popup opened. The lists
 * themselves stay in PlayerManager, and the handler reads them from there because the event
 * carries no data.
 */
#include "game/competitions/winners_button.h"

#include <optional>
#include <string>

#include "game/competitions/tournament_popup.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

namespace {

using TournamentType = GlobalEnums::TournamentType;
using UIPopupId = GlobalEnums::UIPopupId;

// Both OnEnable and OnDisable find the event through this, so `type` must not change while the
// button is enabled, or the handler would be removed from a different event than it was added to.
// Null comes back only for a value outside the enum.
engine::Event<>* CompletionOf(PlayerManager& player, WinnersButton::WinnersType type) {
    switch (type) {
        case WinnersButton::WinnersType::Cashout:
            return &player.OnGetCashoutWinnersComplete;
        case WinnersButton::WinnersType::CrownTournament:
            return &player.OnGetCrownTournamentWinnersComplete;
        case WinnersButton::WinnersType::CrownRoyale:
            return &player.OnGetCrownRoyaleWinnersComplete;
    }
    return nullptr;
}

// The first winner's picture address, none when the list is missing or empty.
std::optional<std::string> FirstPicture(const PlayerManager& player, WinnersButton::WinnersType type) {
    // Generic because it serves both tournament lists, which may be absent altogether; the
    // cash-out list is a plain container and is only tested for being empty.
    auto first = [](const auto& list) -> std::optional<std::string> {
        if (!list || list->empty()) return std::nullopt;
        // An empty string means there is a winner without a picture, which is different from no
        // winner at all: the caller shows a picture for the first and leaves the button alone for
        // the second.
        return list->front().profileImageUrl.value_or("");
    };
    switch (type) {
        case WinnersButton::WinnersType::Cashout:
            if (player.cashoutWinners.empty()) return std::nullopt;
            return player.cashoutWinners.front().profileImageUrl.value_or("");
        case WinnersButton::WinnersType::CrownTournament:
            return first(player.crownTournamentWinners);
        case WinnersButton::WinnersType::CrownRoyale:
            return first(player.crownRoyaleWinners);
    }
    return std::nullopt;
}

}  // namespace

void WinnersButton::OnEnable() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    switch (type) {
        case WinnersType::Cashout:
            player->GetCashoutWinners();
            break;
        case WinnersType::CrownTournament:
            player->GetCrownTournamentWinners();
            break;
        case WinnersType::CrownRoyale:
            player->GetCrownRoyaleWinners();
            break;
    }
    if (auto* completion = CompletionOf(*player, type)) {
        completion->Add(this, &WinnersButton::OnWinnersListComplete);
        subscribed_ = true;
    }
}

void WinnersButton::OnDisable() {
    // Without a player manager OnEnable adds no handler, so there is nothing to remove.
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* player = PlayerManager::Instance())
        if (auto* completion = CompletionOf(*player, type))
            completion->Remove(this, &WinnersButton::OnWinnersListComplete);
}

void WinnersButton::OnWinnersListComplete() {
    auto* player = PlayerManager::Instance();
    auto address = player ? FirstPicture(*player, type) : std::nullopt;
    // With no winners the image stays as it is.
    if (!address) return;
    picture_.Show(profileImage.Get(), *address, defaultSprite);
}

void WinnersButton::OnWinnersButton() {
    auto* ui = UIManager::Instance();
    if (!ui) return;
    if (type == WinnersType::Cashout) {
        ui->ShowPopup(UIPopupId::ATMWinnersPopup, true);
        return;
    }
    // Cash-out has returned above, so anything other than CrownRoyale counts as the crown
    // tournament from here on. The view is tracked only when ShowOnPage reports success.
    const bool royale = type == WinnersType::CrownRoyale;
    // Over the current popup: the leaderboard stays beneath the winners.
    if (!TournamentPopup::ShowOnPage(UIPopupId::TournamentWinnersPopup,
                                     royale ? TournamentType::ROYALE : TournamentType::CROWN, false))
        return;
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Viewed Pop Up",
                           PropertyTable{{"Source", std::string(royale ? "Crown Royale Winners"
                                                                       : "Crown Tournament Winners")}});
}
