#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_template.h"

// The start scene's only component: creates the app-lifetime managers in order, queues the Landing
// screen and hands over to the game menu.
class StartScene : public engine::Component {
public:
    std::vector<engine::ObjectTemplate> objectsToLoad;

protected:
    void Start() override;
};
