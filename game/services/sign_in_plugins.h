#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/services/framework_plugin.h"
#include "game/services/sign_in_kits.h"

class PluginsManager;

// Sign-In with Google. The server token is the user's ID token.
class GoogleSignInPlugin : public IFrameworkPlugin {
public:
    engine::Event<> OnGoogleSignInLoginComplete;
    engine::Event<> OnGoogleSignInSilentLoginComplete;
    engine::Event<> OnGoogleSignInLoginError;

    // The OAuth web client id the provider issued for the app (setting "googleWebClientId").
    std::string webClientId;
    GoogleSignInConfiguration configuration;

    std::optional<std::string> CurrentAccessToken;
    std::string UserFirstName;
    std::string UserLastName;
    std::string UserDisplayName;
    std::string UserEmail;
    std::optional<std::string> UserIcon;

    GoogleSignInPlugin();

    void Init() override;
    void OnInitCompleteInternal() override;
    void RunUnitTest() override;

    void Login();
    void SilentLogin();
    void Logout();
    std::string GetAccessToken() const { return CurrentAccessToken.value_or(""); }
    const std::string& GetUserFirstName() const { return UserFirstName; }
    const std::string& GetUserLastName() const { return UserLastName; }
    const std::string& GetUserDisplayName() const { return UserDisplayName; }
    const std::string& GetUserEmail() const { return UserEmail; }
    const std::optional<std::string>& GetUserIcon() const { return UserIcon; }

    GoogleSignInKit& Kit() { return *kit_; }

private:
    static void LogFailure(const GoogleSignInResult& result);
    std::shared_ptr<GoogleSignInKit> kit_ = std::make_shared<GoogleSignInKit>();
};

// Sign in with Apple, through the Apple sign-in component on the plugins manager's object. The
// server token is the identity token; Apple gives no last name and no picture.
class AppleSignInPlugin : public IFrameworkPlugin {
public:
    engine::Event<> OnAppleSignInLoginComplete;
    engine::Event<> OnAppleSignInSilentLoginComplete;
    engine::Event<> OnAppleSignInLoginError;

    std::string CurrentAccessToken;
    std::string UserFirstName;
    std::string UserLastName;
    std::string UserDisplayName;
    std::string UserEmail;
    std::optional<std::string> UserIcon;

    // Where Init adds the sign-in component: the plugins manager's object.
    explicit AppleSignInPlugin(engine::GameObject* host = nullptr) : host_(host) {}

    void Init() override;
    void OnInitCompleteInternal() override;
    void RunUnitTest() override;

    void Login();
    void SilentLogin();
    void Logout() {}
    std::string GetAccessToken() const { return CurrentAccessToken; }
    const std::string& GetUserFirstName() const { return UserFirstName; }
    const std::string& GetUserLastName() const { return UserLastName; }
    const std::string& GetUserDisplayName() const { return UserDisplayName; }
    const std::string& GetUserEmail() const { return UserEmail; }
    const std::optional<std::string>& GetUserIcon() const { return UserIcon; }

    // The sign-in component; none before Init.
    AppleSignInKit* Kit() const { return kit_.Get(); }

private:
    engine::Ref<engine::GameObject> host_;
    engine::Ref<AppleSignInKit> kit_;
};

// Facebook login. It holds no token of its own: the server token is the kit's current access token.
class FacebookPlugin : public IFrameworkPlugin {
public:
    static constexpr const char* kUserInfoQuery = "/me?fields=email,name,first_name,last_name";
    static constexpr const char* kPictureQuery =
        "/me/picture?type=square&height=128&width=128&redirect=false";

    engine::Event<> OnFacebookLoginComplete;
    engine::Event<> OnFacebookSilentLoginComplete;
    engine::Event<> OnFacebookLoginError;

    std::string UserFirstName;
    std::string UserLastName;
    std::string UserDisplayName;
    std::string UserEmail;
    std::optional<std::string> UserImage;

    void Init() override;
    void OnInitCompleteInternal() override;
    void RunUnitTest() override {}

    void Login();
    void SilentLogin();
    void Logout();
    std::string GetAccessToken() const;
    const std::string& GetUserFirstName() const { return UserFirstName; }
    const std::string& GetUserLastName() const { return UserLastName; }
    const std::string& GetUserDisplayName() const { return UserDisplayName; }
    const std::string& GetUserEmail() const { return UserEmail; }
    const std::optional<std::string>& GetUserIcon() const { return UserImage; }

    FacebookKit& Kit() { return *kit_; }

private:
    static const std::vector<std::string>& ReadPermissions();
    void OnLoginResult(const FacebookLoginResult& result);
    void OnUserInfo(const FacebookGraphResult& result);
    void OnPicture(const FacebookGraphResult& result);

    std::shared_ptr<FacebookKit> kit_ = std::make_shared<FacebookKit>();
};
