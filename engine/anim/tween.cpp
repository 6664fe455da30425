/*
 * Turns calls on weak tween and sequence handles into changes to the core behind them. A call
 * locks the handle first, so it does nothing once the core is gone, and settings return the handle
 * so that calls chain. Kill and Complete go through the runner, which drives the root tweens,
 * while Pause and Play only flip a flag that it reads. Building a sequence places tweens and
 * callbacks on its timeline by start time and makes the sequence their driver, so this has to
 * happen before either of them starts.
 */
#include "engine/anim/tween.h"

#include <limits>

#include "engine/anim/tweens.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace detail {

// A nested tween is refused because its sequence sets its time. The runner test is needed since
// Kill and Complete call through that pointer.
template <class Self>
std::shared_ptr<TweenCore> TweenControls<Self>::Steerable() const {
    auto core = core_.lock();
    if (!core || core->killed || core->parent || !core->runner) return nullptr;
    return core;
}

// Nested tweens are frozen because the sequence worked out its own duration from their span when
// they were added; a later delay or loop count would no longer fit it.
template <class Self>
std::shared_ptr<TweenCore> TweenControls<Self>::Settable() const {
    auto core = core_.lock();
    if (!core || core->killed || core->parent || core->started) return nullptr;
    return core;
}

template <class Self>
Self& TweenControls<Self>::SetEase(Ease ease) {
    if (auto c = Settable()) c->ease = ease;
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetDelay(float seconds) {
    // The comparison also turns a NaN into 0, not only negative values.
    if (auto c = Settable()) c->delay = seconds > 0 ? seconds : 0;
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetLoops(int count, LoopType type) {
    if (auto c = Settable()) {
        // Any negative count becomes -1 and 0 becomes 1, so -5 loops forever and 0 plays once.
        c->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        c->loopType = type;
    }
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetUpdate(bool unscaledTime) {
    auto c = core_.lock();
    // Allowed after the start too, since the runner picks the clock anew on each tick. A nested
    // tween runs on its root's clock, so it is left alone.
    if (c && !c->killed && !c->parent) c->unscaled = unscaledTime;
    return Me();
}

// May be called while the tween plays, and replaces an earlier link. An owner that is neither a
// GameObject nor a Component leaves linkObject null, so PauseWhileInactive never holds such a
// tween still.
template <class Self>
Self& TweenControls<Self>::SetLink(const Ref<Object>& owner, LinkBehaviour behaviour) {
    auto c = core_.lock();
    if (!c || c->killed || c->parent) return Me();
    c->hasLink = true;
    c->linkBehaviour = behaviour;
    c->link = owner.Weak();
    c->linkObject = nullptr;
    if (Object* o = owner.Get()) {
        if (auto* go = dynamic_cast<GameObject*>(o))
            c->linkObject = go;
        else if (auto* comp = dynamic_cast<Component*>(o))
            c->linkObject = comp->gameObject();
    }
    return Me();
}

// Callbacks may be set on started and nested tweens alike. Each call replaces the earlier callback
// instead of adding to it, and an empty function clears it.
#define VARNELS_TWEEN_CALLBACK(Name, field)                          \
    template <class Self>                                            \
    Self& TweenControls<Self>::Name(std::function<void()> fn) {      \
        auto c = core_.lock();                                       \
        if (c && !c->killed) c->field = MakeCallback(std::move(fn)); \
        return Me();                                                 \
    }
VARNELS_TWEEN_CALLBACK(OnStart, onStart)
VARNELS_TWEEN_CALLBACK(OnUpdate, onUpdate)
VARNELS_TWEEN_CALLBACK(OnStepComplete, onStepComplete)
VARNELS_TWEEN_CALLBACK(OnComplete, onComplete)
VARNELS_TWEEN_CALLBACK(OnKill, onKill)
#undef VARNELS_TWEEN_CALLBACK

template <class Self>
void TweenControls<Self>::Kill(bool complete) {
    // The locked pointer keeps the core alive until this call returns, even if the runner lets go
    // of it meanwhile.
    if (auto c = Steerable()) c->runner->KillRoot(*c, complete);
}

template <class Self>
void TweenControls<Self>::Complete() {
    if (auto c = Steerable()) c->runner->CompleteRoot(*c);
}

template <class Self>
void TweenControls<Self>::Pause() {
    if (auto c = Steerable()) c->playing = false;
}

template <class Self>
void TweenControls<Self>::Play() {
    if (auto c = Steerable()) c->playing = true;
}

template <class Self>
void TweenControls<Self>::TogglePause() {
    if (auto c = Steerable()) c->playing = !c->playing;
}

template <class Self>
bool TweenControls<Self>::IsActive() const {
    auto c = core_.lock();
    // A nested tween that reached its end still counts as active, because its sequence can play it
    // again in a later loop or backwards.
    return c && !c->killed && (c->parent || !c->complete);
}

template <class Self>
bool TweenControls<Self>::IsPlaying() const {
    auto c = core_.lock();
    // Only the root's flag counts: nesting sets the child's own flag to true, and Pause can't
    // change it afterwards.
    return IsActive() && c->Root().playing;
}

template <class Self>
bool TweenControls<Self>::IsComplete() const {
    auto c = core_.lock();
    return c && c->complete;
}

template <class Self>
float TweenControls<Self>::Elapsed(bool includeLoops) const {
    auto c = core_.lock();
    return c ? static_cast<float>(c->Elapsed(includeLoops)) : 0.0f;
}

template <class Self>
float TweenControls<Self>::Duration(bool includeLoops) const {
    auto c = core_.lock();
    if (!c) return 0;
    if (!includeLoops) return static_cast<float>(c->duration);
    if (c->loops < 0) return std::numeric_limits<float>::infinity();
    // Three loops of 2 seconds give 6, whatever the delay.
    return static_cast<float>(c->duration * c->loops);
}

template <class Self>
int TweenControls<Self>::CompletedLoops() const {
    auto c = core_.lock();
    return c ? c->CompletedLoops() : 0;
}

// The member templates are defined here and not in the header, so a new handle type needs its own
// line before other sources can link against it.
template class TweenControls<Tween>;
template class TweenControls<Sequence>;

}  // namespace detail

// ---------------------------------------------------------------- sequence building

Sequence& Sequence::Add(const std::weak_ptr<detail::TweenCore>& child, Where where, float at) {
    // Holding the locked pointer keeps the sequence alive while it is edited. A refused handle
    // gives a null pointer, which passes through the cast unchanged.
    auto self = Settable();
    auto c = child.lock();
    auto* seq = static_cast<detail::SequenceCore*>(self.get());
    if (!seq || !c || !seq->Accepts(*c)) {
        Log::Warning(
            "Tween not added: the sequence has started or is gone, or the tween is started, nested or gone");
        return *this;
    }
    double start = 0;
    switch (where) {
        case Where::End:
            start = seq->duration;
            break;
        case Where::Last:
            // Appending A (2 s) and joining B (3 s) starts both at 0 and makes the duration 3, so
            // the next Append starts at 3.
            start = seq->lastStart;
            break;
        case Where::At:
            start = at;
            break;
        case Where::Start:
            // Makes room before the child goes in at 0. An endless child has an infinite span at
            // this point, as it is cut to one loop only when added, so its room is one loop plus
            // the delay: 1 + 2 gives 3 seconds.
            seq->Shift(c->loops < 0 ? c->delay + c->duration : c->Span());
            start = 0;
            break;
    }
    seq->Add(start, c);
    // The sequence now holds the child, so the runner can drop its own reference, at once or when
    // its current work ends.
    if (seq->runner) seq->runner->Changed();
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    return Add(tween.core_, Where::End, 0);
}
Sequence& Sequence::Append(const Sequence& sequence) {
    return Add(sequence.core_, Where::End, 0);
}
Sequence& Sequence::Join(const Tween& tween) {
    return Add(tween.core_, Where::Last, 0);
}
Sequence& Sequence::Join(const Sequence& sequence) {
    return Add(sequence.core_, Where::Last, 0);
}
Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    return Add(tween.core_, Where::At, atSeconds);
}
Sequence& Sequence::Insert(float atSeconds, const Sequence& sequence) {
    return Add(sequence.core_, Where::At, atSeconds);
}
Sequence& Sequence::Prepend(const Tween& tween) {
    return Add(tween.core_, Where::Start, 0);
}
Sequence& Sequence::Prepend(const Sequence& sequence) {
    return Add(sequence.core_, Where::Start, 0);
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto self = Settable();
    if (auto* seq = static_cast<detail::SequenceCore*>(self.get()); seq && seconds > 0) {
        // An interval is no item, only extra duration. Remembering its start lets a following Join
        // begin with it: after 2 seconds of content, a 1 second interval gives lastStart 2 and
        // duration 3.
        seq->lastStart = seq->duration;
        seq->duration += seconds;
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    auto self = Settable();
    if (auto* seq = static_cast<detail::SequenceCore*>(self.get())) seq->Shift(seconds);
    return *this;
}

// A callback has no length, so the next Append starts at the same time; the callback still runs
// first, as equal starts keep their insertion order.
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    auto self = Settable();
    if (auto* seq = static_cast<detail::SequenceCore*>(self.get()))
        seq->AddCallback(seq->duration, detail::MakeCallback(std::move(fn)));
    return *this;
}

// A time past the end extends the sequence: 5 in a 3 second sequence makes it 5 seconds long. A
// negative time counts as 0.
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    auto self = Settable();
    if (auto* seq = static_cast<detail::SequenceCore*>(self.get()))
        seq->AddCallback(atSeconds, detail::MakeCallback(std::move(fn)));
    return *this;
}

}  // namespace engine
