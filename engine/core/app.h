#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"

namespace engine {

// The running engine: the object tree, the frame, scenes and templates. One at a time; game code
// reaches it through the static facades (Time, SceneManager, Instantiate, Destroy).
class App {
public:
    using SceneBuilder = std::function<void()>;
    enum class Phase { Input, PhysicsStep, Sequences, Animation };

    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Current();

    // --- scenes
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    // Deferred to the end of the frame. A name no scene is registered under is refused at once:
    // false, logged, sceneLoadFailed raised, and the current scene stays.
    bool LoadScene(const std::string& name);
    // Loads at once (the first scene of a run, before any frame); refused like LoadScene.
    bool LoadSceneNow(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    Event<const std::string&> sceneLoaded;
    // Raised with the refused name; whoever queued work for the load hears it did not happen.
    Event<const std::string&> sceneLoadFailed;

    // --- templates
    void RegisterTemplate(const std::string& address, ObjectTemplate t);
    const ObjectTemplate* FindTemplate(const std::string& address) const;

    // --- frame
    void RunFrame(double dt);
    void RunFrames(int count, double dt = 1.0 / 60.0);
    // Runs frames until pred is true or maxSeconds of virtual time passed; true when pred became true.
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds, double dt = 1.0 / 60.0);
    // Wall-clock loop at a target rate until Quit or the run time (virtual seconds, <= 0: none) is used.
    void RunRealTime(double maxSeconds, double targetFps = 60.0, bool sleep = true);
    void Quit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }
    // True while the app destroys everything on its way out (no scene load ends objects then).
    bool TearingDown() const { return tearingDown_; }

    // Work a subsystem hooks into a phase of every frame (transport polls, physics, tweens).
    void AddSystem(Phase phase, std::function<void(float dt, float unscaledDt)> system);
    bool autoSimulation = true;

    // A per-app service of an engine module (tween runner, physics world, asset registry), made on first
    // use and destroyed with the app; its constructor may hook systems into the frame.
    template <class T>
    T& Extension() {
        auto key = std::type_index(typeid(T));
        for (auto& [k, v] : extensions_)
            if (k == key) return *static_cast<T*>(v.get());
        auto made = std::make_shared<T>(*this);
        T& ref = *made;
        extensions_.emplace_back(key, std::move(made));
        return ref;
    }

    // --- objects
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    bool Building() const { return buildDepth_ > 0; }
    void Destroy(Object* object);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* object);
    GameObject* Instantiate(const ObjectTemplate& t, GameObject* parent = nullptr);
    GameObject* Find(const std::string& name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& root : roots_)
            if (auto* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    const std::vector<std::shared_ptr<GameObject>>& Roots() const { return roots_; }
    CoroutineScheduler& Coroutines() { return coroutines_; }

    // --- time
    struct TimeState {
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, fixedDeltaTime = 0.02f;
        float maximumDeltaTime = 1.0f / 3.0f;
        double gameTime = 0, realTime = 0, fixedTime = 0, fixedAccumulator = 0;
        uint64_t frameCount = 0;
    };
    TimeState& TimeValues() { return time_; }
    int LastFixedStepCount() const { return lastFixedSteps_; }

private:
    friend class GameObject;
    friend class Component;

    void RegisterComponent(Component* c, bool wakeNow);
    void Wake(Component* c);
    void OnBecameActive(Component* c);
    void OnBecameInactive(Component* c);
    void RunPendingStarts();
    void RunSystems(Phase phase, float dt, float unscaledDt);
    void ProcessDestroyQueue();
    void DoSceneLoad(const std::string& name);
    bool RefuseUnknownScene(const std::string& name);
    void DestroyTree(GameObject* go);
    void Detach(GameObject* go);
    void CollectGarbage();

    std::map<std::string, SceneBuilder> scenes_;
    std::map<std::string, ObjectTemplate> templates_;
    std::string activeScene_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;

    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<Component*> components_;  // every live component, in creation order
    std::vector<Ref<Component>> pendingWake_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> startScratch_;
    std::vector<std::vector<Ref<Component>>> spareBatches_;
    std::vector<std::weak_ptr<Object>> destroyQueue_;
    std::vector<std::weak_ptr<Object>> destroyScratch_;
    std::vector<std::shared_ptr<Object>> graveyard_;
    std::vector<std::pair<Phase, std::function<void(float, float)>>> systems_;
    CoroutineScheduler coroutines_;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> extensions_;
    TimeState time_;
    int buildDepth_ = 0;
    int lastFixedSteps_ = 0;
    bool quit_ = false;
    bool tearingDown_ = false;
    bool componentsDirty_ = false;
    App* previous_ = nullptr;
};

// Static facades in the phone engine's style.
GameObject* Instantiate(const ObjectTemplate& t, GameObject* parent = nullptr);
void Destroy(Object* object);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject* object);

class SceneManager {
public:
    // False when the scene cannot be loaded (see App::LoadScene).
    static bool LoadScene(const std::string& name);
    static bool HasScene(const std::string& name);
    static const std::string& ActiveSceneName();
};

}  // namespace engine
