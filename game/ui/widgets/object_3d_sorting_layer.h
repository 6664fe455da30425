#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

// Draws its object's renderer on a named sorting layer, at an order within it.
class Object3DSortingLayer : public engine::Component {
public:
    std::string sortingLayerName;
    int orderInLayer = 0;

protected:
    void Awake() override {
        if (sortingLayerName.empty()) return;
        if (auto* renderer = GetComponent<engine::Renderer>()) {
            renderer->sortingLayerName = sortingLayerName;
            renderer->sortingOrder = orderInLayer;
        }
    }
};
