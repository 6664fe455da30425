#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/app.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/core/debug_logs.h"

// Base of every manager: one live instance per class, reachable through Instance(). Nothing is made
// on demand; a destroyed instance counts as absent because the handle reads empty.
template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() { return _instance.Get(); }

protected:
    // The waking step. Managers that do more on waking override it and call this first; a duplicate
    // has its whole object destroyed, and what the override does after that goes with it.
    void Awake() override {
        if (T* live = _instance.Get(); live && live != static_cast<T*>(this)) {
            DebugLogs::Log("Duplicate manager removed: " + ClassName());
            engine::Destroy(gameObject());
            return;
        }
        _instance = static_cast<T*>(this);
        DebugLogs::Log("Manager awake: " + ClassName());
    }

    // The waking step of a manager that lives as long as the app. A duplicate is on its way out and
    // must not make its scene survive loads.
    void AwakePersistent() {
        Singleton<T>::Awake();
        if (IsInstance()) engine::DontDestroyOnLoad(gameObject());
    }

    bool IsInstance() const { return _instance.Get() == static_cast<const T*>(this); }

    static inline engine::Ref<T> _instance;

private:
    static std::string ClassName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                         std::free);
        return status == 0 && demangled ? demangled.get() : typeid(T).name();
    }
};
