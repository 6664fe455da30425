#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/future.h"
#include "game/services/call_tail.h"

// Stand-ins for the three providers' sign-in kits. None of them talks to a provider: each records
// what it was asked and answers on a later frame from a script, queued by a test or else read from
// the settings under the kit's prefix ("googleSignIn", "appleSignIn", "facebookSignIn"):
//   "<prefix>.enabled"      the provider is offered on this device (default false)
//   "<prefix>.outcome"      "user" (default), "cancelled" or "faulted"
//   "<prefix>.status", "<prefix>.message"   a fault's status name and message
//   "<prefix>.token", ".firstName", ".lastName", ".displayName", ".email", ".pictureUrl"
//   "<prefix>.pictureFails" (Facebook) the picture request fails
//   "facebookSignIn.initNeverReports"   the Facebook kit never reports its start

enum class SignInOutcome { User, Cancelled, Faulted };

// One answer of a sign-in kit.
struct SignInAnswer {
    SignInOutcome outcome = SignInOutcome::User;
    std::string status;
    std::string message;
    std::string token;
    std::string firstName;
    std::string lastName;
    std::string displayName;
    std::string email;
    std::string pictureUrl;
    bool pictureFails = false;

    static SignInAnswer User(std::string token, std::string firstName, std::string lastName,
                             std::string displayName, std::string email, std::string pictureUrl);
    static SignInAnswer Cancelled();
    static SignInAnswer Faulted(std::string status, std::string message);
    static SignInAnswer FromSettings(std::string_view prefix);
};

// What the three kits share: the calls they were asked, in order, and their script.
class SignInKitScript {
public:
    explicit SignInKitScript(std::string prefix) : prefix_(std::move(prefix)) {}

    bool Enabled() const;
    // The next sign-in answers this instead of the settings' answer.
    void Script(SignInAnswer answer) { scripted_.push_back(std::move(answer)); }
    const CallTail<std::string>& Calls() const { return calls_; }

protected:
    SignInAnswer NextAnswer();
    void Record(std::string call) { calls_.push_back(std::move(call)); }

private:
    std::string prefix_;
    std::deque<SignInAnswer> scripted_;
    CallTail<std::string> calls_;
};

// ---------------------------------------------------------------- Google

struct GoogleSignInConfiguration {
    std::string webClientId;
    bool requestIdToken = false;
    bool requestEmail = false;
    bool requestProfile = false;
    bool useGameSignIn = false;
};

struct GoogleSignInUser {
    std::string idToken;
    std::string givenName;
    std::string familyName;
    std::string displayName;
    std::string email;
    std::optional<std::string> imageUrl;
};

struct GoogleSignInError {
    std::string statusName;
    std::string message;
};

// A finished sign-in: a user, or the errors the kit reported (none for an unexpected failure).
struct GoogleSignInResult {
    bool succeeded = false;
    std::vector<GoogleSignInError> errors;
    GoogleSignInUser user;
};

class GoogleSignInKit : public SignInKitScript, public std::enable_shared_from_this<GoogleSignInKit> {
public:
    GoogleSignInKit() : SignInKitScript("googleSignIn") {}

    // The installed configuration; none until one is installed.
    std::optional<GoogleSignInConfiguration> configuration;

    engine::Future<GoogleSignInResult> SignIn();
    engine::Future<GoogleSignInResult> SignInSilently();
    void SignOut();

private:
    engine::Future<GoogleSignInResult> Answer(bool silent);
    std::optional<GoogleSignInUser> signedIn_;
};

// ---------------------------------------------------------------- Apple

struct AppleSignInAnswer {
    std::optional<std::string> error;
    std::string identityToken;
    std::string displayName;
    std::string email;
};

// The Apple sign-in component the Apple wrapper adds to the plugins manager's object.
class AppleSignInKit : public engine::Component, public SignInKitScript {
public:
    AppleSignInKit() : SignInKitScript("appleSignIn") {}
    void Login(std::function<void(const AppleSignInAnswer&)> onAnswer);
};

// ---------------------------------------------------------------- Facebook

struct FacebookLoginResult {
    std::optional<std::string> error;
    bool cancelled = false;
    std::string rawResult;
};

struct FacebookGraphResult {
    std::optional<std::string> error;
    bool cancelled = false;
    nlohmann::json resultDictionary = nlohmann::json::object();
};

class FacebookKit : public SignInKitScript, public std::enable_shared_from_this<FacebookKit> {
public:
    FacebookKit() : SignInKitScript("facebookSignIn") {}

    // Reports on a later frame (or never, when so scripted).
    void Init(std::function<void()> onInitComplete);
    void SetAdvertiserTrackingEnabled(bool enabled);
    bool AdvertiserTrackingEnabled() const { return advertiserTracking_; }

    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const FacebookLoginResult&)> onResult);
    void LogOut();
    // The current access token's text; none while logged out.
    std::optional<std::string> CurrentAccessToken() const;
    // A user already logged in with the kit, as after an earlier run.
    void SetLoggedInUser(SignInAnswer user) { loggedIn_ = std::move(user); }

    // A Graph request about the logged-in user: "/me?fields=..." answers the profile fields the
    // user has, "/me/picture?..." the picture record; anything else fails.
    void API(const std::string& query, const std::string& method,
             std::function<void(const FacebookGraphResult&)> onResult);

private:
    FacebookGraphResult GraphAnswer(const std::string& query) const;

    std::optional<SignInAnswer> loggedIn_;
    bool advertiserTracking_ = false;
};
