#pragma once
#include <functional>
#include <string>

namespace engine {

class GameObject;

// An object template (prefab): a builder that fills a fresh root object with components and children.
// The builder decides the root's active state; Instantiate keeps it.
struct ObjectTemplate {
    std::string name;
    std::function<void(GameObject& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
