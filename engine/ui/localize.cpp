/*
 * Looks up the term, lets the onLocalize hooks edit the text in place, then stores the result and
 * passes it to the label.
 */
#include "engine/ui/localize.h"

#include "engine/core/game_object.h"
#include "engine/core/localization.h"
#include "engine/ui/text.h"

namespace engine {

void Localize::SetTerm(std::string term) {
    term_ = std::move(term);
    OnLocalize(true);
}

void Localize::OnLocalize(bool force) {
    if (!force && !isActiveAndEnabled()) return;
    if (term_.empty()) return;
    std::string text = Localization::GetTerm(term_).value_or("");
    onLocalize.Raise(text);
    // Tested after the hooks, so a hook can supply text for a missing term.
    if (text.empty()) return;
    translation_ = text;
    if (Text* label = GetComponent<Text>()) label->SetText(std::move(text));
}

}  // namespace engine
