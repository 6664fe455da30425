#pragma once
#include <functional>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// A clickable element: listeners run in the order they were added. Headless: tests and input
// code call Click().
class Button : public Component {
public:
    bool interactable = true;

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }
    // Runs the listeners when the button can be pressed: active, enabled and interactable.
    bool Click() {
        if (!interactable || !isActiveAndEnabled()) return false;
        auto listeners = listeners_;
        for (auto& l : listeners) l();
        return true;
    }

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
