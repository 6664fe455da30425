#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class App;

// Base of everything that lives in a scene. Owned by its scene, parent object or the persistent set;
// everyone else refers to it through Ref<T>, which reads empty once the object is destroyed.
class Object {
public:
    Object();
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return instanceId_; }
    // True once the object's destruction has run (after its OnDestroy), before its memory goes.
    bool IsDestroyed() const { return destroyed_; }
    // True from the moment Destroy was asked for, or its destruction began.
    bool IsDestroying() const { return destroying_ || destroyQueued_ || destroyed_; }
    const std::weak_ptr<Object>& WeakSelf() const { return weakSelf_; }

protected:
    friend class App;
    friend class GameObject;
    template <class T>
    friend class Ref;

    std::weak_ptr<Object> weakSelf_;
    uint64_t instanceId_;
    bool destroyQueued_ = false;  // Destroy asked for; it takes effect at the end of the frame
    bool destroying_ = false;     // OnDisable and OnDestroy are running
    bool destroyed_ = false;
};

// Weak handle to an engine object: empty once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: implicit like a pointer
        if (object) ptr_ = std::static_pointer_cast<T>(static_cast<Object*>(object)->WeakSelf().lock());
    }
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : ptr_(other.Weak()) {}

    T* Get() const {
        T* p = ptr_.lock().get();
        return p && !static_cast<const Object*>(p)->IsDestroyed() ? p : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { ptr_.reset(); }
    const std::weak_ptr<T>& Weak() const { return ptr_; }

private:
    std::weak_ptr<T> ptr_;
};

}  // namespace engine
