#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// Synchronous multicast in subscription order. A raise works on a snapshot, so handlers may subscribe
// or unsubscribe while it runs; a subscription bound to an engine object is skipped once the object is
// gone. Add/Remove with (object, method) compare by identity and remove one copy, like delegates.
template <class... Args>
class Event {
public:
    using Token = uint64_t;

    Token Add(std::function<void(Args...)> handler) {
        Subscription s;
        s.handler = std::move(handler);
        s.token = ++nextToken_;
        Mutate([&](List& l) { l.push_back(std::move(s)); });
        return nextToken_;
    }
    void Remove(Token token) {
        Mutate([&](List& l) {
            for (auto it = l.begin(); it != l.end(); ++it)
                if (it->token == token) {
                    l.erase(it);
                    return;
                }
        });
    }

    template <class T>
    void Add(T* object, void (T::*method)(Args...)) {
        Subscription s;
        s.boundObject = object;
        s.bound = true;
        if constexpr (std::is_base_of_v<Object, T>) {
            s.alive = static_cast<Object*>(object)->WeakSelf();
            s.tracked = true;
        }
        s.handler = [object, method](Args... args) { (object->*method)(args...); };
        s.method = MethodKey(method);
        s.token = ++nextToken_;
        Mutate([&](List& l) { l.push_back(std::move(s)); });
    }
    // Removes the last matching subscription, as removing a delegate does.
    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        auto key = MethodKey(method);
        Mutate([&](List& l) {
            for (auto it = l.rbegin(); it != l.rend(); ++it)
                if (it->bound && it->boundObject == object && it->method == key) {
                    l.erase(std::next(it).base());
                    return;
                }
        });
    }

    bool HasSubscribers() const { return list_ && !list_->empty(); }
    size_t SubscriberCount() const { return list_ ? list_->size() : 0; }
    void Clear() { list_.reset(); }

    void Raise(Args... args) const {
        if (!list_) return;
        auto snapshot = list_;  // shared, copied only when a handler changes the list
        for (auto& s : *snapshot) {
            if (s.tracked) {
                auto obj = s.alive.lock();
                if (!obj || obj->IsDestroyed()) continue;
            }
            s.handler(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Subscription {
        std::function<void(Args...)> handler;
        const void* boundObject = nullptr;
        std::weak_ptr<Object> alive;
        Key method{};
        Token token = 0;
        bool bound = false;
        bool tracked = false;
    };
    using List = std::vector<Subscription>;

    template <class M>
    static Key MethodKey(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    template <class F>
    void Mutate(F&& change) {
        auto fresh = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
        change(*fresh);
        list_ = std::move(fresh);
    }

    std::shared_ptr<const List> list_;
    Token nextToken_ = 0;
};

}  // namespace engine
