/*
 * Runs coroutines as entries, each holding the outermost handle of a chain linked through the
 * promises' child fields. Start runs a coroutine to its first wait and stores it only if it has
 * not ended. The two step calls then walk each chain to its innermost member, test its wait and
 * resume it, moving up to the parent as members end. Entries stopped in between are marked dead
 * and dropped when the outermost step finishes.
 */
#include "engine/core/coroutine.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

// The exception goes no further: the coroutine reaches its final suspend and counts as done, so a
// parent waiting on it continues normally.
void Coroutine::promise_type::unhandled_exception() {
    failed = true;
    Log::Error("A coroutine ended with an exception");
}

void Coroutine::await_suspend(std::coroutine_handle<promise_type> parent) {
    auto& p = parent.promise();
    // The promise takes over the handle, so the awaited Coroutine object no longer destroys it;
    // DestroyChain or Step must.
    p.child = Release();
    p.wait = {};
    p.wait.kind = CoroutineWait::Kind::Child;
    p.wait.minFrame = detail::CurrentFrame() + 1;
    if (!p.child) return;
    p.child.resume();  // runs up to its first wait, like a fresh start
    if (p.child.done()) {
        // Ended without waiting: the parent still waits out its one frame.
        p.child.destroy();
        p.child = {};
        p.wait.kind = CoroutineWait::Kind::None;
    }
}

CoroutineScheduler::~CoroutineScheduler() {
    for (auto& e : entries_)
        if (e.handle) DestroyChain(e.handle);
}

void CoroutineScheduler::DestroyChain(Coroutine::Handle h) {
    while (h) {
        // The child handle lives in the frame about to be freed, so it is read first.
        auto child = h.promise().child;
        h.destroy();
        h = child;
    }
}

uint64_t CoroutineScheduler::Start(Component* owner, Coroutine coroutine) {
    auto h = coroutine.Release();
    if (!h) return 0;
    uint64_t id = ++nextId_;
    h.resume();
    // Ended without waiting, so nothing is stored; the id is still nonzero and a later Stop with
    // it finds no entry.
    if (h.done()) {
        h.destroy();
        return id;
    }
    entries_.push_back(Entry{h, owner, owner ? owner->WeakSelf() : std::weak_ptr<Object>{}, id, false});
    return id;
}

void CoroutineScheduler::Kill(Entry& e) {
    e.dead = true;
    // A coroutine that stops itself is destroyed once it has suspended again.
    if (e.id == runningId_) return;
    DestroyChain(e.handle);
    e.handle = {};
}

void CoroutineScheduler::Stop(uint64_t id) {
    for (auto& e : entries_)
        if (e.id == id && !e.dead) Kill(e);
}

void CoroutineScheduler::StopAll(const Component* owner) {
    for (auto& e : entries_)
        if (!e.dead && (owner == nullptr || e.owner == owner)) Kill(e);
}

bool CoroutineScheduler::Ready(const CoroutineWait& w, bool endOfFrame) {
    if (detail::CurrentFrame() < w.minFrame) return false;
    using K = CoroutineWait::Kind;
    // End-of-frame waits pass only in the end-of-frame step, every other kind only in the main
    // step.
    if ((w.kind == K::EndOfFrame) != endOfFrame) return false;
    switch (w.kind) {
        case K::None:
        case K::NextFrame:
        case K::EndOfFrame: return true;
        // The small tolerance absorbs rounding: a clock at 0.9999999999 counts as having reached
        // 1.0.
        case K::ScaledSeconds: return detail::CurrentScaledTime() + 1e-9 >= w.until;
        case K::RealSeconds: return detail::CurrentRealTime() + 1e-9 >= w.until;
        case K::Condition: return !w.condition || w.condition();
        case K::Child: return false;  // handled by the chain walk
    }
    return false;
}

bool CoroutineScheduler::OwnerRuns(const Entry& e) {
    if (!e.owner) return true;
    // The weak pointer is checked before the raw owner is touched, as the component may be gone.
    // An inactive object ends its coroutines for good, while a merely disabled component does not.
    auto alive = e.ownerAlive.lock();
    if (!alive || alive->IsDestroyed()) return false;
    auto* go = e.owner->gameObject();
    return go && go->activeInHierarchy();
}

void CoroutineScheduler::Step(bool endOfFrame) {
    bool outer = !stepping_;
    stepping_ = true;
    // Coroutines started during this pass lie beyond count and wait for a later one. Entries are
    // reached by index because a resumed coroutine may grow the vector and move them.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].dead) continue;
        if (!OwnerRuns(entries_[i])) {
            entries_[i].dead = true;
            DestroyChain(entries_[i].handle);
            entries_[i].handle = {};
            continue;
        }
        // Walk to the innermost running coroutine and resume upward while waits are met.
        while (true) {
            Coroutine::Handle parent{};
            Coroutine::Handle h = entries_[i].handle;
            while (h.promise().child) {
                parent = h;
                h = h.promise().child;
            }
            auto& w = h.promise().wait;
            bool ready = w.kind == CoroutineWait::Kind::Child ? false : Ready(w, endOfFrame);
            if (!ready) {
                break;
            }
            w.condition = nullptr;
            runningId_ = entries_[i].id;
            h.resume();
            runningId_ = 0;
            if (entries_[i].dead) {  // stopped from inside
                DestroyChain(entries_[i].handle);
                entries_[i].handle = {};
                break;
            }
            if (!h.done()) break;
            if (!parent) {
                h.destroy();
                entries_[i].handle = {};
                entries_[i].dead = true;
                break;
            }
            // Unlinked before the frame is freed, so the next walk stops at the parent. If the
            // child ended in the end-of-frame step, the parent's None wait holds it until the next
            // main step.
            parent.promise().child = {};
            h.destroy();
            // The parent goes on now if its own minimum frame has passed, else next frame.
            parent.promise().wait.kind = CoroutineWait::Kind::None;
        }
    }
    // Only the outermost step compacts; a nested one would shift entries under the loop still
    // indexing them.
    if (outer) {
        stepping_ = false;
        size_t live = 0;
        for (size_t i = 0; i < entries_.size(); ++i)
            if (!entries_[i].dead) entries_[live++] = entries_[i];
        entries_.resize(live);
    }
}

void CoroutineScheduler::StepMain() { Step(false); }
void CoroutineScheduler::StepEndOfFrame() { Step(true); }

}  // namespace engine
