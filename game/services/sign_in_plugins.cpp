/*
 * Carries sign-in requests to the provider kits and turns their answers into profile fields and
 * events. In each plugin a login callback writes the fields first and raises the completion event
 * last, so a listener can read the new user straight away. Google and Apple copy the token out of
 * the answer, while Facebook asks its kit for the token whenever it is wanted. A Facebook login
 * takes three kit calls: the login itself, then the profile and the picture. Init comes before
 * Login, because it installs the Google configuration, creates the Apple component and starts the
 * Facebook kit.
 */
#include "game/services/sign_in_plugins.h"

#include "engine/core/settings.h"
#include "game/core/debug_logs.h"

// ---------------------------------------------------------------- Google

GoogleSignInPlugin::GoogleSignInPlugin() : webClientId(engine::Settings::GetString("googleWebClientId")) {}

// Completes before it returns, so listeners of OnPluginInitComplete must subscribe before calling
// it.
void GoogleSignInPlugin::Init() {
    configuration = {};
    configuration.webClientId = webClientId;
    configuration.requestIdToken = true;
    configuration.requestEmail = true;
    configuration.requestProfile = true;
    configuration.useGameSignIn = false;
    kit_->configuration = configuration;
    // The kit holds its own copy by now: a later change to the plugin's configuration does not
    // reach it, only one made through this reference does.
    auto& installed = *kit_->configuration;
    installed.useGameSignIn = false;
    installed.requestIdToken = true;
    installed.requestEmail = true;
    installed.requestProfile = true;
    OnInitCompleteInternal();
}

void GoogleSignInPlugin::OnInitCompleteInternal() {
    RunUnitTest();
    OnPluginInitComplete.Raise();
}

void GoogleSignInPlugin::RunUnitTest() {
    DebugLogs::LogWarning("Google SignIn unit test call");
}

// Logs just the first error the kit reported. The empty check must come first, since front() on an
// empty vector is undefined.
void GoogleSignInPlugin::LogFailure(const GoogleSignInResult& result) {
    if (result.errors.empty()) {
        DebugLogs::LogWarning("GoogleSignIn Got Unexpected Exception?!? no error reported");
        return;
    }
    const auto& first = result.errors.front();
    DebugLogs::LogWarning("GoogleSignIn Got Error: " + first.statusName + " " + first.message);
}

void GoogleSignInPlugin::Login() {
    DebugLogs::LogWarning("Google Sign in Login() called");
    kit_->SignIn().OnComplete(Guarded([this](const GoogleSignInResult& result) {
        if (!result.succeeded) {
            LogFailure(result);
            // The fields are left alone on failure, so they still describe whoever signed in
            // before.
            OnGoogleSignInLoginError.Raise();
            return;
        }
        CurrentAccessToken = result.user.idToken;
        UserFirstName = result.user.givenName;
        UserLastName = result.user.familyName;
        UserDisplayName = result.user.displayName;
        UserEmail = result.user.email;
        UserIcon = result.user.imageUrl;
        OnGoogleSignInLoginComplete.Raise();
    }));
}

// Refreshes the token alone and keeps the profile fields as the last full login left them. A
// failure is logged but raises no event, so a caller must not wait for one.
void GoogleSignInPlugin::SilentLogin() {
    kit_->SignInSilently().OnComplete(Guarded([this](const GoogleSignInResult& result) {
        if (!result.succeeded) {
            LogFailure(result);
            return;
        }
        CurrentAccessToken = result.user.idToken;
        OnGoogleSignInSilentLoginComplete.Raise();
    }));
}

void GoogleSignInPlugin::Logout() {
    kit_->SignOut();
}

// ---------------------------------------------------------------- Apple

void AppleSignInPlugin::Init() {
    // A repeated Init keeps the component it has instead of adding another. Without a host there
    // is still no kit, yet the start is reported as complete and the trouble shows at Login.
    if (!kit_) {
        if (auto* host = host_.Get()) kit_ = host->AddComponent<AppleSignInKit>();
    }
    OnInitCompleteInternal();
}

void AppleSignInPlugin::OnInitCompleteInternal() {
    RunUnitTest();
    OnPluginInitComplete.Raise();
}

void AppleSignInPlugin::RunUnitTest() {
    DebugLogs::LogWarning("Apple SignIn unit test call");
}

