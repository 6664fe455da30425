/*
 * Keeps the scene tree and its components consistent. Parents own their children and the App's
 * root list owns the top objects through shared pointers, while links upward and to transforms are
 * raw and must be updated with every move. The active state is cached per object and pushed down
 * the tree when a flag or parent changes, which is also where components get their active and
 * inactive notices. Component calls that need the App, such as coroutines, are forwarded from
 * here.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/transform.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Incremented before use, so the first object gets id 1.
uint64_t g_nextInstanceId = 0;
}

Object::Object() : instanceId_(++g_nextInstanceId) {}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    App* app = App::Current();
    auto go = std::make_shared<GameObject>();
    go->weakSelf_ = go;
    go->name = std::move(name);
    GameObject* raw = go.get();
    if (parent) {
        raw->parent_ = parent;
        // The cached state is taken straight from the parent; there are no components or children
        // to notify yet.
        raw->activeInHierarchy_ = parent->activeInHierarchy();
        parent->children_.push_back(std::move(go));
    } else if (app) {
        app->roots_.push_back(std::move(go));
    }
    // Added after the parent link is set, because AttachComponent reads the parent's transform
    // from it.
    raw->AddComponent<Transform>();
    return raw;
}

bool GameObject::activeInHierarchy() const { return activeInHierarchy_ && !destroyed_; }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    // A root is treated as having an active parent.
    UpdateActiveState(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveState(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // No change here means none below, so the subtree is skipped. Setting a child active under an
    // inactive parent gives false && true, which equals the cached false, and nobody is notified.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Snapshots: a handler may destroy its own component or object (or add ones) while this runs.
    App* app = App::Current();
    if (app && !components_.empty()) {
        std::vector<std::shared_ptr<Component>> components = components_;
        for (auto& c : components) {
            if (c->IsDestroyed() || c->destroying_) continue;
            if (now)
                app->OnBecameActive(c.get());
            else
                app->OnBecameInactive(c.get());
        }
    }
    if (children_.empty()) return;
    std::vector<std::shared_ptr<GameObject>> children = children_;
    // A handler may have moved or destroyed a child, hence the checks. The member is read again
    // for each child, since a handler may also have switched this object back.
    for (auto& child : children)
        if (!child->destroyed_ && child->parent_ == this) child->UpdateActiveState(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_ || destroyed_) return;
    // A cycle would make the upward walks, such as root(), run forever.
    for (GameObject* above = parent; above; above = above->parent_)
        if (above == this) {
            Log::Warning("SetParent refused: " + name + " cannot move under itself or its own descendant");
            return;
        }
    App* app = App::Current();
    // Holds the object alive while it is in neither list.
    std::shared_ptr<GameObject> self = std::static_pointer_cast<GameObject>(weakSelf_.lock());
    auto& from = parent_ ? parent_->children_ : app->roots_;
    from.erase(std::remove(from.begin(), from.end(), self), from.end());
    parent_ = parent;
    if (transform_) {
        transform_->parent_ = parent ? parent->transform_ : nullptr;
        transform_->ParentChanged();
    }
    if (parent) {
        // An object placed under a parent loses its own persistent flag; moving it back to the
        // root does not restore it.
        persistent_ = false;
        parent->children_.push_back(self);
    } else {
        app->roots_.push_back(self);
    }
    // Runs last, so handlers see the object in its new place.
    UpdateActiveState(parent ? parent->activeInHierarchy_ : true);
}

// Looks at direct children only and returns the first match in sibling order.
GameObject* GameObject::FindChild(const std::string& childName) const {
    for (auto& c : children_)
        if (c->name == childName && !c->IsDestroyed()) return c.get();
    return nullptr;
}

void GameObject::SetAsLastSibling() {
    auto& list = parent_ ? parent_->children_ : App::Current()->roots_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == this) {
            auto self = std::move(*it);
            list.erase(it);
            list.push_back(std::move(self));
            return;
        }
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : App::Current()->roots_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == this) {
            auto self = std::move(*it);
            list.erase(it);
            // Clamped after removal, so index is the final position. With A B C D, moving A to 2
            // gives B C A D; moving it to 9 clamps to 3, the end.
            size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), list.size());
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
            return;
        }
}

int GameObject::GetSiblingIndex() const {
    auto& list = parent_ ? parent_->children_ : App::Current()->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    // The object is in neither its parent's children nor the root list.
    return -1;
}

GameObject* GameObject::root() {
    GameObject* r = this;
    while (r->parent_) r = r->parent_;
    return r;
}

bool GameObject::QueuedForDestruction() const {
    for (const GameObject* node = this; node; node = node->parent_)
        if (node->IsDestroying()) return true;
    return false;
}

bool Component::QueuedForDestruction() const {
    return IsDestroying() || (gameObject_ && gameObject_->QueuedForDestruction());
}

void GameObject::AttachComponent(std::shared_ptr<Component> component) {
    component->weakSelf_ = component;
    component->gameObject_ = this;
    Component* raw = component.get();
    App* app = App::Current();
    if (auto* t = dynamic_cast<Transform*>(raw)) {
        if (transform_) {
            // A specialised transform takes the place (and the pose) of the one the object was made with.
            // Whoever followed the old one (and so the objects below it) must look again.
            transform_->ParentChanged();
            t->CopyPoseFrom(*transform_);
            for (auto it = components_.begin(); it != components_.end(); ++it)
                if (it->get() == transform_) {
                    (*it)->destroyed_ = true;
                    if (app) {
                        // The graveyard takes ownership, so the old transform is not freed here
                        // while raw pointers may still refer to it.
                        app->graveyard_.push_back(std::move(*it));
                        app->componentsDirty_ = true;
                    }
                    components_.erase(it);
                    break;
                }
        }
        transform_ = t;
        t->parent_ = parent_ ? parent_->transform_ : nullptr;
        // The children cached the old transform as their parent and must be pointed at the new
        // one.
        for (auto& child : children_)
            if (child->transform_) child->transform_->parent_ = t;
        // The transform is kept first in the component list.
        components_.insert(components_.begin(), std::move(component));
    } else {
        components_.push_back(std::move(component));
    }
    // Registered last, because outside a build the component may wake here and must find its
    // object and transform in place.
    if (app) app->RegisterComponent(raw, !app->Building());
}

const std::string& Component::name() const {
    // Static because a reference is returned, which must outlive the call.
    static const std::string empty;
    return gameObject_ ? gameObject_->name : empty;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    App* app = App::Current();
    // Before Awake or on an inactive object only the flag changes; no callback runs.
    if (!app || !awoken_ || !gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (enabled)
        app->OnBecameActive(this);
    else if (enabledCalled_) {
        // Cleared first, so code reached from OnDisable already sees the OnEnable as matched.
        enabledCalled_ = false;
        OnDisable();
    }
}

uint64_t Component::StartCoroutine(Coroutine coroutine) {
    App* app = App::Current();
    // A refused coroutine never runs a line: it is created suspended and destroyed with the
    // parameter. The enabled flag is not tested, so a disabled component can still start one.
    if (!app || destroyed_ || !gameObject_ || !gameObject_->activeInHierarchy()) return 0;
    return app->Coroutines().Start(this, std::move(coroutine));
}
void Component::StopCoroutine(uint64_t id) {
    if (App* app = App::Current()) app->Coroutines().Stop(id);
}
void Component::StopAllCoroutines() {
    if (App* app = App::Current()) app->Coroutines().StopAll(this);
}

}  // namespace engine
