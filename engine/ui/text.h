#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace engine {

// A text element; headless, it holds what game code sets.
class Text : public Component {
public:
    std::string text;
    Color color = Color::White();
};

}  // namespace engine
