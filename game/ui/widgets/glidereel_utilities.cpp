/*
 * Walks the child lists of objects and holds the alphabet used for group buttons. The active-child
 * count is the length of the list from GetActiveChild, so both follow the same test. A null parent
 * gives an empty list or zero.
 */
#include "game/ui/widgets/glidereel_utilities.h"

namespace {
// Goes depth first and uses parent unchecked; GetChildren tests it before the first call.
void Collect(const engine::GameObject* parent, bool recursive, std::vector<engine::GameObject*>& out) {
    for (auto& child : parent->children()) {
        out.push_back(child.get());
        if (recursive) Collect(child.get(), true, out);
    }
}
}  // namespace

std::vector<engine::GameObject*> Glidereel_Utilities::GetChildren(const engine::GameObject* parent, bool recursive) {
    std::vector<engine::GameObject*> out;
    if (parent) Collect(parent, recursive, out);
    return out;
}

int Glidereel_Utilities::GetActiveChildCount(const engine::RectTransform* parent) {
    // The cast selects the Transform overload; without it this would call itself without end.
    return GetActiveChildCount(static_cast<const engine::Transform*>(parent));
}

int Glidereel_Utilities::GetActiveChildCount(const engine::Transform* parent) {
    return static_cast<int>(GetActiveChild(parent).size());
}

std::vector<engine::Transform*> Glidereel_Utilities::GetActiveChild(const engine::Transform* parent) {
    std::vector<engine::Transform*> out;
    if (!parent || !parent->gameObject()) return out;
    for (auto& child : parent->gameObject()->children())
        if (child->activeSelf() && !child->IsDestroying()) out.push_back(child->transform());
    return out;
}

const std::vector<std::string>& Glidereel_Utilities::ABC() {
    // Built once on the first call, so the returned reference stays valid. CreateGroups numbers
    // its buttons by this order.
    static const std::vector<std::string> letters = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                     "J", "K", "L", "M", "N", "Ñ", "O", "P", "Q",
                                                     "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    return letters;
}
