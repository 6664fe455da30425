#include "game/services/sign_in_plugins.h"

// Empty while the kit has no signed-in user.
std::string FacebookPlugin::GetAccessToken() const { return kitUser.accessToken; }

std::string GoogleSignInPlugin::GetAccessToken() const { return CurrentAccessToken; }

std::string AppleSignInPlugin::GetAccessToken() const { return CurrentAccessToken; }
