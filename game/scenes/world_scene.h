#pragma once
#include <string>

#include "engine/core/component.h"

namespace GameScenes {

// Until the roll loop runs a world, the world's scene begins the session-start popup sequence
// itself on its first entry of the app run, as the roll loop's session-start state will.
class WorldSessionStart : public engine::Component {
public:
    bool sequenceEnded = false;

protected:
    void Start() override;
};

// The scene of one world, named by its id.
void BuildWorldScene(const std::string& worldId);

}  // namespace GameScenes
