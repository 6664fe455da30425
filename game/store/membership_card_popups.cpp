/*
 * Fills the card's three popups from the player's record. Opening the revealed or the completion
 * popup uses up a flag on the UI manager that decides whether the reveal event is raised. The two
 * countdowns share one time calculation and are refreshed every frame, one by writing the text
 * directly and the other by localising it again and filling a placeholder.
 */
#include "game/store/membership_card_popups.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "game/core/server_time.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"

namespace {

using Status = GlobalEnums::MembershipCardHolderStatus;

// Time left on a revealed complete card, never below zero; none for any other card.
std::optional<std::string> CompleteCardTimeLeft() {
    auto* player = PlayerManager::Instance();
    if (!player || !player->membershipCardData || !player->IsMembershipCardComplete()) return std::nullopt;
    // The difference turns negative once the card has expired: an expiration of 1000 at server
    // time 1030 gives -30, which the clamp below turns into 0.
    const int64_t left = player->membershipCardData->expirationDate - ServerTime::Current();
    return ServerTime::GetTimeAsString(std::max<int64_t>(0, left));
}

// Raises the reveal when the roll loop asked for it, and clears the ask either way.
void RevealOnce(bool& flag, engine::Event<>& reveal) {
    // The flag is the UI manager's own, passed by reference, so clearing it here is what keeps the
    // next opening from raising the event again.
    if (flag) reveal.Raise();
    flag = false;
}

}  // namespace

// ---------------------------------------------------------------- revealed card (24)

void MembershipCardRevealedPopup::OnEnable() {
    if (auto* ui = UIManager::Instance()) RevealOnce(ui->doRevealMembershipCardRevealedPopup, OnReveal);
    auto* player = PlayerManager::Instance();
    const auto* card = player && player->membershipCardData ? &*player->membershipCardData : nullptr;
    // Each piece present is set either on or off, so nothing from an earlier opening lingers. With
    // no card they are all switched off.
    for (std::size_t i = 0; i < puzzlePieces.size(); ++i) {
        auto* piece = puzzlePieces[i].Get();
        if (!piece) continue;
        const int32_t number = static_cast<int32_t>(i) + 1;
        piece->SetActive(card && std::find(card->collectedPiecesSet.begin(), card->collectedPiecesSet.end(),
                                           number) != card->collectedPiecesSet.end());
    }
    // The count may have changed since the popup was last open, so the text is localised again on
    // each opening.
    if (auto* text = puzzlePiecesCountText.Get()) text->OnLocalize(true);
}

void MembershipCardRevealedPopup::OnUpdatePuzzlePiecesCountText(std::string& translation) {
    auto* player = PlayerManager::Instance();
    // A missing card counts as zero pieces, so the placeholders are still replaced and do not show
    // up raw in the text.
    const std::size_t collected =
        player && player->membershipCardData ? player->membershipCardData->collectedPiecesSet.size() : 0;
    TextPlaceholders::Fill(translation, "{PP1}", std::to_string(collected));
    TextPlaceholders::Fill(translation, "{PP2}", std::to_string(PlayerManager::membershipCardPuzzlePiecesCount));
}

// ---------------------------------------------------------------- completion reveal (25)

void MembershipCardCompleteRevealPopup::OnEnable() {
    if (auto* ui = UIManager::Instance()) RevealOnce(ui->doRevealMembershipCardCompletePopup, OnReveal);
}

void MembershipCardCompleteRevealPopup::Update() {
    auto* text = expireTimeText.Get();
    if (!text) return;
    // When there is no time to show, the text keeps what it last displayed.
    if (auto left = CompleteCardTimeLeft()) text->SetText(*left);
}

void MembershipCardCompleteRevealPopup::OnContinueButton() {
    // Outside a world there is no session to tell, and the button just closes the popup.
    if (auto* session = GameplayManager::Instance()) session->OnMCHCompletedClose();
    OnCloseButton();
}

// ---------------------------------------------------------------- complete card (26)

void MembershipCardCompletePopup::Update() {
    // Localising every frame is what makes the countdown tick, since the time is put in while the
    // translation is being filled.
    if (auto* text = expireTimeText.Get()) text->OnLocalize();
}

void MembershipCardCompletePopup::OnUpdateExpireTimeText(std::string& translation) {
    // Without a complete card the translation is left untouched, placeholder included.
    if (auto left = CompleteCardTimeLeft())
        TextPlaceholders::Fill(translation, "{EXPIRE_TIME}", *left);
}
