/*
 * Creates the service wrappers once, then starts them one at a time, waiting for each to signal or
 * run out of time. Awake builds them, and InitializePlugins must run after that: for each type it
 * makes a fresh flag, connects it, calls Init and polls the flag once a frame. The flag can be set
 * through the wrapper's completion event or through the shared startFlag. OnUpdateStep follows
 * each type and OnInitComplete the last, even when wrappers did not report.
 */
#include "game/services/plugins_manager.h"

#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "game/core/debug_logs.h"
#include "game/services/iron_source_plugin_event_listener.h"

void PluginsManager::Awake() {
    AwakePersistent();
    // A manager that is not the singleton's instance builds no wrappers here, so a duplicate
    // brings no second set of services and listeners.
    if (IsInstance()) InstantiatePlugins();
}

void PluginsManager::OnDisable() {
    // The pointer is empty on a manager that never built its wrappers.
    if (fyberPluginInstance) fyberPluginInstance->DestroyOfferWall();
}

void PluginsManager::InstantiatePlugins() {
    if (!segmentPluginInstance) segmentPluginInstance = std::make_unique<SegmentPlugin>();
    if (!firebasePluginInstance) firebasePluginInstance = std::make_unique<FirebasePlugin>();
    // The check covers the listener component as well as the wrapper, so calling this again does
    // not add a second listener to the object.
    if (!ironSourcePluginInstance) {
        gameObject()->AddComponent<IronSourcePluginEventListener>();
        ironSourcePluginInstance = std::make_unique<IronSourcePlugin>();
    }
    if (!facebookPluginInstance) facebookPluginInstance = std::make_unique<FacebookPlugin>();
    if (!googleSignInPluginInstance) googleSignInPluginInstance = std::make_unique<GoogleSignInPlugin>();
    if (!appleSignInPluginInstance)
        appleSignInPluginInstance = std::make_unique<AppleSignInPlugin>(gameObject());
    if (!appsflyerPluginInstance) {
        appsflyerPluginInstance = std::make_unique<AppsFlyerPlugin>();
        if (appsFlyerTemplate) engine::DontDestroyOnLoad(engine::Instantiate(appsFlyerTemplate));
    }
    if (!soomlaPluginInstance) soomlaPluginInstance = std::make_unique<SoomlaPlugin>();
    if (!brazePluginInstance) {
        gameObject()->AddComponent<BrazePluginEventListener>();
        brazePluginInstance = std::make_unique<BrazePlugin>();
    }
    if (!fyberPluginInstance) fyberPluginInstance = std::make_unique<FyberOfferWallPlugin>();
}

// The pointer is borrowed, as the manager keeps ownership; it is null for a wrapper not created
// yet.
IFrameworkPlugin* PluginsManager::GetPlugin(PluginType type) const {
    switch (type) {
        case PluginType::Firebase:
            return firebasePluginInstance.get();
        case PluginType::Braze:
            return brazePluginInstance.get();
        case PluginType::Segment:
            return segmentPluginInstance.get();
        case PluginType::IronSource:
            return ironSourcePluginInstance.get();
        case PluginType::Facebook:
            return facebookPluginInstance.get();
        case PluginType::GoogleSignIn:
            return googleSignInPluginInstance.get();
        case PluginType::AppleSignIn:
            return appleSignInPluginInstance.get();
        case PluginType::AppsFlyer:
            return appsflyerPluginInstance.get();
        case PluginType::Soomla:
            return soomlaPluginInstance.get();
        case PluginType::Fyber:
            return fyberPluginInstance.get();
    }
    return nullptr;
}

std::string_view PluginsManager::TypeName(PluginType type) {
    switch (type) {
        case PluginType::Firebase:
            return "Firebase";
        case PluginType::Braze:
            return "Braze";
        case PluginType::Segment:
            return "Segment";
        case PluginType::IronSource:
            return "IronSource";
        case PluginType::Facebook:
            return "Facebook";
        case PluginType::GoogleSignIn:
            return "GoogleSignIn";
        case PluginType::AppleSignIn:
            return "AppleSignIn";
        case PluginType::AppsFlyer:
            return "AppsFlyer";
        case PluginType::Soomla:
            return "Soomla";
        case PluginType::Fyber:
            return "Fyber";
    }
    return {};
}

void PluginsManager::PluginInitComplete() {
    DebugLogs::Log("PluginsManager -> PluginInitComplete");
    pluginInitComplete->store(true);
}

void PluginsManager::InitializeType(PluginType type) {
    if (auto* plugin = GetPlugin(type)) plugin->Init();
}

void PluginsManager::AddListener(PluginType type) {
    auto* plugin = GetPlugin(type);
    if (!plugin) return;
    plugin->OnPluginInitComplete.Add(this, &PluginsManager::PluginInitComplete);
    plugin->startFlag = pluginInitComplete;
}

void PluginsManager::RemoveListener(PluginType type) {
    auto* plugin = GetPlugin(type);
    if (!plugin) return;
    // With the handler and the flag both taken away, a wrapper that reports after its timeout
    // cannot mark the next one as started.
    plugin->OnPluginInitComplete.Remove(this, &PluginsManager::PluginInitComplete);
    plugin->startFlag.reset();
}

engine::Coroutine PluginsManager::InitializePlugins() {
    // The manager can be destroyed while this coroutine is suspended, so self is tested after each
    // wait before any member is touched.
    engine::Ref<PluginsManager> self = this;
    for (int index = 0; index < kPluginTypeCount; ++index) {
        auto type = static_cast<PluginType>(index);
        std::string name(TypeName(type));
        co_await engine::WaitForEndOfFrame();
        if (!self) co_return;
        DebugLogs::Log("PluginsManager -> InitializePlugins " + name);
        // The new flag must be in place before AddListener hands it out, and the listener before
        // Init, which may report at once; the loop below then does not wait at all. The previous
        // wrapper's flag may already read true and would end the wait too early.
        pluginInitComplete = std::make_shared<std::atomic<bool>>(false);
        PluginStartFlag flag = pluginInitComplete;
        AddListener(type);
        InitializeType(type);
        // Bounded: a service that never reports must not keep the game from starting.
        const double startedAt = engine::Time::RealTime();
        // An empty slot has nobody to set the flag, so it uses up the whole timeout.
        while (!flag->load()) {
            // The limit applies to each wrapper: if none of the ten reports, the waits add up to
            // about 100 seconds.
            if (engine::Time::RealTime() - startedAt >= kStartTimeoutSeconds) {
                DebugLogs::LogWarning("PluginsManager -> " + name +
                                      " did not report its start within 10 s, going on");
                break;
            }
            co_await engine::WaitForEndOfFrame();
            if (!self) co_return;
        }
        RemoveListener(type);
        if (engine::Trace::On()) engine::Trace::Line("service started: " + name);
        DebugLogs::Log("PluginsManager -> Done " + name);
        OnUpdateStep.Raise();
    }
    OnInitComplete.Raise();
}
