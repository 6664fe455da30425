#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/future.h"

namespace engine {

class Component;
class CoroutineScheduler;

// What a suspended coroutine waits for. Every wait lasts at least one frame.
struct CoroutineWait {
    enum class Kind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Condition, Child };
    Kind kind = Kind::None;
    uint64_t minFrame = 0;  // not resumed before this frame
    double until = 0.0;     // for the timed waits, on the matching clock
    std::function<bool()> condition;
};

// A cooperative task run by the main loop, owned by a component (Component::StartCoroutine).
class Coroutine {
public:
    struct promise_type {
        CoroutineWait wait;
        std::coroutine_handle<promise_type> child;  // a nested coroutine this one waits for
        bool failed = false;

        Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Coroutine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // co_await on another coroutine: starts it at once and resumes when it has ended.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
uint64_t CurrentFrame();
double CurrentScaledTime();
double CurrentRealTime();
// Suspends with the given wait filled in.
struct WaitAwaiter {
    CoroutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) {
        wait.minFrame = CurrentFrame() + 1;
        h.promise().wait = std::move(wait);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter NextFrame() { return {{CoroutineWait::Kind::NextFrame, 0, 0.0, {}}}; }
inline detail::WaitAwaiter WaitForEndOfFrame() { return {{CoroutineWait::Kind::EndOfFrame, 0, 0.0, {}}}; }
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
    return {{CoroutineWait::Kind::ScaledSeconds, 0, detail::CurrentScaledTime() + seconds, {}}};
}
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {{CoroutineWait::Kind::RealSeconds, 0, detail::CurrentRealTime() + seconds, {}}};
}
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {{CoroutineWait::Kind::Condition, 0, 0.0, std::move(condition)}};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return {{CoroutineWait::Kind::Condition, 0, 0.0, [c = std::move(condition)] { return !c(); }}};
}

// co_await on an engine future: resumes (at least one frame later) with its value.
template <class T>
struct FutureAwaiter {
    Future<T> future;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) {
        auto& w = h.promise().wait;
        w.kind = CoroutineWait::Kind::Condition;
        w.minFrame = detail::CurrentFrame() + 1;
        w.condition = [f = future] { return f.IsDone(); };
    }
    const T& await_resume() const { return future.Get(); }
};
template <class T>
FutureAwaiter<T> operator co_await(Future<T> future) {
    return {std::move(future)};
}

// Runs the coroutines of every component; the frame steps it twice (main phase and end of frame).
class CoroutineScheduler {
public:
    ~CoroutineScheduler();
    uint64_t Start(Component* owner, Coroutine coroutine);
    void Stop(uint64_t id);
    void StopAll(const Component* owner);
    void StepMain();
    void StepEndOfFrame();
    size_t RunningCount() const { return entries_.size(); }

private:
    struct Entry {
        Coroutine::Handle handle;
        const Component* owner;
        std::weak_ptr<class Object> ownerAlive;
        uint64_t id;
        bool dead;
    };
    void Step(bool endOfFrame);
    static bool Ready(const CoroutineWait& w, bool endOfFrame);
    static void DestroyChain(Coroutine::Handle h);
    static bool OwnerRuns(const Entry& e);
    void Kill(Entry& e);

    std::vector<Entry> entries_;
    uint64_t nextId_ = 0;
    uint64_t runningId_ = 0;
    bool stepping_ = false;
};

}  // namespace engine
