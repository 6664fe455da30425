#include "game/competitions/row_container.h"

#include <algorithm>
#include <vector>

#include "engine/core/app.h"

namespace RowContainer {

int Clear(engine::GameObject* container, std::initializer_list<const engine::GameObject*> keep) {
    if (!container) return 0;
    std::vector<engine::GameObject*> rows;
    for (auto& child : container->children())
        if (!child->IsDestroying() && std::find(keep.begin(), keep.end(), child.get()) == keep.end())
            rows.push_back(child.get());
    for (auto* row : rows) {
        // Out of the layout now; the object goes at the end of the frame.
        row->SetActive(false);
        engine::Destroy(row);
    }
    return static_cast<int>(rows.size());
}

}  // namespace RowContainer
