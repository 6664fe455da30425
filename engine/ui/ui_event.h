#pragma once
#include <functional>

#include "engine/core/event.h"

namespace engine {

// A widget's event: listeners run in the order they were added, on a snapshot (a listener may add
// or remove listeners while it runs).
template <class... Args>
class UIEvent : public Event<Args...> {
public:
    using Token = typename Event<Args...>::Token;
    Token AddListener(std::function<void(Args...)> listener) { return this->Add(std::move(listener)); }
    void RemoveListener(Token token) { this->Remove(token); }
    void RemoveAllListeners() { this->Clear(); }
    void Invoke(Args... args) const { this->Raise(args...); }
    size_t ListenerCount() const { return this->SubscriberCount(); }
};

}  // namespace engine
