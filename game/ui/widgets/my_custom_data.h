#pragma once
#include <string>

#include "engine/core/component.h"

// The data of one carousel element: its title and its second (version) text. A carousel with
// elements of its own kind derives from it to add its fields.
class MyCustomData : public engine::Component {
public:
    std::string levelData;    // the title
    std::string versionData;  // the second text

    // What opening the element does in the kit itself: it only says so in the log.
    void LoadLevel();
};
