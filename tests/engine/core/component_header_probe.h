#pragma once
// Sees nothing of the engine but the component header, as a component of the game that reaches a
// sibling component does.
#include "engine/core/component.h"

class HeaderOnlyProbe : public engine::Component {};
class HeaderOnlyNeighbour : public engine::Component {
public:
    // A lookup instantiated where only component.h is included.
    HeaderOnlyProbe* FindProbe() const;
};
