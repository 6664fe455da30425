/*
 * Formats the float through a stack buffer, independent of locale, and does nothing when no label
 * is held.
 */
#include "game/ui/text/text_value_change.h"

#include <charconv>
#include <string>

void TextValueChange::TextUpdate(float value) {
    engine::Text* label = valueText.Get();
    if (!label) return;
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    label->SetText(std::string(buffer, written.ptr));
}
