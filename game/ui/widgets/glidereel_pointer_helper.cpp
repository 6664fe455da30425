/*
 * Turns a right click into a selection of the element held in songData.
 */
#include "game/ui/widgets/glidereel_pointer_helper.h"

void Glidereel_PointerHelper::OnPointerClick(engine::PointerEventData& eventData) {
    if (eventData.button != engine::PointerButton::Right) return;
    if (auto* element = songData.Get()) element->SelectThisImageOnly_Click();
}
