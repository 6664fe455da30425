#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/math/color.h"

namespace engine {

class App;

// A value a tween can interpolate: T * float and T + T.
template <class T>
concept Tweenable = std::copyable<T> && requires(T a, float f) {
    { a* f + a } -> std::convertible_to<T>;
};

// Plays every live tween and sequence of one app: a per-app service (App::Extension<TweenRunner>()),
// ticked in the frame's Sequences phase with the scaled or unscaled delta each tween asked for.
//
// Re-entrancy, from any callback the runner calls:
//  - Kill takes effect at once (the tween stops where it is; nothing of it runs afterwards); its memory is
//    released after the tick, so handles and running code stay valid.
//  - A tween or sequence made during a tick first plays on the next tick.
// Allocation happens only when tweens are made, added to a sequence or released; a running tween
// allocates nothing per frame.
class TweenRunner {
public:
    explicit TweenRunner(App& app);
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // Takes ownership of a new root tween; the handle-facing factories call this.
    std::weak_ptr<detail::TweenCore> Add(std::shared_ptr<detail::TweenCore> tween);
    void Tick(float dt, float unscaledDt);

    // Kills root tweens (linked to owner, or all); complete = true completes them first.
    int KillAll(bool complete);
    int Kill(const Object* owner, bool complete);
    int ActiveCount() const;

    // Runs an operation on a tween that may call back into user code, keeping memory until it returns.
    void CompleteRoot(detail::TweenCore& root);
    void KillRoot(detail::TweenCore& root, bool complete);
    // A root was nested in a sequence (or otherwise stopped being the runner's to play).
    void Changed();

private:
    struct Busy;
    void Release();  // drops dead and nested entries when no tick or operation is on the stack
    static bool LinkGone(const detail::TweenCore& t);
    static bool LinkInactive(const detail::TweenCore& t);

    void Finish(detail::TweenCore& root);

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    std::vector<std::shared_ptr<detail::TweenCore>> released_;  // freed outside the loop over tweens_
    int depth_ = 0;
    bool dirty_ = false;
};

// The factories. Each uses the current app's runner; without an app they return an inactive handle.
//
//   Tweens::To(&x, 5.0f, 0.3f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Tweens::To([&] { return pos; }, [&](Vector3 v) { pos = v; }, target, 1.0f).SetLink(gameObject);
//   Tweens::Sequence().Append(a).Join(b).AppendInterval(0.5f).AppendCallback(done).SetLoops(2,
//   LoopType::Yoyo);
//
// Values: float or any type with T + T and T * float (Vector2/3/4, Color, ...). The start value is read
// from the getter when the tween leaves its delay (inside a sequence: when the sequence reaches it), so
// tweens appended one after another on the same value chain naturally.
class Tweens {
public:
    template <Tweenable T>
    static Tween To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
        auto core = std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), end);
        core->duration = duration > 0 ? duration : 0;
        return Tween(Register(std::move(core)));
    }
    // Tweens the value at target, which must outlive the tween (link the tween to its owner).
    template <Tweenable T>
    static Tween To(T* target, T end, float duration) {
        return To<T>([target] { return *target; }, [target](T v) { *target = v; }, end, duration);
    }
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration) {
        return To<float>(std::move(getter), std::move(setter), end, duration);
    }
    // Only the alpha of a colour.
    static Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                         float duration);
    // A value from `from` to `to`, handed to onValue every frame (no getter needed).
    static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
    // Calls fn once after seconds (a tween of no value: link it, kill it, set its time like any other).
    static Tween DelayedCall(float seconds, std::function<void()> fn);
    // An empty sequence, playing from the next tick.
    static engine::Sequence Sequence();

    // Kill every root tween, or those linked to owner; the count killed.
    static int KillAll(bool complete = false);
    static int Kill(const Object* owner, bool complete = false);
    // Live root tweens and sequences (their nested tweens not counted).
    static int ActiveCount();

private:
    static std::weak_ptr<detail::TweenCore> Register(std::shared_ptr<detail::TweenCore> core);
};

}  // namespace engine
