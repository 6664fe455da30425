/*
 * Runs the frame and carries objects from creation to release. Components registered during a
 * build wake together when the outermost build ends, are queued for Start when first enabled, and
 * are updated by RunFrame only once started and enabled. Destroy queues an object until the end of
 * the frame, while DestroyImmediate runs its handlers at once; either way the memory is kept in
 * graveyard_ until CollectGarbage, so raw pointers held further up the stack stay valid. Scene
 * loads wait for the frame's end too, unless LoadSceneNow is used. The free functions,
 * SceneManager and Time all forward to the current app.
 */
#include "engine/core/app.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/net/http_transport.h"

namespace engine {

namespace {
// Apps nest like a stack: each saves the value it found here in previous_ and puts it back when
// destroyed, so they must be destroyed in reverse order of creation.
App* g_current = nullptr;
}

App::App() : previous_(g_current) { g_current = this; }

App::~App() {
    // Tear down in reverse creation order; handlers still see a current app while this runs.
    hasPendingScene_ = false;
    // Set before the first object goes, so that OnDestroy handlers can tell the shutdown from a
    // scene change.
    tearingDown_ = true;
    while (!roots_.empty()) DestroyImmediate(roots_.back().get());
    coroutines_.StopAll(nullptr);
    // These are raw pointers into objects that the graveyard frees next, so they are dropped
    // first.
    components_.clear();
    graveyard_.clear();
    while (!extensions_.empty()) extensions_.pop_back();
    g_current = previous_;
}

App* App::Current() { return g_current; }

// ---------------------------------------------------------------- scenes and templates

void App::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }
bool App::HasScene(const std::string& name) const { return scenes_.count(name) > 0; }

// Returns true when the name is refused, the reverse of what the load functions report to their
// callers.
bool App::RefuseUnknownScene(const std::string& name) {
    if (HasScene(name)) return false;
    Log::Error("Scene not registered: " + name);
    sceneLoadFailed.Raise(name);
    return true;
}

bool App::LoadScene(const std::string& name) {
    // Refused now, while the caller can still go on where it is; an earlier pending load stays.
    if (RefuseUnknownScene(name)) return false;
    // A second valid request in the same frame replaces the first, so only the last scene asked
    // for is loaded.
    pendingScene_ = name;
    hasPendingScene_ = true;
    return true;
}

bool App::LoadSceneNow(const std::string& name) {
    if (RefuseUnknownScene(name)) return false;
    DoSceneLoad(name);
    return true;
}

void App::DoSceneLoad(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return;
    // Collected first, because DestroyImmediate takes each root out of roots_ and would upset a
    // loop over it. One that an earlier handler already destroyed is skipped by DestroyImmediate's
    // own check.
    std::vector<GameObject*> leaving;
    for (auto& r : roots_)
        if (!r->persistent_) leaving.push_back(r.get());
    for (auto* go : leaving) DestroyImmediate(go);
    // Handlers of the leaving objects still read the old scene name; the builder and everything it
    // wakes read the new one.
    activeScene_ = name;
    // Holds back Awake until the builder has returned, so an Awake can find objects the builder
    // made after its own.
    BeginBuild();
    it->second();
    EndBuild();
    Log::Info("Scene loaded: " + name);
    sceneLoaded.Raise(activeScene_);
}

void App::RegisterTemplate(const std::string& address, ObjectTemplate t) {
    // Instantiate names the new object after the template, so a nameless one takes its address.
    if (t.name.empty()) t.name = address;
    templates_[address] = std::move(t);
}

const ObjectTemplate* App::FindTemplate(const std::string& address) const {
    auto it = templates_.find(address);
    return it == templates_.end() ? nullptr : &it->second;
}

GameObject* App::Instantiate(const ObjectTemplate& t, GameObject* parent) {
    // Inside an open build the depth goes from 1 to 2 and back to 1, so the new object wakes with
    // the outer batch. With no build open, it wakes before this call returns.
    BeginBuild();
    GameObject* go = GameObject::Create(t.name, parent);
    if (t.build) t.build(*go);
    EndBuild();
    return go;
}

// Looks at active roots only, never at their children; with equal names the first in roots_ wins.
GameObject* App::Find(const std::string& name) const {
    for (auto& r : roots_)
        if (r->name == name && r->activeInHierarchy()) return r.get();
    return nullptr;
}

void App::DontDestroyOnLoad(GameObject* object) {
    // An object on its way out must not keep its root, and so a whole scene, alive.
    if (!object || object->QueuedForDestruction()) return;
    // A scene load reads the flag on roots only, so marking a child keeps its whole tree.
    object->root()->persistent_ = true;
}

// ---------------------------------------------------------------- lifecycle

