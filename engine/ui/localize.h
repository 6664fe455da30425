#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {

class Text;

// Shows the translation of a term on the label of its object, when shown and when asked again.
// Hooks on onLocalize see the translation about to be shown and may rewrite it (to fill in
// placeholders); an empty translation (the term missing or translated as empty) leaves the label
// as it is.
class Localize : public Component {
public:
    Event<std::string&> onLocalize;

    const std::string& term() const { return term_; }
    // Changes the term and localises at once.
    void SetTerm(std::string term);
    // Localises again; unless forced, only while the component is active and enabled.
    void OnLocalize(bool force = false);
    // The translation last shown (after the hooks).
    const std::string& translation() const { return translation_; }

protected:
    void OnEnable() override { OnLocalize(); }

private:
    std::string term_;
    std::string translation_;
};

}  // namespace engine
