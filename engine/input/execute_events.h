#pragma once
#include "engine/core/game_object.h"

namespace engine {

// Delivery of events to handler interfaces on objects.
class ExecuteEvents {
public:
    template <class Handler>
    static bool HasHandler(const GameObject* object) {
        if (!object) return false;
        for (auto& c : object->components())
            if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return true;
        return false;
    }
    // The object, or the nearest one above it, with an enabled handler.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* object) {
        for (GameObject* at = object; at; at = at->parent())
            if (HasHandler<Handler>(at)) return at;
        return nullptr;
    }
    // Calls f on every enabled handler of the object; true when there was one.
    template <class Handler, class F>
    static bool Execute(GameObject* object, F&& f) {
        if (!object || object->IsDestroyed()) return false;
        bool any = false;
        const auto& components = object->components();
        for (size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            auto* handler = dynamic_cast<Handler*>(c);
            if (!handler || !c->isActiveAndEnabled()) continue;
            f(*handler);
            any = true;
        }
        return any;
    }
    // Executes on the object or the nearest one above it that handles the event; returns that object.
    template <class Handler, class F>
    static GameObject* ExecuteHierarchy(GameObject* object, F&& f) {
        for (GameObject* at = object; at; at = at->parent())
            if (Execute<Handler>(at, f)) return at;
        return nullptr;
    }
};

}  // namespace engine
