/*
 * Owns the root tweens, moves them once per frame and finishes those that reach their end or are
 * killed. Callbacks may add, kill or nest tweens while the list is being walked, so these only set
 * flags, and entries are erased once the outermost operation has ended. The static functions find
 * the current app's runner and hand new tweens to it, or do nothing when there is no app.
 */
#include <algorithm>

#include "engine/anim/tweens.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"

namespace engine {

// Keeps memory while user code may run; the outermost one releases what died meanwhile.
struct TweenRunner::Busy {
    // A depth and not a flag, because a callback inside a tick can call Kill, which opens a second
    // scope.
    explicit Busy(TweenRunner& r) : runner(r) { ++runner.depth_; }
    ~Busy() {
        if (--runner.depth_ == 0) runner.Release();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    TweenRunner& runner;
};

TweenRunner::TweenRunner(App& app) {
    // The lambda holds a plain this, so the runner has to exist for as long as the app runs this
    // phase.
    app.AddSystem(App::Phase::Sequences, [this](float dt, float unscaledDt) { Tick(dt, unscaledDt); });
}

// The depth is never lowered again, so a destructor that calls back into the runner while the
// lists are cleared can't start a Release.
TweenRunner::~TweenRunner() {
    // The app is going: no callbacks, only dead handles.
    ++depth_;
    for (auto& t : tweens_) t->MarkKilled();
    tweens_.clear();
    released_.clear();
}

std::weak_ptr<detail::TweenCore> TweenRunner::Add(std::shared_ptr<detail::TweenCore> tween) {
    tween->runner = this;
    // Taken before the move below, which empties the shared pointer.
    std::weak_ptr<detail::TweenCore> handle = tween;
    tweens_.push_back(std::move(tween));
    return handle;
}

bool TweenRunner::LinkGone(const detail::TweenCore& t) {
    auto owner = t.link.lock();
    // An object can be destroyed while a reference still holds its memory, so both are asked.
    return !owner || owner->IsDestroyed();
}

// Follows a raw pointer, so LinkGone has to be asked first, as Tick does.
bool TweenRunner::LinkInactive(const detail::TweenCore& t) {
    return t.linkBehaviour == LinkBehaviour::PauseWhileInactive && t.linkObject &&
           !t.linkObject->activeInHierarchy();
}

void TweenRunner::Finish(detail::TweenCore& root) {
    if (root.killed) return;
    // Marked before OnKill runs, so a Kill or Complete from that callback finds a dead tween and
    // does nothing.
    root.MarkKilled();
    dirty_ = true;
    detail::Fire(root.onKill);
}

void TweenRunner::Tick(float dt, float unscaledDt) {
    Busy busy(*this);
    // Tweens made by callbacks land past n and first play next tick.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        detail::TweenCore* t = tweens_[i].get();  // stays alive: nothing is erased during the tick
        if (t->killed || t->parent) continue;
        // Comes before the pause test, so a paused tween is also dropped once its owner is gone.
        if (t->hasLink && LinkGone(*t)) {
            t->MarkKilled();  // the owner is gone: nothing of it may run any more
            dirty_ = true;
            continue;
        }
        if (!t->playing || (t->hasLink && LinkInactive(*t))) continue;
        // Moving the timeline can't be restarted from inside itself. While this is set, a Complete
        // from one of the tween's own callbacks only leaves a request, served after the step.
        t->busy = true;
        t->Advance(t->unscaled ? unscaledDt : dt);
        if (t->pendingComplete && !t->killed) {
            t->pendingComplete = false;
            // The span is finite here, since CompleteRoot and KillRoot leave no request for
            // endless loops.
            t->GotoForward(t->Span());
        }
        t->busy = false;
        if (t->complete) Finish(*t);
    }
}

// Also works on a paused tween, as it moves the timeline without asking whether it plays. If a
// callback kills the tween on the way, it doesn't count as complete and isn't finished a second
// time.
void TweenRunner::CompleteRoot(detail::TweenCore& root) {
    if (root.killed || root.complete || root.loops < 0) return;
    if (root.busy) {
        root.pendingComplete = true;
        return;
    }
    Busy busy(*this);
    root.busy = true;
    root.GotoForward(root.Span());
    root.busy = false;
    if (root.complete) Finish(root);
}

void TweenRunner::KillRoot(detail::TweenCore& root, bool complete) {
    if (root.killed) return;
    Busy busy(*this);
    // An endless tween has no end to jump to, so it is killed where it stands.
    if (complete && root.loops >= 0) {
        if (root.busy) {
            root.pendingComplete = true;  // the tick completes it, then it is finished
            return;
        }
        CompleteRoot(root);
    }
    // Does nothing if completing has already finished the tween.
    Finish(root);
}

// Called when a root has been nested: its sequence holds it now, and the runner gives up its
// share.
void TweenRunner::Changed() {
    dirty_ = true;
    Release();
}

void TweenRunner::Release() {
    if (depth_ > 0 || !dirty_) return;
    dirty_ = false;
    // Dead tweens are first moved aside, then the list is closed up, and only then are they
    // destroyed. Destructors thus find a list without gaps, and the raised depth keeps them from
    // entering here again.
    ++depth_;
    for (auto& t : tweens_)
        if (t->killed || t->parent) released_.push_back(std::move(t));
    std::erase_if(tweens_, [](const auto& t) { return !t; });
    released_.clear();  // may run user destructors; they see a busy runner
    --depth_;
    // A destructor may have killed further tweens; repeat until none are left.
    if (dirty_) Release();
}

int TweenRunner::KillAll(bool complete) {
    Busy busy(*this);
    int count = 0;
    // Fixed before the walk, so tweens created by OnKill or OnComplete survive. Nested tweens
    // aren't counted; they die with their root.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        detail::TweenCore* t = tweens_[i].get();
        if (t->killed || t->parent) continue;
        KillRoot(*t, complete);
        ++count;
    }
    return count;
}

