#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class App;
class Transform;

// A node of the scene tree: name, tag, layer, active flag, parent, ordered children, components.
class GameObject : public Object {
public:
    // A new root object in the current scene (or under parent). Outside a build its components wake as
    // they are added; inside Instantiate or a scene build they wake when the build ends.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    void SetParent(GameObject* parent);
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    GameObject* FindChild(const std::string& childName) const;
    // Moves the object to the end of its parent's children (drawn last, above its siblings).
    void SetAsLastSibling();
    int GetSiblingIndex() const;
    GameObject* root();
    // Moves the object to index (clamped) among its siblings; later siblings draw above earlier ones.
    void SetSiblingIndex(int index);
    // Never empty: every object is made with one, and a RectTransform added later replaces it.
    Transform* transform() const { return transform_; }
    // True once Destroy was asked for this object or one above it, or its destruction began.
    bool QueuedForDestruction() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        for (auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

private:
    friend class App;
    friend class Component;
    void AttachComponent(std::shared_ptr<Component> component);
    void UpdateActiveState(bool parentActive);

    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    Transform* transform_ = nullptr;
};

inline Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