void AppleSignInPlugin::Login() {
    auto* kit = kit_.Get();
    // This error is raised inside the call to Login, not from a kit answer, so listeners must be
    // attached beforehand.
    if (!kit) {
        // Never started: there is no component to ask.
        OnAppleSignInLoginError.Raise();
        return;
    }
    kit->Login(Guarded([this](const AppleSignInAnswer& answer) {
        if (answer.error) {
            OnAppleSignInLoginError.Raise();
            return;
        }
        DebugLogs::Log("Sign in with Apple login has completed.");
        CurrentAccessToken = answer.identityToken;
        // The answer has a single name, which serves as both first and display name. The last name
        // is cleared so that none remains from an earlier user.
        UserFirstName = answer.displayName;
        UserDisplayName = answer.displayName;
        UserLastName.clear();
        UserEmail = answer.email;
        OnAppleSignInLoginComplete.Raise();
    }));
}

// Completes within the call without asking the kit; the token is whatever the last Login stored.
void AppleSignInPlugin::SilentLogin() {
    OnAppleSignInSilentLoginComplete.Raise();
}

// ---------------------------------------------------------------- Facebook

const std::vector<std::string>& FacebookPlugin::ReadPermissions() {
    // Built on first use and kept for the whole run, so the returned reference stays valid. Both
    // logins ask for this same list.
    static const std::vector<std::string> permissions = {"public_profile", "email"};
    return permissions;
}

void FacebookPlugin::Init() {
    // Completion hangs on the kit's report: if the kit never reports its start,
    // OnPluginInitComplete is never raised.
    kit_->Init(Guarded([this] { OnInitCompleteInternal(); }));
}

void FacebookPlugin::OnInitCompleteInternal() {
    kit_->SetAdvertiserTrackingEnabled(true);
    OnPluginInitComplete.Raise();
}

void FacebookPlugin::Login() {
    kit_->LogInWithReadPermissions(
        ReadPermissions(), Guarded([this](const FacebookLoginResult& result) { OnLoginResult(result); }));
}

void FacebookPlugin::OnLoginResult(const FacebookLoginResult& result) {
    // An empty raw result counts as a failure even when the kit reports neither an error nor a
    // cancellation.
    if (result.error || result.cancelled || result.rawResult.empty()) {
        OnFacebookLoginError.Raise();
        return;
    }
    // The order matters: only the picture's answer raises the completion event, so the profile has
    // to be asked for first to be filled in by then.
    kit_->API(kUserInfoQuery, "GET", Guarded([this](const FacebookGraphResult& info) { OnUserInfo(info); }));
    kit_->API(kPictureQuery, "GET",
              Guarded([this](const FacebookGraphResult& picture) { OnPicture(picture); }));
}

void FacebookPlugin::OnUserInfo(const FacebookGraphResult& result) {
    const auto& fields = result.resultDictionary;
    if (!fields.is_object()) return;
    // A key that is absent or not a string leaves its field untouched, so an answer with only
    // "email" changes UserEmail and nothing else.
    auto take = [&fields](const char* key, std::string& into) {
        auto it = fields.find(key);
        if (it != fields.end() && it->is_string()) into = it->get<std::string>();
    };
    take("email", UserEmail);
    take("name", UserDisplayName);
    take("first_name", UserFirstName);
    take("last_name", UserLastName);
}

void FacebookPlugin::OnPicture(const FacebookGraphResult& result) {
    if (!result.error && !result.cancelled) {
        const auto& fields = result.resultDictionary;
        // The address sits two levels deep, as in {"data": {"url": "..."}}, and each level is
        // checked before it is entered.
        auto data = fields.is_object() ? fields.find("data") : fields.end();
        if (data != fields.end() && data->is_object()) {
            auto url = data->find("url");
            if (url != data->end() && url->is_string()) UserImage = url->get<std::string>();
        }
    }
    // Raised whether or not a picture came, because the login itself has succeeded; without one
    // UserImage keeps its former value.
    OnFacebookLoginComplete.Raise();
}

void FacebookPlugin::SilentLogin() {
    // The event tells only that the kit has answered. Whether a user is logged in shows in
    // GetAccessToken, which is empty when the kit has no token.
    kit_->LogInWithReadPermissions(ReadPermissions(), Guarded([this](const FacebookLoginResult&) {
                                       OnFacebookSilentLoginComplete.Raise();
                                   }));
}

void FacebookPlugin::Logout() {
    kit_->LogOut();
}

std::string FacebookPlugin::GetAccessToken() const {
    return kit_->CurrentAccessToken().value_or("");
}