int TweenRunner::Kill(const Object* owner, bool complete) {
    // Must return early: an expired link also reads as null, so a null owner would match the
    // tweens whose owner is gone.
    if (!owner) return 0;
    Busy busy(*this);
    int count = 0;
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        detail::TweenCore* t = tweens_[i].get();
        // Compares the linked object itself: a tween linked to a component is not found through
        // its GameObject.
        if (t->killed || t->parent || !t->hasLink || t->link.lock().get() != owner) continue;
        KillRoot(*t, complete);
        ++count;
    }
    return count;
}

int TweenRunner::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        // Paused tweens count, and a sequence counts as one whatever it holds.
        return t && !t->killed && !t->parent && !t->complete;
    }));
}

// ---------------------------------------------------------------- facade

namespace {
TweenRunner* CurrentRunner() {
    App* app = App::Current();
    return app ? &app->Extension<TweenRunner>() : nullptr;
}
}  // namespace

std::weak_ptr<detail::TweenCore> Tweens::Register(std::shared_ptr<detail::TweenCore> core) {
    TweenRunner* runner = CurrentRunner();
    // Without an app the core is dropped here, and the empty handle ignores every call.
    return runner ? runner->Add(std::move(core)) : std::weak_ptr<detail::TweenCore>{};
}

Tween Tweens::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                      float duration) {
    auto get = [getter] { return getter ? getter().a : 0.0f; };
    auto set = [getter, setter](float a) {
        if (!getter || !setter) return;
        // The colour is read again at each step, so changes made elsewhere to its other channels
        // are kept while alpha moves.
        Color c = getter();
        c.a = a;
        setter(c);
    };
    return To<float>(get, set, endAlpha, duration);
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    return To<float>([from] { return from; }, std::move(onValue), to, duration);
}

// The wait is stored as duration, not delay, so Elapsed counts it. The function sits in the
// OnComplete slot: setting OnComplete on the handle replaces it, and with several loops it runs
// once, after the last.
Tween Tweens::DelayedCall(float seconds, std::function<void()> fn) {
    auto core = std::make_shared<detail::CallbackTween>();
    core->duration = seconds > 0 ? seconds : 0;
    core->ease = Ease::Linear;
    core->onComplete = detail::MakeCallback(std::move(fn));
    return Tween(Register(std::move(core)));
}

// Left empty, it has no length and completes on its first tick.
engine::Sequence Tweens::Sequence() {
    return engine::Sequence(Register(std::make_shared<detail::SequenceCore>()));
}

int Tweens::KillAll(bool complete) {
    TweenRunner* runner = CurrentRunner();
    return runner ? runner->KillAll(complete) : 0;
}

int Tweens::Kill(const Object* owner, bool complete) {
    TweenRunner* runner = CurrentRunner();
    return runner ? runner->Kill(owner, complete) : 0;
}

int Tweens::ActiveCount() {
    TweenRunner* runner = CurrentRunner();
    return runner ? runner->ActiveCount() : 0;
}

}  // namespace engine
