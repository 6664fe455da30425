#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// Gives a group of labels the font size of one label, once, when it starts.
class TextSync : public engine::Component {
public:
    engine::Ref<engine::Text> baseText;
    std::vector<engine::Ref<engine::Text>> copyText;

protected:
    void Start() override;
};
