/*
 * Copies the source once on enable, which picks up changes made while disabled, then follows the
 * change event until disabled.
 */
#include "game/ui/copy_text.h"

#include "engine/core/game_object.h"

void CopyText::OnEnable() {
    listening_ = engine::Text::TextChanged().Add([this](engine::Object* changed) { OnTextChanged(changed); });
    Copy();
}

void CopyText::OnDisable() {
    if (listening_) engine::Text::TextChanged().Remove(listening_);
    listening_ = 0;
}

void CopyText::OnTextChanged(engine::Object* changed) {
    // The event is shared by all texts, so changes of others are dropped here.
    if (changed && changed == copyFrom.Get()) Copy();
}

void CopyText::Copy() {
    auto* source = copyFrom.Get();
    auto* own = text.Get();
    if (!source || !own || own == source) return;
    own->SetText(source->text());
    own->ForceMeshUpdate();
}
