/*
 * Runs a controller's states against a clock kept in clip seconds. Step binds the controller,
 * applies a pending Play, takes transitions that need only conditions, then passes the scaled time
 * to Advance, which fires clip events up to the earliest exit-time transition and carries the time
 * left into the next state. Callbacks can disable, destroy or redirect the animator midway, so
 * Enter, Advance and FireEvents return whether the update may go on. Play only records a request,
 * which a later Step applies.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Chains of transitions taken within one update (guards zero-length cycles).
constexpr int kMaxTransitionsPerUpdate = 8;
// Loops of one clip whose events one update may fire.
constexpr int kMaxLoopsPerUpdate = 1000;

// The first point, in clip seconds, in [from, to] (from itself only when includeFrom) at which an
// exit time is reached; negative when none.
float ExitPoint(float exitTime, float length, float from, float to, bool includeFrom) {
    exitTime = std::max(exitTime, 0.0f);
    if (length <= 0) return from;  // a state of length 0 is over at once
    if (exitTime >= 1) {
        // From 1 upwards the point occurs once on the state's whole timeline: exitTime 1.5 with
        // length 2 gives 3. If it has already passed, from is returned, so a transition whose
        // conditions turn true late is due at once.
        float at = exitTime * length;
        return at <= to ? std::max(at, from) : -1.0f;
    }
    // Below 1: at that point of every loop.
    float loops = from / length - exitTime;
    // k is the loop holding the next exit point. With exitTime 0.25, length 2 and from 1, loops is
    // 0.25, so k is 1 and the point is 2.5.
    float k = std::max(0.0f, includeFrom ? std::ceil(loops) : std::floor(loops) + 1);
    float at = (k + exitTime) * length;
    // Rounding can land the point on from or just before it; moving on one loop keeps a point
    // already used from being taken again.
    if (!includeFrom && at <= from) at += length;
    return at <= to ? at : -1.0f;
}

// Open at the start and closed at the end, so an event on the border of two updates fires in just
// one of them. The first window after an enter also includes its start, which lets an event at
// time 0 fire.
bool InWindow(float t, float from, float to, bool includeFrom) {
    return (t > from || (includeFrom && t >= from)) && t <= to;
}

}  // namespace

void Animator::Awake() {
    if (App* app = App::Current()) app->Extension<AnimationSystem>().Add(this);
}

void Animator::OnDisable() {
    if (keepAnimatorStateOnDisable) return;
    bound_ = nullptr;  // the next update starts over from the default state and parameter defaults
    current_ = -1;
    hasPending_ = false;
}

void Animator::Bind() {
    // With the same controller this does nothing, so it is cheap to call before any use of bools_
    // or current_. After a swap the old state is dropped without its OnStateExit, and entering the
    // new default state is left to Step.
    if (Bound()) return;
    bound_ = runtimeAnimatorController.get();
    current_ = -1;
    hasPending_ = false;
    stateTime_ = 0;
    bools_.clear();
    if (bound_)
        for (auto& p : bound_->parameters) bools_.emplace_back(p.name, p.defaultBool);
}

// Asked after each callback with the controller held from before it, so a swap made by the
// callback counts as a stop just as a disable does.
bool Animator::Running(const AnimatorController* controller) const {
    return !IsDestroyed() && isActiveAndEnabled() && runtimeAnimatorController.get() == controller;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (layer != -1 && layer != 0) {
        Log::Warning("Animator.Play: no layer " + std::to_string(layer));
        return;
    }
    if (!runtimeAnimatorController || !isActiveAndEnabled()) {
        Log::Warning("Animator.Play(" + stateName + "): the animator is not running a controller");
        return;
    }
    // Must come before the request is stored: Bind clears hasPending_, so a first Bind in the next
    // Step would throw the request away.
    Bind();
    int index = bound_->FindState(stateName);
    if (index < 0) {
        Log::Warning("Animator.Play: state '" + stateName + "' could not be found");
        return;
    }
    if (std::isinf(normalizedTime) && normalizedTime < 0) {
        // A waiting request stands in for the running state, so a second Play of the same name in
        // one frame leaves the first one and its start time untouched.
        int running = hasPending_ ? bound_->FindState(pendingState_) : current_;
        if (running == index) return;
        normalizedTime = 0;
    }
    pendingState_ = stateName;
    pendingTime_ = normalizedTime;
    hasPending_ = true;
}

bool Animator::HasState(int layer, const std::string& stateName) const {
    return (layer == -1 || layer == 0) && runtimeAnimatorController &&
           runtimeAnimatorController->FindState(stateName) >= 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    // Binding here lets a value set before the first update survive, because Step's own Bind then
    // finds the same controller and returns early.
    Bind();
    for (auto& [key, v] : bools_)
        if (key == name) {
            v = value;
            return;
        }
    Log::Warning("Animator.SetBool: parameter '" + name + "' does not exist");
}

bool Animator::GetBool(const std::string& name) const {
    if (Bound()) {
        for (auto& [key, v] : bools_)
            if (key == name) return v;
    } else if (runtimeAnimatorController) {
        // Being const, this cannot bind, so until the controller is taken up it reads the defaults
        // that Bind would copy.
        for (auto& p : runtimeAnimatorController->parameters)
            if (p.name == name) return p.defaultBool;
    }
    return false;
}

AnimatorStateInfo Animator::InfoFor(int stateIndex) const {
    AnimatorStateInfo info;
    const AnimatorController* c = runtimeAnimatorController.get();
    if (!c || stateIndex < 0 || stateIndex >= static_cast<int>(c->states.size())) return info;
    const AnimatorState& s = c->states[static_cast<size_t>(stateIndex)];
    float length = s.length();
    bool isCurrent = Bound() && stateIndex == current_;
    info.name = s.name;
    info.loop = s.motion && s.motion->isLooping;
    // Playing time at the state's own speed: a 2 second clip at speed 2 reports 1. At zero or
    // negative speed the plain clip length is reported.
    info.length = s.speed > 0 ? length / s.speed : length;
    // stateTime_ is not wrapped, so 5 seconds into a 2 second clip reads 2.5. A current state
    // without length reads as finished, and any other state reads 0.
    info.normalizedTime = !isCurrent ? 0.0f : length > 0 ? stateTime_ / length : 1.0f;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    if (layerIndex != 0 || !runtimeAnimatorController) return {};
    if (Bound() && current_ >= 0) return InfoFor(current_);
    return InfoFor(runtimeAnimatorController->DefaultStateIndex());
}

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    // An empty list holds, which suits Advance; Step tests for emptiness itself. An unknown
    // parameter reads false and therefore satisfies IfNot.
    for (auto& condition : transition.conditions) {
        bool want = condition.mode == AnimatorConditionMode::If;
        if (GetBool(condition.parameter) != want) return false;
    }
    return true;
}

bool Animator::Enter(int stateIndex, float normalizedTime) {
    const AnimatorController* c = bound_;
    if (current_ >= 0) {
        int leaving = current_;
        AnimatorStateInfo info = InfoFor(leaving);
        // Copied so the loop and the behaviours stay valid if a callback edits the state's list.
        // current_ still names the state being left while the exit callbacks run.
        auto behaviours = c->states[static_cast<size_t>(leaving)].behaviours;
        for (auto& b : behaviours) {
            if (b) b->OnStateExit(*this, info, 0);
            if (!Running(c)) return false;
        }
    }
    current_ = stateIndex;
    const AnimatorState& state = c->states[static_cast<size_t>(stateIndex)];
    // A normalizedTime of 0.5 on a 2 second clip starts at 1 second; negative values start at 0.
    stateTime_ = std::max(normalizedTime, 0.0f) * state.length();
    // Makes the next Advance include the start point itself, for events and exit times alike.
    firstAdvance_ = true;
    AnimatorStateInfo info = InfoFor(stateIndex);
    auto behaviours = state.behaviours;
    for (auto& b : behaviours) {
        if (b) b->OnStateEnter(*this, info, 0);
        if (!Running(c)) return false;
    }
    return true;
}

void Animator::Step(float dt) {
    Bind();
    // Held so a callback that swaps the controller cannot free the one being run.
    std::shared_ptr<AnimatorController> hold = runtimeAnimatorController;
    const AnimatorController* c = bound_;
    if (!c || c->states.empty()) return;

    if (hasPending_) {
        // Cleared before Enter, so a Play made inside an enter or exit callback stays pending for
        // the next update.
        hasPending_ = false;
        int index = c->FindState(pendingState_);
        if (index >= 0 && !Enter(index, pendingTime_)) return;
    }
    if (current_ < 0 || current_ >= static_cast<int>(c->states.size())) {
        int index = c->DefaultStateIndex();
        if (index < 0) return;
        // Stops Enter from running exit callbacks with an index that lies outside the list.
        current_ = -1;
        if (!Enter(index, 0)) return;
    }
    // Transitions on conditions alone are taken before the state moves on.
    for (int hops = 0; hops < kMaxTransitionsPerUpdate; ++hops) {
        const AnimatorState& state = c->states[static_cast<size_t>(current_)];
        int next = -1;
        for (auto& t : state.transitions)
            if (!t.hasExitTime && !t.conditions.empty() && ConditionsHold(t)) {
                // A destination that names no state is passed over, and the search goes on to
                // later transitions.
                next = c->FindState(t.destination);
                if (next >= 0) break;
            }
        if (next < 0) break;
        if (!Enter(next, 0)) return;
    }
    // At speed 0 Advance still runs with no time to spend, so an event exactly at the entry point
    // fires once.
    Advance(dt * std::max(speed, 0.0f));
}

bool Animator::Advance(float dt) {
    const AnimatorController* c = bound_;
    // One pass more than the transition limit: the last pass looks for no transition and only
    // spends the remaining time in the state it reached.
    for (int hops = 0; hops <= kMaxTransitionsPerUpdate; ++hops) {
        const AnimatorState& state = c->states[static_cast<size_t>(current_)];
        float length = state.length();
        float rate = std::max(state.speed, 0.0f);
        float from = stateTime_;
        float to = from + dt * rate;

        // The earliest exit-time transition due in this window; ties go to the first listed.
        const AnimatorTransition* taken = nullptr;
        float at = to;
        int destination = -1;
        if (hops < kMaxTransitionsPerUpdate)
            for (auto& t : state.transitions) {
                if (!t.hasExitTime || !ConditionsHold(t)) continue;
                float point = ExitPoint(t.exitTime, length, from, to, firstAdvance_);
                int index = c->FindState(t.destination);
                if (point < 0 || index < 0 || (taken && point >= at)) continue;
                taken = &t;
                at = point;
                destination = index;
            }

        bool includeFrom = firstAdvance_;
        firstAdvance_ = false;
        float stoppedAt = at;
        bool carryOn = FireEvents(state, from, at, includeFrom, stoppedAt);
        // The events up to the stopping one are spent, so a resumed state does not fire them again.
        stateTime_ = stoppedAt;
        if (!carryOn) return false;
        if (!taken || hasPending_) return true;  // a Play from an event wins over the transition
        // Converts unused clip time back to update time. At rate 2 with dt 0.5, from 1.5 and an
        // exit at 2, to is 2.5, so 0.25 seconds go to the next state.
        float left = rate > 0 ? (to - at) / rate : 0.0f;
        if (!Enter(destination, 0)) return false;
        dt = left;
    }
    return true;
}

bool Animator::FireEvents(const AnimatorState& state, float from, float to, bool includeFrom,
                          float& stoppedAt) {
    if (!state.motion || state.motion->events().empty() || to < from) return true;
    // The clip is shared: hold it while handlers run.
    std::shared_ptr<AnimationClip> clip = state.motion;
    const AnimatorController* c = bound_;
    const auto& events = clip->events();
    float length = clip->length;
    // A handler that stops the animator or plays another state ends the window.
    auto fire = [&](const AnimationEvent& e, float at) {
        Dispatch(e, *clip);
        if (Running(c) && !hasPending_) return true;
        stoppedAt = at;
        return false;
    };
    // Without looping, each event has one place on the timeline. State time runs on past the
    // clip's end, so an event placed after the end can still fire.
    if (!clip->isLooping || length <= 0) {
        for (size_t i = 0; i < events.size(); ++i)
            if (InWindow(events[i].time, from, to, includeFrom) && !fire(events[i], events[i].time))
                return Running(c);
        return true;
    }
    // Goes through each loop the window touches. With length 2, from 1.5 and to 4.5, loops 0 to 2
    // are visited, and an event at 0.5 fires at 2.5 and 4.5.
    float first = std::floor(from / length);
    float last = std::min(std::floor(to / length), first + kMaxLoopsPerUpdate);
    for (float k = first; k <= last; ++k)
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i].time > length) continue;
            float at = k * length + events[i].time;
            if (InWindow(at, from, to, includeFrom) && !fire(events[i], at)) return Running(c);
        }
    return true;
}

void Animator::Dispatch(const AnimationEvent& event, const AnimationClip& clip) {
    GameObject* go = gameObject();
    if (!go) return;
    bool received = false;
    // Handlers may add components; those added now do not hear this event.
    const size_t n = go->components().size();
    // The second bound covers handlers that remove components, which would leave n beyond the end
    // of the list.
    for (size_t i = 0; i < n && i < go->components().size(); ++i) {
        // This copy keeps the component alive while its handler runs, even if the handler removes
        // it.
        std::shared_ptr<Component> c = go->components()[i];
        if (c->IsDestroyed()) continue;
        // The call stands before the || so that later receivers still hear the event after one has
        // accepted it.
        if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(c.get()))
            received = receiver->ReceiveAnimationEvent(event) || received;
    }
    if (!received)
        Log::Warning("Animation event '" + event.functionName + "' of clip '" + clip.name + "' on '" +
                     go->name + "' has no receiver");
}

}  // namespace engine
