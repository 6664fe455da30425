#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;
class TweenRunner;

// How a tween with several loops plays each one after the first.
enum class LoopType {
    Restart,  // from the start again
    Yoyo,     // back and forth; every second loop plays backwards
};

// What a link to an owner object does besides killing the tween when the owner is destroyed.
enum class LinkBehaviour {
    KillOnDestroy,       // plays whatever the owner's active state
    PauseWhileInactive,  // also holds still while the owner is inactive in the hierarchy
};

namespace detail {

// Evaluate in double precision, so that long timelines keep exact boundaries.
double EvaluatePrecise(Ease ease, double t);

// Shared so that a callback which replaces itself (or its tween's others) while running stays alive.
using Callback = std::shared_ptr<const std::function<void()>>;
Callback MakeCallback(std::function<void()> fn);
// Runs fn unless empty or muted.
void Fire(const Callback& fn);

// The state and timeline shared by value tweens and sequences. Owned by the runner (a root) or by the
// sequence it was added to (nested); callers only hold weak handles.
//
// Time model: [delay][loop 0][loop 1]... Within a loop the local time runs 0..duration; a Yoyo loop with an
// odd index plays it backwards. The ease maps local time to the "effective" time that Render receives.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // --- settings (before the tween starts)
    double duration = 0;
    double delay = 0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool hasLink = false;
    LinkBehaviour linkBehaviour = LinkBehaviour::KillOnDestroy;
    std::weak_ptr<Object> link;
    GameObject* linkObject = nullptr;  // read only while link is alive

    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // --- state
    TweenCore* parent = nullptr;  // the sequence this one is nested in
    TweenRunner* runner = nullptr;
    bool started = false;
    bool complete = false;
    bool killed = false;
    bool playing = true;
    bool busy = false;             // a root inside its own update or completion
    bool pendingComplete = false;  // Complete asked for while busy

    // Total time this tween spans (infinity with endless loops).
    double Span() const;
    double Elapsed(bool includeLoops) const;
    int CompletedLoops() const { return complete ? loops : loop_; }
    TweenCore& Root();

    // Moves the timeline forwards to target (total time from the very start), rendering on the way and
    // running the callbacks it passes in time order. Stops early when the tween is killed.
    void GotoForward(double target);
    // A root's frame: dt more seconds.
    void Advance(double dt) { GotoForward(pos_ + dt); }
    // Moves backwards (a parent yoyo or restart); callbacks fire when passed, never OnComplete.
    void GotoBackward(double target);
    // Back to the start state without callbacks, ready to play its first loop again.
    void Rewind();
    // Marks this tween (and anything nested in it) dead; callbacks are the caller's business.
    virtual void MarkKilled() { killed = true; }

protected:
    // Called once, when the timeline first leaves the delay.
    virtual void Startup() {}
    // Effective times within one loop; from is excluded unless inclusiveFrom. forward: time increases.
    virtual void Render(double from, double to, bool inclusiveFrom, bool forward) = 0;
    // A Restart loop begins: put everything back to its start state.
    virtual void OnRestartLoop() {}

private:
    void RenderLoop(double fromLocal, double toLocal, bool inclusiveFrom);
    double Effective(double local) const;

    int loop_ = 0;                 // index of the loop being played
    double local_ = 0;             // time within it
    double pos_ = 0;               // total time reached, delay included
    bool inclusive_ = false;       // the next render includes its start point
    bool restartPending_ = false;  // a Restart loop began exactly at a frame's end; rewind on the next render
};

// Silences callbacks while a sequence puts its children back to their start (restart loops).
struct MuteCallbacks {
    MuteCallbacks();
    ~MuteCallbacks();
    MuteCallbacks(const MuteCallbacks&) = delete;
    MuteCallbacks& operator=(const MuteCallbacks&) = delete;
    static bool Active();
};

// Anything with T + T and T * float.
template <class T>
class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), start_(end), end_(end) {}

protected:
    void Startup() override {
        if (getter_) start_ = getter_();
    }
    void Render(double /*from*/, double to, bool /*inclusiveFrom*/, bool /*forward*/) override {
        // Effective time over duration is the eased fraction, overshoot included.
        float p = duration > 0 ? static_cast<float>(to / duration) : 1.0f;
        if (setter_) setter_(start_ * (1.0f - p) + end_ * p);
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_;
    T end_;
};

// Only callbacks, for a delayed call.
class CallbackTween final : public TweenCore {
protected:
    void Render(double, double, bool, bool) override {}
};

// A timeline of nested tweens and callbacks.
class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    struct Item {
        double start = 0;
        std::shared_ptr<TweenCore> tween;  // or a callback
        Callback callback;
        double End() const { return tween ? start + tween->Span() : start; }
    };

    // Build steps; false (and nothing changes) once the sequence started or when the tween can't be nested.
    bool Add(double start, std::shared_ptr<TweenCore> tween);
    bool AddCallback(double start, Callback callback);
    bool Shift(double by);  // moves every item later (prepend)
    bool CanBuild() const;
    bool Accepts(const TweenCore& tween) const;

    double lastStart = 0;  // where the last added item began, for Join

    void MarkKilled() override;

protected:
    void Render(double from, double to, bool inclusiveFrom, bool forward) override;
    void OnRestartLoop() override;

private:
    void Insert(Item item);
    std::vector<Item> items_;  // by start time, insertion order among equals
};

}  // namespace detail
}  // namespace engine