void App::RegisterComponent(Component* c, bool wakeNow) {
    components_.push_back(c);
    if (wakeNow) {
        // A component on an inactive object stays asleep until OnBecameActive wakes it.
        if (c->gameObject()->activeInHierarchy()) Wake(c);
    } else {
        pendingWake_.emplace_back(c);
    }
}

// May be called repeatedly: awoken_ lets Awake run once, and enabledCalled_ lets OnEnable run once
// per enabled stretch.
void App::Wake(Component* c) {
    if (!c->awoken_) {
        // Set before the call, so an Awake that leads back here does not run a second time.
        c->awoken_ = true;
        c->Awake();
    }
    // A component on its way out (a duplicate manager, say) is not enabled or started after its Awake.
    if (c->QueuedForDestruction() || !c->enabled_ || c->enabledCalled_) return;
    // Awake may have deactivated its own object, so the state is read again.
    if (!c->gameObject()->activeInHierarchy()) return;
    c->enabledCalled_ = true;
    c->OnEnable();
    // Enabling, disabling and enabling again before the first Start queues the component twice;
    // RunPendingStarts skips the second entry because started_ is set by then.
    if (!c->started_) pendingStart_.emplace_back(c);
}

void App::EndBuild() {
    // Only the outermost EndBuild goes on, and a call with no build open does nothing.
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    // The batch is taken out of pendingWake_ before anything wakes: an Awake or OnEnable that builds
    // again fills pendingWake_ with its own batch, which its own EndBuild wakes, and never touches
    // this one. Spent lists are kept for reuse so a build allocates nothing once warmed up.
    std::vector<Ref<Component>> batch;
    batch.swap(pendingWake_);
    if (!spareBatches_.empty()) {
        pendingWake_.swap(spareBatches_.back());
        spareBatches_.pop_back();
    }
    for (size_t i = 0; i < batch.size(); ++i) {
        // Each entry is checked just before its turn, since an earlier Awake in the batch may have
        // destroyed or deactivated it.
        Component* c = batch[i].Get();
        if (c && !c->QueuedForDestruction() && c->gameObject()->activeInHierarchy()) Wake(c);
    }
    batch.clear();
    spareBatches_.push_back(std::move(batch));
}

void App::OnBecameActive(Component* c) {
    if (Building() && !c->awoken_) return;  // the build's end wakes it
    Wake(c);
}

void App::OnBecameInactive(Component* c) {
    coroutines_.StopAll(c);
    if (c->enabledCalled_) {
        // Cleared before the callback, so each OnEnable is matched by one OnDisable even if the
        // handler leads back here.
        c->enabledCalled_ = false;
        c->OnDisable();
    }
}

