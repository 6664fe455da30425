#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// Writes a number into the label of its object when a value event of the assets calls it.
class TextValueChange : public engine::Component {
public:
    engine::Ref<engine::Text> valueText;

    // The value as decimal text in its shortest form.
    void TextUpdate(float value);

protected:
    void Start() override { valueText = GetComponent<engine::Text>(); }
};
