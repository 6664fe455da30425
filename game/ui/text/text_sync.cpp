/*
 * Copies the base label's current font size to the listed labels and regenerates each immediately.
 */
#include "game/ui/text/text_sync.h"

void TextSync::Start() {
    engine::Text* base = baseText.Get();
    if (!base) return;
    for (auto& copy : copyText) {
        if (engine::Text* label = copy.Get()) {
            label->SetFontSize(base->fontSize());
            label->ForceMeshUpdate();
        }
    }
}
