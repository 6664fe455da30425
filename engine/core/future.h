#pragma once
#include <cassert>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// A value that arrives later on the main thread (an HTTP transfer, an asset load).
// Coroutines can co_await it; callbacks attached after completion run at once.
template <class T>
class Future {
public:
    struct State {
        std::optional<T> value;
        std::vector<std::function<void(const T&)>> callbacks;
    };

    Future() = default;
    explicit Future(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool Valid() const { return state_ != nullptr; }
    bool IsDone() const { return state_ && state_->value.has_value(); }
    const T& Get() const {
        assert(IsDone());
        return *state_->value;
    }
    void OnComplete(std::function<void(const T&)> callback) const {
        if (!state_) return;
        if (state_->value) {
            callback(*state_->value);
        } else {
            state_->callbacks.push_back(std::move(callback));
        }
    }

private:
    std::shared_ptr<State> state_;
};

template <class T>
class Promise {
public:
    Promise() : state_(std::make_shared<typename Future<T>::State>()) {}
    Future<T> GetFuture() const { return Future<T>(state_); }
    bool IsDone() const { return state_->value.has_value(); }
    // Completes the future once; later calls are ignored.
    void Resolve(T value) const {
        if (state_->value) return;
        state_->value = std::move(value);
        auto callbacks = std::move(state_->callbacks);
        state_->callbacks.clear();
        for (auto& cb : callbacks) cb(*state_->value);
    }

private:
    std::shared_ptr<typename Future<T>::State> state_;
};

}  // namespace engine
