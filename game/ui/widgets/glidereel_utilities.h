#pragma once
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

// Child-list helpers of the carousel.
class Glidereel_Utilities {
public:
    // The parent's children in sibling order, each followed by its own children when recursive.
    static std::vector<engine::GameObject*> GetChildren(const engine::GameObject* parent, bool recursive);
    // The number of active direct children.
    static int GetActiveChildCount(const engine::RectTransform* parent);
    static int GetActiveChildCount(const engine::Transform* parent);
    // The active direct children, in sibling order.
    static std::vector<engine::Transform*> GetActiveChild(const engine::Transform* parent);
    // The 27 group letters, Ñ after N, each as UTF-8.
    static const std::vector<std::string>& ABC();
    // The element at index, or none when index is outside the list.
    template <class T>
    static const T* TryGetElement(const std::vector<T>& list, int index) {
        if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
        return &list[static_cast<size_t>(index)];
    }
};
