#include "game/services/plugins_manager.h"

void PluginsManager::Awake() {
    AwakePersistent();
    if (IsInstance()) InstantiatePlugins();
}

void PluginsManager::InstantiatePlugins() {
    if (!facebookPluginInstance) facebookPluginInstance = std::make_unique<FacebookPlugin>();
    if (!googleSignInPluginInstance) googleSignInPluginInstance = std::make_unique<GoogleSignInPlugin>();
    if (!appleSignInPluginInstance) appleSignInPluginInstance = std::make_unique<AppleSignInPlugin>();
}

IFrameworkPlugin* PluginsManager::GetPlugin(PluginType type) const {
    switch (type) {
        case PluginType::Facebook: return facebookPluginInstance.get();
        case PluginType::GoogleSignIn: return googleSignInPluginInstance.get();
        case PluginType::AppleSignIn: return appleSignInPluginInstance.get();
        default: return nullptr;
    }
}
