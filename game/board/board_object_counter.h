#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// A number over a board object (the super crown's rolls until it spawns).
class BoardObjectCounter : public engine::Component {
public:
    engine::Ref<engine::Text> counterText;

    void UpdateCounter(int32_t amount);
};
