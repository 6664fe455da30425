#pragma once
#include <initializer_list>

#include "engine/core/game_object.h"

// The lists of the competition views keep their row and label templates inside the container that
// holds the rows. Emptying such a container destroys the rows it made, never those templates.
namespace RowContainer {

// Destroys every child of the container except the kept ones (at the end of the frame, taking the
// rows out of the layout at once); returns how many went.
int Clear(engine::GameObject* container, std::initializer_list<const engine::GameObject*> keep);

}  // namespace RowContainer
