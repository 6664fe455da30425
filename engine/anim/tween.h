#pragma once
#include <functional>
#include <memory>

#include "engine/anim/ease.h"
#include "engine/anim/tween_core.h"
#include "engine/core/object.h"

namespace engine {

class Tween;
class Sequence;

namespace detail {

// What tween and sequence handles share. A handle is a weak reference: copying it is cheap, and once
// the tween is killed or completed (or its app is gone) every call is a no-op and IsActive reads false.
// Settings return the handle for chaining; set them before the tween starts playing.
// A tween nested in a sequence is driven by it: its controls (Kill, Complete, Pause, Play) do nothing,
// its settings are frozen, and it reads active for as long as its sequence lives.
template <class Self>
class TweenControls {
public:
    Self& SetEase(Ease ease);
    Self& SetDelay(float seconds);
    // count -1 loops forever (inside a sequence: once).
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    // true: real (unscaled) time, unaffected by the time scale.
    Self& SetUpdate(bool unscaledTime);
    // Killed, without callbacks, once the owner is destroyed; a GameObject* or Component* converts.
    Self& SetLink(const Ref<Object>& owner, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy);

    Self& OnStart(std::function<void()> fn);         // when it leaves its delay
    Self& OnUpdate(std::function<void()> fn);        // after every frame that moved it
    Self& OnStepComplete(std::function<void()> fn);  // at the end of each loop
    Self& OnComplete(std::function<void()> fn);      // once, at the end of the last loop
    Self& OnKill(std::function<void()> fn);          // when killed or completed (not on link loss)

    // Stops it; complete = true first jumps to the end, running what is left (see Complete).
    void Kill(bool complete = false);
    // Jumps to the end: values snap to their end, callbacks not yet run run in time order, OnComplete,
    // then the tween is killed. No effect with endless loops. Asked from one of its own callbacks, it
    // happens once that callback's update step returns.
    void Complete();
    void Pause();
    void Play();
    void TogglePause();

    bool IsActive() const;    // alive: neither killed nor completed
    bool IsPlaying() const;   // active and not paused
    bool IsComplete() const;  // reached its end; a finished root is released, so this reads for nested ones
    // Seconds played, delay excluded; all loops so far, or within the current one.
    float Elapsed(bool includeLoops = true) const;
    // One loop's length, or every loop's (infinity when endless); delay excluded.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

protected:
    friend class ::engine::Sequence;
    TweenControls() = default;
    explicit TweenControls(std::weak_ptr<TweenCore> core) : core_(std::move(core)) {}
    Self& Me() { return static_cast<Self&>(*this); }
    // Live and not nested: the handle may steer it.
    std::shared_ptr<TweenCore> Steerable() const;
    // Live and not yet started: settings still apply.
    std::shared_ptr<TweenCore> Settable() const;

    std::weak_ptr<TweenCore> core_;
};

}  // namespace detail

// A value tween (see Tweens::To). Default ease OutQuad.
class Tween : public detail::TweenControls<Tween> {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : TweenControls(std::move(core)) {}
};

// A timeline of tweens, intervals and callbacks (see Tweens::Sequence). Default ease Linear.
// Build it in the frame you make it: once it has started, or once it is nested, additions are refused.
// A tween may be added to one sequence only, before it started.
class Sequence : public detail::TweenControls<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : TweenControls(std::move(core)) {}

    // At the current end.
    Sequence& Append(const Tween& tween);
    Sequence& Append(const Sequence& sequence);
    // At the start of the last thing added (tween, interval, callback).
    Sequence& Join(const Tween& tween);
    Sequence& Join(const Sequence& sequence);
    // At an absolute time; may extend the end.
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& Insert(float atSeconds, const Sequence& sequence);
    // At the start, moving everything already added later by its length.
    Sequence& Prepend(const Tween& tween);
    Sequence& Prepend(const Sequence& sequence);

    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

private:
    enum class Where { End, Last, At, Start };
    Sequence& Add(const std::weak_ptr<detail::TweenCore>& child, Where where, float at);
};

}  // namespace engine