void App::RunPendingStarts() {
    if (pendingStart_.empty()) return;
    // Components enabled by a Start go into the emptied pendingStart_ and wait for the next call,
    // which may come later in the same frame.
    startScratch_.swap(pendingStart_);
    for (auto& ref : startScratch_) {
        Component* c = ref.Get();
        if (!c || c->started_) continue;
        if (c->QueuedForDestruction()) continue;  // it goes at the end of the frame, never started
        if (!c->enabledCalled_) {
            pendingStart_.push_back(ref);  // starts when it is first enabled
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    startScratch_.clear();
}

// ---------------------------------------------------------------- destruction

void App::Destroy(Object* object) {
    if (!object || object->IsDestroying()) return;
    object->destroyQueued_ = true;
    // A weak handle, so the queue does not keep the object alive and skips it if it has been freed
    // by then.
    destroyQueue_.push_back(object->WeakSelf());
}

void App::DestroyTree(GameObject* go) {
    // Disable the whole tree first, then destroy, as the phone engine does. Handles stay live through
    // every OnDestroy of the tree and read empty once all of them ran.
    std::vector<GameObject*> order;
    order.push_back(go);
    // The list grows while it is walked, parents before children: A with children B and C, and D
    // under B, gives A, B, C, D.
    for (size_t i = 0; i < order.size(); ++i)
        for (auto& child : order[i]->children_) order.push_back(child.get());
    for (auto* node : order) {
        // The whole tree is marked before any handler runs, so a DestroyImmediate on one of its
        // members from a handler returns at once.
        node->destroying_ = true;
        for (auto& c : node->components_) c->destroying_ = true;
    }
    for (auto* node : order)
        for (size_t i = 0; i < node->components_.size(); ++i) {
            Component* c = node->components_[i].get();
            coroutines_.StopAll(c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    for (auto* node : order)
        for (size_t i = 0; i < node->components_.size(); ++i) {
            Component* c = node->components_[i].get();
            if (c->destroyed_) continue;
            // Covers a component that a handler added after the marking above.
            c->destroying_ = true;
            // OnDestroy pairs with Awake: a component that never woke gets neither.
            if (c->awoken_) c->OnDestroy();
        }
    for (auto* node : order) {
        for (auto& c : node->components_) c->destroyed_ = true;
        node->destroyed_ = true;
        node->activeInHierarchy_ = false;
    }
    // The entries in components_ are only flagged, because a frame loop may be walking that list
    // now; CollectGarbage removes them.
    componentsDirty_ = true;
}

void App::Detach(GameObject* go) {
    auto& from = go->parent_ ? go->parent_->children_ : roots_;
    for (auto it = from.begin(); it != from.end(); ++it)
        if (it->get() == go) {
            // Only the top object moves; its descendants stay owned by their parents and are freed
            // with it.
            graveyard_.push_back(std::move(*it));
            from.erase(it);
            break;
        }
}

void App::DestroyImmediate(Object* object) {
    if (!object || object->destroying_ || object->destroyed_) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyTree(go);
        Detach(go);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) {
        // The same steps as for a tree, in the same order, for one component whose object lives
        // on.
        c->destroying_ = true;
        coroutines_.StopAll(c);
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        if (c->awoken_) c->OnDestroy();
        c->destroyed_ = true;
        auto& list = c->gameObject_->components_;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == c) {
                graveyard_.push_back(std::move(*it));
                list.erase(it);
                break;
            }
        componentsDirty_ = true;
    }
}

void App::ProcessDestroyQueue() {
    while (!destroyQueue_.empty()) {
        // Objects that handlers destroy meanwhile land in the emptied queue, and the outer loop
        // repeats until none are left, so a chain of destructions ends within one call.
        destroyScratch_.swap(destroyQueue_);
        for (auto& weak : destroyScratch_)
            if (auto obj = weak.lock()) DestroyImmediate(obj.get());
        destroyScratch_.clear();
    }
}

void App::CollectGarbage() {
    if (componentsDirty_) {
        // Must come before the graveyard is cleared, since the test reads through raw pointers to
        // objects held there.
        components_.erase(std::remove_if(components_.begin(), components_.end(),
                                         [](Component* c) { return c->IsDestroyed(); }),
                          components_.end());
        componentsDirty_ = false;
    }
    graveyard_.clear();
}

// ---------------------------------------------------------------- frame

void App::AddSystem(Phase phase, std::function<void(float, float)> system) {
    systems_.emplace_back(phase, std::move(system));
}

void App::RunSystems(Phase phase, float dt, float unscaledDt) {
    // Systems of one phase run in the order they were added.
    for (size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i].first == phase) systems_[i].second(dt, unscaledDt);
}

void App::RunFrame(double dt) {
    // The app is current for the length of its own frame, and whichever was current before is put
    // back at the end.
    App* saved = g_current;
    g_current = this;
    auto& t = time_;
    // A negative dt counts as 0 and a long one is cut: with the default maximum, 2 seconds become
    // a third of a second.
    float clamped = static_cast<float>(std::min<double>(std::max(dt, 0.0), t.maximumDeltaTime));
    t.unscaledDeltaTime = clamped;
    t.deltaTime = clamped * t.timeScale;
    // Real time adds up the clamped, unscaled deltas, so it falls behind the wall clock after a
    // long stall.
    t.realTime += clamped;
    ++t.frameCount;
    if (Trace::On()) Trace::Line("frame " + std::to_string(t.unscaledDeltaTime) + " x" + std::to_string(t.timeScale));

    // Input: work finished elsewhere, transfers, kits.
    MainThreadQueue::Drain();
    HttpTransport::Current()->Poll();
    // The frame count has already moved on, so asset loads due this frame complete here, ahead of
    // its Starts and Updates.
    RunSystems(Phase::Input, t.deltaTime, t.unscaledDeltaTime);

    RunPendingStarts();
    // Fixed steps on scaled time.
    t.fixedAccumulator += t.deltaTime;
    lastFixedSteps_ = 0;
    // With a step of 0.02, a scaled delta of 0.05 runs two steps and carries 0.01 over. The small
    // tolerance lets a step run when rounding leaves the sum just short, and a step length of 0 or
    // less runs none.
    while (t.fixedDeltaTime > 0 && t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        ++lastFixedSteps_;
        // Walked by index because handlers may add components; those have not started yet and are
        // passed over. Destroyed ones stay listed until CollectGarbage, hence the flag test.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (c->started_ && c->enabledCalled_ && !c->destroyed_) c->FixedUpdate();
        }
        if (autoSimulation) RunSystems(Phase::PhysicsStep, t.fixedDeltaTime, t.fixedDeltaTime);
    }
    // The tolerance above can leave a tiny negative remainder.
    if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;
    // Advanced after the fixed steps, so FixedUpdate still reads the previous frame's game time.
    t.gameTime += t.deltaTime;

    // Second pass, so components enabled by the first Starts or the fixed steps can start before
    // this frame's Updates.
    RunPendingStarts();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->started_ && c->enabledCalled_ && !c->destroyed_) c->Update();
    }
    // Coroutines, tweens and animation run between Update and LateUpdate, so LateUpdate sees the
    // values they set.
    coroutines_.StepMain();
    RunSystems(Phase::Sequences, t.deltaTime, t.unscaledDeltaTime);
    RunSystems(Phase::Animation, t.deltaTime, t.unscaledDeltaTime);
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->started_ && c->enabledCalled_ && !c->destroyed_) c->LateUpdate();
    }
    coroutines_.StepEndOfFrame();
    ProcessDestroyQueue();
    if (hasPendingScene_) {
        // Cleared before the load, so a LoadScene called while the new scene wakes sets it again
        // and is carried out at the end of the next frame.
        hasPendingScene_ = false;
        DoSceneLoad(pendingScene_);
        // Objects that the load's own handlers queued go now rather than living another frame.
        ProcessDestroyQueue();
    }
    CollectGarbage();
    g_current = saved;
}

