#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// A point of an animation clip that calls the operation named functionName on the components of
// the animated object, with one of the parameters when the operation takes one.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

// Mixed into a component whose operations animation events call by name. The component names them
// once, usually in its constructor; a derived class naming the same function replaces the base's.
// Operations take nothing, an int, a float, a string or the whole event.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;

    // Runs the operation named by the event; false when this receiver has none of that name.
    bool ReceiveAnimationEvent(const AnimationEvent& event) {
        for (auto& [name, handler] : handlers_)
            if (name == event.functionName) {
                handler(event);
                return true;
            }
        return false;
    }
    bool HasAnimationEvent(std::string_view functionName) const {
        for (auto& entry : handlers_)
            if (entry.first == functionName) return true;
        return false;
    }

protected:
    AnimationEventReceiver() = default;
    AnimationEventReceiver(const AnimationEventReceiver&) = delete;
    AnimationEventReceiver& operator=(const AnimationEventReceiver&) = delete;

    template <class T, class... Args>
    void AddAnimationEvent(std::string functionName, void (T::*method)(Args...)) {
        static_assert(sizeof...(Args) <= 1, "an animation event passes at most one parameter");
        T* self = static_cast<T*>(this);
        AddAnimationEvent(std::move(functionName), [self, method](const AnimationEvent& e) {
            if constexpr (sizeof...(Args) == 0)
                (self->*method)();
            else
                (self->*method)(Parameter<std::decay_t<Args>...>(e));
        });
    }
    void AddAnimationEvent(std::string functionName, std::function<void(const AnimationEvent&)> handler) {
        for (auto& entry : handlers_)
            if (entry.first == functionName) {
                entry.second = std::move(handler);
                return;
            }
        handlers_.emplace_back(std::move(functionName), std::move(handler));
    }

private:
    template <class P>
    static const auto& Parameter(const AnimationEvent& e) {
        if constexpr (std::is_same_v<P, int>)
            return e.intParameter;
        else if constexpr (std::is_same_v<P, float>)
            return e.floatParameter;
        else if constexpr (std::is_same_v<P, std::string>)
            return e.stringParameter;
        else {
            static_assert(std::is_same_v<P, AnimationEvent>, "unsupported animation event parameter");
            return e;
        }
    }

    std::vector<std::pair<std::string, std::function<void(const AnimationEvent&)>>> handlers_;
};

}  // namespace engine
