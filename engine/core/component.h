#pragma once
#include <cstdint>
#include <string>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;

// A behaviour on a GameObject. Lifecycle: Awake (once) -> OnEnable -> Start (once, before the first
// Update) -> Update/FixedUpdate/LateUpdate while active and enabled -> OnDisable -> OnDestroy.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool HasAwoken() const { return awoken_; }
    bool HasStarted() const { return started_; }
    // True once Destroy was asked for this component or its object (or one above it).
    bool QueuedForDestruction() const;

    uint64_t StartCoroutine(Coroutine coroutine);
    void StopCoroutine(uint64_t id);
    void StopAllCoroutines();

    // Defined in game_object.h, which this header includes at its end: every user of this header
    // sees the definition, so no configuration depends on another unit emitting it.
    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class App;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
};

}  // namespace engine

// The definition of Component::GetComponent needs the complete GameObject.
#include "engine/core/game_object.h"  // IWYU pragma: export
