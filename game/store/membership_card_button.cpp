/*
 * Drives the tracker from the player's card record, which is looked up again on each call and
 * never kept here. The layouts and the countdown are polled every frame, while this code moves the
 * bar only on enable and when a collect animation lands, so the bar can trail the record until
 * then. With no card, both paths leave the view as it was.
 */
#include "game/store/membership_card_button.h"

#include <algorithm>

#include "game/core/server_time.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

namespace {

using Status = GlobalEnums::MembershipCardHolderStatus;

// Null when there is no player or no card, so a non-null card also proves that the player exists;
// UpdateLook and OnMCButton rely on that when they use the player unchecked.
const MembershipCardData* Card() {
    auto* player = PlayerManager::Instance();
    return player && player->membershipCardData ? &*player->membershipCardData : nullptr;
}

}  // namespace

void MembershipCardButton::OnEnable() { UpdateProgress(); }

void MembershipCardButton::Start() {
    if (auto* slider = progressSlider.Get()) slider->interactable = false;
    UpdateLook();
}

void MembershipCardButton::Update() { UpdateLook(); }

void MembershipCardButton::OnEndCollect() { UpdateProgress(); }

void MembershipCardButton::UpdateProgress() {
    const auto* card = Card();
    auto* slider = progressSlider.Get();
    if (!card || !slider || card->cardHolderStatus != Status::REVEALED) return;
    // Both counts are cast before the division, because whole-number division would give 0 for a
    // part-filled card. Three pieces out of six give 0.5.
    slider->SetValue(static_cast<float>(card->collectedPiecesSet.size()) /
                     static_cast<float>(PlayerManager::membershipCardPuzzlePiecesCount));
}

void MembershipCardButton::UpdateLook() {
    const auto* card = Card();
    if (!card) return;
    auto* player = PlayerManager::Instance();
    switch (card->cardHolderStatus) {
        case Status::REVEALED: {
            const bool complete = player->IsMembershipCardComplete();
            if (auto* available = availableLayout.Get()) available->SetActive(!complete);
            if (auto* done = completeLayout.Get()) done->SetActive(complete);
            if (complete)
                if (auto* timer = completeTimerText.Get())
                    timer->SetText(ServerTime::GetTimeAsString(
                        std::max<int64_t>(0, card->expirationDate - ServerTime::Current())));
            break;
        }
        case Status::LOCKED:
            // The parent is switched off, not just this object, and nothing in this class switches
            // it on again.
            if (auto* parent = transform()->parent()) parent->gameObject()->SetActive(false);
            break;
        case Status::MYSTERY_BOX:
            break;
    }
}

void MembershipCardButton::OnMCButton() {
    auto* player = PlayerManager::Instance();
    auto* ui = UIManager::Instance();
    const auto* card = Card();
    if (card && ui && card->cardHolderStatus == Status::REVEALED)
        ui->ShowPopup(player->IsMembershipCardComplete() ? GlobalEnums::UIPopupId::MembershipCardCompletePopup
                                                         : GlobalEnums::UIPopupId::MembershipCardRevealedPopup,
                      false);
    // The tap is reported whether or not a popup was opened, so from here on only the player is
    // required.
    if (!player) return;
    auto* session = GameplayManager::Instance();
    // The session lives only while a world is played.
    const std::string source = session ? player->GetWorldFriendlyName(session->WorldId()) : "Homepage";
    player->TrackEvent("Clicked Tracker", PropertyTable{{"Type", std::string("Membership Card Tracker")},
                                                        {"Source", source}});
}