void App::RunFrames(int count, double dt) {
    for (int i = 0; i < count; ++i) RunFrame(dt);
}

bool App::RunUntil(const std::function<bool()>& pred, double maxSeconds, double dt) {
    double elapsed = 0;
    // The condition is tested before each frame and once more after the last: a limit of 1 second
    // with a dt of 0.25 gives four frames and five tests.
    while (!pred()) {
        if (elapsed >= maxSeconds) return false;
        RunFrame(dt);
        elapsed += dt;
    }
    return true;
}

void App::RunRealTime(double maxSeconds, double targetFps, bool sleep) {
    using clock = std::chrono::steady_clock;
    const double frame = 1.0 / targetFps;
    auto last = clock::now();
    double ran = 0;
    while (!quit_ && (maxSeconds <= 0 || ran < maxSeconds)) {
        auto now = clock::now();
        // Without sleep each frame advances by the nominal step, however long it really took.
        double dt = sleep ? std::chrono::duration<double>(now - last).count() : frame;
        last = now;
        // Shortens the last frame to end on the limit: with 0.99 of 1 second used, a 60 fps step
        // becomes 0.01.
        if (maxSeconds > 0) dt = std::min(dt, maxSeconds - ran);
        RunFrame(dt);
        ran += dt;
        if (sleep) {
            auto spent = clock::now() - now;
            // At 60 fps a frame that took 5 ms sleeps about 11.7 ms; one that overran does not
            // sleep, and the extra time shows up in the next dt.
            auto wait = std::chrono::duration<double>(frame) - spent;
            if (wait.count() > 0) std::this_thread::sleep_for(wait);
        }
    }
}

// ---------------------------------------------------------------- facades

GameObject* Instantiate(const ObjectTemplate& t, GameObject* parent) {
    App* app = App::Current();
    return app ? app->Instantiate(t, parent) : nullptr;
}
void Destroy(Object* object) {
    if (App* app = App::Current()) app->Destroy(object);
}
void DestroyImmediate(Object* object) {
    if (App* app = App::Current()) app->DestroyImmediate(object);
}
void DontDestroyOnLoad(GameObject* object) {
    if (App* app = App::Current()) app->DontDestroyOnLoad(object);
}
bool SceneManager::LoadScene(const std::string& name) {
    App* app = App::Current();
    return app && app->LoadScene(name);
}
bool SceneManager::HasScene(const std::string& name) {
    App* app = App::Current();
    return app && app->HasScene(name);
}
const std::string& SceneManager::ActiveSceneName() {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    App* app = App::Current();
    return app ? app->ActiveSceneName() : none;
}

// ---------------------------------------------------------------- time

namespace {
App::TimeState& T() {
    // Stands in when no app is current: reads give the defaults, and writes land here without
    // reaching an app created later.
    static App::TimeState idle;
    App* app = App::Current();
    return app ? app->TimeValues() : idle;
}
}  // namespace

float Time::DeltaTime() { return T().deltaTime; }
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
double Time::GameTime() { return T().gameTime; }
double Time::RealTime() { return T().realTime; }
float Time::TimeScale() { return T().timeScale; }
// A negative scale becomes 0, which stops scaled time while unscaled time runs on. The current
// frame's delta is already computed, so a change shows from the next frame.
void Time::SetTimeScale(float scale) { T().timeScale = std::max(0.0f, scale); }
float Time::FixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { T().fixedDeltaTime = seconds; }
uint64_t Time::FrameCount() { return T().frameCount; }

namespace detail {
uint64_t CurrentFrame() { return T().frameCount; }
double CurrentScaledTime() { return T().gameTime; }
double CurrentRealTime() { return T().realTime; }
}  // namespace detail

}  // namespace engine
