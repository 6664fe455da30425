/*
 * Moves a tween's time forwards or backwards, cuts each move at loop boundaries and passes the
 * eased stretch to Render. A sequence renders by moving its children in the same way, so one step
 * of a root runs down through every level of nesting. The loop index, the local time and the total
 * position describe one point and have to change together. Callbacks run in the middle of a move
 * and may kill the tween, which is why the killed flag is read again after them.
 */
#include "engine/anim/tween_core.h"

#include <algorithm>
#include <limits>

namespace engine::detail {

namespace {
// A count and not a flag: rewinding a sequence inside another mutes twice, and callbacks must stay
// silent until the outer one is done.
int g_muted = 0;  // main thread only, like every callback
}

MuteCallbacks::MuteCallbacks() {
    ++g_muted;
}
MuteCallbacks::~MuteCallbacks() {
    --g_muted;
}
bool MuteCallbacks::Active() {
    return g_muted > 0;
}

// ---------------------------------------------------------------- timeline

double TweenCore::Span() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    // The delay is spent once, not per loop: delay 1, duration 2 and 3 loops span 7 seconds.
    return delay + duration * loops;
}

double TweenCore::Elapsed(bool includeLoops) const {
    if (!started) return 0;
    if (complete) return includeLoops ? duration * loops : duration;
    return includeLoops ? loop_ * duration + local_ : local_;
}

TweenCore& TweenCore::Root() {
    TweenCore* t = this;
    while (t->parent) t = t->parent;
    return *t;
}

Callback MakeCallback(std::function<void()> fn) {
    // An empty function becomes a null pointer, so Fire needs no second test before it calls.
    return fn ? std::make_shared<const std::function<void()>>(std::move(fn)) : nullptr;
}

void Fire(const Callback& fn) {
    if (!fn || MuteCallbacks::Active()) return;
    Callback running = fn;  // the tween may drop or replace it meanwhile
    (*running)();
}

// A backward loop mirrors the time before easing, so the way back retraces the curve of the way
// out: 1.5 seconds into a 2 second loop eases like 0.5 seconds.
double TweenCore::Effective(double local) const {
    bool backwards = loopType == LoopType::Yoyo && loop_ % 2 == 1;
    double x = backwards ? duration - local : local;
    // Must come before the division below.
    if (duration <= 0) return backwards ? 0 : duration;
    return duration * EvaluatePrecise(ease, x / duration);
}

void TweenCore::RenderLoop(double fromLocal, double toLocal, bool inclusiveFrom) {
    bool backwards = loopType == LoopType::Yoyo && loop_ % 2 == 1;
    // A backward loop flips the direction. With duration 2 and a linear ease, local 0.5 to 1.5
    // becomes effective 1.5 to 0.5, and a sequence then plays its children backwards.
    bool forward = (toLocal >= fromLocal) != backwards;
    Render(Effective(fromLocal), Effective(toLocal), inclusiveFrom, forward);
}

void TweenCore::GotoForward(double target) {
    if (killed || complete) return;
    if (!started) {
        // Time spent in the delay is kept here, so that the next Advance adds to it.
        pos_ = std::max(pos_, target);
        if (target < delay) return;
        // A loop of no length would repeat forever within one frame.
        if (duration <= 0) loops = 1;
        started = true;
        loop_ = 0;
        local_ = 0;
        // Back to the exact end of the delay, without losing the surplus: with delay 1 and target
        // 1.25, the loop below still plays 0.25 seconds.
        pos_ = delay;
        inclusive_ = true;
        // The start value is read before OnStart runs, so a change made in that callback doesn't
        // move the starting point.
        Startup();
        Fire(onStart);
        if (killed) return;
    }
    target = std::min(target, Span());
    // A step of no length matters only while the start point is still to be shown. With a restart
    // pending it must do nothing, or a frame with dt 0 would jump from the end to the start.
    if (target < pos_ || (target == pos_ && (!inclusive_ || restartPending_))) return;

    bool rendered = false;
    // One pass per loop touched. With duration 1, a move from 0.9 to 2.3 renders up to 1, then a
    // whole loop, then 0.3, yet fires OnUpdate once.
    while (true) {
        double loopStart = delay + loop_ * duration;
        double loopEnd = loopStart + duration;
        double to = std::min(target, loopEnd) - loopStart;
        if (to > local_ || inclusive_) {
            if (std::exchange(restartPending_, false)) OnRestartLoop();
            if (killed) return;
            bool inclusive = std::exchange(inclusive_, false);
            RenderLoop(local_, to, inclusive);
            rendered = true;
            local_ = to;
            pos_ = loopStart + to;
            if (killed) return;
        }
        if (target < loopEnd) break;
        // Counted before the callback, so CompletedLoops already includes the loop that just
        // ended.
        ++loop_;
        Fire(onStepComplete);
        if (killed) return;
        if (loops >= 0 && loop_ >= loops) {
            // Rests at the end of the last loop, not at the start of one past it, so that
            // GotoBackward can walk back from here. The complete flag is set before the callbacks,
            // which may read it.
            loop_ = loops - 1;
            local_ = duration;
            pos_ = Span();
            complete = true;
            if (rendered) Fire(onUpdate);
            if (!killed) Fire(onComplete);
            return;
        }
        local_ = 0;
        pos_ = delay + loop_ * duration;
        if (target <= pos_) {
            // Exactly at the boundary: the end of the loop stays on show until time moves on.
            if (loopType == LoopType::Restart) inclusive_ = restartPending_ = true;
            // Yoyo needs no flag, because its next loop starts at the effective time where this
            // one ended.
            break;
        }
        if (loopType == LoopType::Restart) {
            inclusive_ = true;
            OnRestartLoop();
            if (killed) return;
        }
    }
    if (rendered) Fire(onUpdate);
}

