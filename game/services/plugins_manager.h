#pragma once
#include <memory>
#include <string_view>

#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/object_template.h"
#include "game/core/singleton.h"
#include "game/services/apps_flyer_plugin.h"
#include "game/services/braze_plugin.h"
#include "game/services/firebase_plugin.h"
#include "game/services/framework_plugin.h"
#include "game/services/fyber_offer_wall_plugin.h"
#include "game/services/iron_source_plugin.h"
#include "game/services/segment_plugin.h"
#include "game/services/sign_in_plugins.h"
#include "game/services/soomla_plugin.h"

// Owns every outside-service wrapper for the life of the app, starts them one after another in type
// order when asked, and hands each out by its type.
class PluginsManager : public Singleton<PluginsManager> {
public:
    // The numbering is also the start-up order.
    enum class PluginType {
        Firebase = 0,
        Braze,
        Segment,
        IronSource,
        Facebook,
        GoogleSignIn,
        AppleSignIn,
        AppsFlyer,
        Soomla,
        Fyber
    };
    static constexpr int kPluginTypeCount = 10;
    // A wrapper that has not signalled its start after this much real time is given up on.
    static constexpr double kStartTimeoutSeconds = 10.0;

    engine::Event<> OnInitComplete;
    engine::Event<> OnUpdateStep;
    // The signal flag of the wrapper starting now; a fresh one for every start.
    PluginStartFlag pluginInitComplete = std::make_shared<std::atomic<bool>>(false);

    std::unique_ptr<SegmentPlugin> segmentPluginInstance;
    std::unique_ptr<FirebasePlugin> firebasePluginInstance;
    std::unique_ptr<FacebookPlugin> facebookPluginInstance;
    std::unique_ptr<GoogleSignInPlugin> googleSignInPluginInstance;
    std::unique_ptr<AppleSignInPlugin> appleSignInPluginInstance;
    std::unique_ptr<IronSourcePlugin> ironSourcePluginInstance;
    std::unique_ptr<AppsFlyerPlugin> appsflyerPluginInstance;
    std::unique_ptr<SoomlaPlugin> soomlaPluginInstance;
    std::unique_ptr<BrazePlugin> brazePluginInstance;
    std::unique_ptr<FyberOfferWallPlugin> fyberPluginInstance;
    // The attribution kit's own object (set with the manager's template).
    engine::ObjectTemplate appsFlyerTemplate;

    // Creates every wrapper not made yet; creating one starts nothing.
    void InstantiatePlugins();
    // Starts every wrapper in type order; run as a task of the caller.
    engine::Coroutine InitializePlugins();
    IFrameworkPlugin* GetPlugin(PluginType type) const;
    // The wrapper of that type when it is of class T.
    template <class T>
    T* GetPluginAs(PluginType type) const {
        return dynamic_cast<T*>(GetPlugin(type));
    }

    void PluginInitComplete();
    void InitializeType(PluginType type);
    void AddListener(PluginType type);
    void RemoveListener(PluginType type);
    static std::string_view TypeName(PluginType type);

protected:
    void Awake() override;
    void OnDisable() override;
};
