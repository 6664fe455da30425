#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "engine/ui/text_info.h"

class TextHelper;

// Lets several effects on one label share one regeneration of its geometry per change.
class TextHelperCombinator : public engine::Component {
public:
    // The label on the same object, looked up on first use.
    engine::Text* text();
    // The last shared regeneration while the label has not changed since; otherwise regenerates the
    // label (respecting its active state) and answers the fresh information.
    engine::TextInfo* GetInfo(const TextHelper* asking);

private:
    engine::Ref<engine::Text> _text;
    engine::TextInfo* info = nullptr;
};