void TweenCore::GotoBackward(double target) {
    if (killed || !started) return;
    // Never goes back into the delay, and started stays true, so OnStart and Startup don't run
    // again.
    target = std::max(target, delay);
    if (target >= pos_) return;
    // GotoForward ignores a complete tween; clearing the flag lets a parent's next forward loop
    // play this one to its end again.
    complete = false;
    restartPending_ = false;
    bool rendered = false;
    while (true) {
        double loopStart = delay + loop_ * duration;
        double to = std::max(target, loopStart) - loopStart;
        if (to < local_) {
            RenderLoop(local_, to, false);
            rendered = true;
            local_ = to;
            pos_ = loopStart + to;
            if (killed) return;
        }
        if (target >= loopStart || loop_ == 0) break;
        --loop_;
        // Enters the previous loop at its end.
        local_ = duration;
    }
    if (rendered) Fire(onUpdate);
}

// Walks back so that values return to their start, then resets the counters and marks the start
// point as not yet shown. The start value captured by the first Startup is kept. A tween that
// never started has written nothing and is left alone.
void TweenCore::Rewind() {
    if (!started) return;
    {
        MuteCallbacks mute;
        GotoBackward(0);
    }
    complete = false;
    loop_ = 0;
    local_ = 0;
    pos_ = delay;
    inclusive_ = true;
    restartPending_ = false;
}

// ---------------------------------------------------------------- sequence

bool SequenceCore::CanBuild() const {
    return !started && !killed && !parent;
}

void SequenceCore::Insert(Item item) {
    // Goes after items with the same start, so they keep the order in which they were added.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](double s, const Item& i) { return s < i.start; });
    duration = std::max(duration, item.End());
    lastStart = item.start;
    items_.insert(at, std::move(item));
}

bool SequenceCore::Accepts(const TweenCore& tween) const {
    // Cycles can't form: a sequence refuses itself, and one that is already nested accepts nothing
    // more.
    return CanBuild() && &tween != this && !tween.started && !tween.killed && !tween.parent;
}

bool SequenceCore::Add(double start, std::shared_ptr<TweenCore> tween) {
    if (!tween || !Accepts(*tween)) return false;
    // Has to precede Insert, which takes the sequence's duration from the child's span; an endless
    // child would make it infinite.
    if (tween->loops < 0) tween->loops = 1;  // a nested tween needs an end
    tween->parent = this;
    // A child paused earlier would otherwise stay marked so, since Play has no effect once nested.
    tween->playing = true;
    Insert(Item{std::max(0.0, start), std::move(tween), {}});
    return true;
}

bool SequenceCore::AddCallback(double start, Callback callback) {
    if (!CanBuild()) return false;
    Insert(Item{std::max(0.0, start), nullptr, std::move(callback)});
    return true;
}

bool SequenceCore::Shift(double by) {
    if (!CanBuild() || by <= 0) return false;
    // All items move by the same amount, so the list stays sorted.
    for (auto& item : items_) item.start += by;
    duration += by;
    lastStart += by;
    return true;
}

void SequenceCore::MarkKilled() {
    killed = true;
    for (auto& item : items_)
        if (item.tween) item.tween->MarkKilled();
}

void SequenceCore::OnRestartLoop() {
    // Last to first, so that when several tweens drive one value, the earliest writes its start
    // value last.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->tween) it->tween->Rewind();
}

// Walks from `from` to `to` in steps that end at each item boundary, so that callbacks and nested
// completions run in time order even when one frame crosses many of them.
void SequenceCore::Render(double from, double to, bool inclusiveFrom, bool forward) {
    // An ease that overshoots can ask for times outside the timeline; they are held at its ends.
    from = std::clamp(from, 0.0, duration);
    to = std::clamp(to, 0.0, duration);
    double cur = from;
    bool inclusive = inclusiveFrom;
    // True for times still to be passed in the direction of travel. It reads cur and inclusive by
    // reference, so its answer changes with each step.
    auto ahead = [&](double t) {
        return forward ? (t > cur || (inclusive && t == cur)) : (t < cur || (inclusive && t == cur));
    };
    while (true) {
        double next = to;
        // Finds the nearest item boundary. Moving from 0.5 to 1.5 past a callback at 1 takes two
        // steps, so the callback runs while the tweens stand at 1.
        for (const auto& item : items_) {
            double bounds[2] = {item.start, item.End()};
            for (double b : bounds)
                if (ahead(b) && (forward ? b < next : b > next)) next = b;
        }
        if (forward) {
            for (auto& item : items_) {
                if (item.tween) {
                    if (item.start <= next) item.tween->GotoForward(next - item.start);
                } else if (ahead(item.start) && item.start <= next) {
                    Fire(item.callback);
                }
                if (killed) return;
            }
        } else {
            // Going back, later items are undone before earlier ones. Those that end before next
            // are not reached yet.
            for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
                if (it->tween) {
                    if (it->End() >= next) it->tween->GotoBackward(next - it->start);
                } else if (ahead(it->start) && it->start >= next) {
                    Fire(it->callback);
                }
                if (killed) return;
            }
        }
        if (next == to) break;
        cur = next;
        // The boundary just handled is left out of the next step, so its callbacks don't run
        // twice.
        inclusive = false;
    }
}

}  // namespace engine::detail
