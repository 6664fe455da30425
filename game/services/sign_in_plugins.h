#pragma once
#include <string>

// A service wrapper as the plugins manager hands it out; callers use it as its concrete class.
class IFrameworkPlugin {
public:
    virtual ~IFrameworkPlugin() = default;
};

// Stand-in for what a sign-in kit keeps about its signed-in user. No kit is linked into this
// build, so nothing signs in here: the fields stay empty unless something sets them.
struct SignInIdentity {
    std::string accessToken;
    std::string displayName;
};

// Facebook login. Holds no token of its own: the server token is the kit's current access token.
class FacebookPlugin : public IFrameworkPlugin {
public:
    SignInIdentity kitUser;
    std::string UserDisplayName;

    std::string GetAccessToken() const;
};

// Sign-In with Google; the server token is the user's ID token.
class GoogleSignInPlugin : public IFrameworkPlugin {
public:
    std::string CurrentAccessToken;
    std::string UserDisplayName;

    std::string GetAccessToken() const;
};

// Sign in with Apple; the server token is the identity token.
class AppleSignInPlugin : public IFrameworkPlugin {
public:
    std::string CurrentAccessToken;
    std::string UserDisplayName;

    std::string GetAccessToken() const;
};
