/*
 * Keeps the text information of the last regeneration and hands it to each effect that asks until
 * the label's properties change.
 */
#include "game/ui/text/text_helper_combinator.h"

#include "engine/core/game_object.h"

engine::Text* TextHelperCombinator::text() {
    if (!_text) _text = GetComponent<engine::Text>();
    return _text.Get();
}

engine::TextInfo* TextHelperCombinator::GetInfo(const TextHelper*) {
    engine::Text* label = text();
    if (!label) return nullptr;
    // An empty text is not reused: zero characters regenerate the label on every request.
    if (info && info->characterCount > 0 && !label->havePropertiesChanged()) return info;
    label->ForceMeshUpdate();
    info = &label->textInfo();
    return info;
}
