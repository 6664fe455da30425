/*
 * Shows a number as decimal text in its label, doing nothing without one.
 */
#include "game/board/board_object_counter.h"

#include <string>

void BoardObjectCounter::UpdateCounter(int32_t amount) {
    if (engine::Text* text = counterText.Get()) text->SetText(std::to_string(amount));
}
