#include "game/store/membership_card_button.h"

#include "game/player/player_manager.h"

void MembershipCardButton::OnEndCollect() {
    auto* player = PlayerManager::Instance();
    auto* slider = progressSlider.Get();
    if (!player || !slider || !player->membershipCardData) return;
    const MembershipCardData& card = *player->membershipCardData;
    if (card.cardHolderStatus != GlobalEnums::MembershipCardHolderStatus::REVEALED) return;
    slider->SetValue(static_cast<float>(card.collectedPiecesSet.size()) /
                     static_cast<float>(PlayerManager::membershipCardPuzzlePiecesCount));
}
