#pragma once
#include <memory>

#include "game/core/singleton.h"
#include "game/services/sign_in_plugins.h"

// Owns the service wrappers for the life of the app and hands each out by its type. Only the
// sign-in wrappers exist so far; the other types give none.
class PluginsManager : public Singleton<PluginsManager> {
public:
    // The numbering is also the start-up order.
    enum class PluginType { Firebase = 0, Braze, Segment, IronSource, Facebook, GoogleSignIn, AppleSignIn, AppsFlyer, Soomla, Fyber };

    std::unique_ptr<FacebookPlugin> facebookPluginInstance;
    std::unique_ptr<GoogleSignInPlugin> googleSignInPluginInstance;
    std::unique_ptr<AppleSignInPlugin> appleSignInPluginInstance;

    // Creates every wrapper not made yet; creating one starts nothing.
    void InstantiatePlugins();
    IFrameworkPlugin* GetPlugin(PluginType type) const;

protected:
    void Awake() override;
};
