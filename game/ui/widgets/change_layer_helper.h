#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/core/utils.h"

// Moves its object and everything below it onto another render layer and back.
class ChangeLayerHelper : public engine::Component {
public:
    int originalLayer = 0;

    void ChangeLayer(int layer) { Utils::ChangeLayerRecursive(gameObject(), layer); }
    void RevertChangeLayer() { Utils::ChangeLayerRecursive(gameObject(), originalLayer); }

protected:
    void Awake() override { originalLayer = gameObject()->layer; }
};
