/*
 * Hides both message texts and the bubble image on each call, skipping a reference that is not
 * set.
 */
#include "game/store/ad_view_button.h"

#include "engine/core/game_object.h"

void AdViewButton::SetMessage(MessageType /*msgType*/) {
    if (auto* text = moreRollsMessageText.Get()) text->gameObject()->SetActive(false);
    if (auto* text = lowOnRollsMessageText.Get()) text->gameObject()->SetActive(false);
    if (auto* image = messageImage.Get()) image->gameObject()->SetActive(false);
}
