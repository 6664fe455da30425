/*
 * Plays out sign-ins with prepared outcomes for three services. Each sign-in that needs an answer
 * takes one SignInAnswer, from the scripted queue or else from the settings under the kit's
 * prefix, and turns it into that service's own result type. The outcome is fixed during the call,
 * but futures and callbacks complete on a later frame through ServiceTimers. Google's user is
 * remembered during the call and Facebook's on delivery, which decides what a following call sees.
 */
#include "game/services/sign_in_kits.h"

#include "engine/core/settings.h"
#include "game/services/service_timers.h"

namespace {
std::string Setting(std::string_view prefix, std::string_view key) {
    // Prefix "demo" with key "token" reads the setting "demo.token".
    return engine::Settings::GetString(std::string(prefix) + "." + std::string(key));
}
}  // namespace

SignInAnswer SignInAnswer::User(std::string token, std::string firstName, std::string lastName,
                                std::string displayName, std::string email, std::string pictureUrl) {
    // The outcome is not assigned here, so this counts on a new SignInAnswer starting out as
    // SignInOutcome::User.
    SignInAnswer answer;
    answer.token = std::move(token);
    answer.firstName = std::move(firstName);
    answer.lastName = std::move(lastName);
    answer.displayName = std::move(displayName);
    answer.email = std::move(email);
    answer.pictureUrl = std::move(pictureUrl);
    return answer;
}

SignInAnswer SignInAnswer::Cancelled() {
    SignInAnswer answer;
    answer.outcome = SignInOutcome::Cancelled;
    return answer;
}

SignInAnswer SignInAnswer::Faulted(std::string status, std::string message) {
    SignInAnswer answer;
    answer.outcome = SignInOutcome::Faulted;
    answer.status = std::move(status);
    answer.message = std::move(message);
    return answer;
}

SignInAnswer SignInAnswer::FromSettings(std::string_view prefix) {
    // Only these two exact words choose a failure. Other text, including an unset value, gives a
    // user whose fields may be empty.
    std::string outcome = Setting(prefix, "outcome");
    if (outcome == "cancelled") return Cancelled();
    if (outcome == "faulted") return Faulted(Setting(prefix, "status"), Setting(prefix, "message"));
    auto answer =
        User(Setting(prefix, "token"), Setting(prefix, "firstName"), Setting(prefix, "lastName"),
             Setting(prefix, "displayName"), Setting(prefix, "email"), Setting(prefix, "pictureUrl"));
    answer.pictureFails = engine::Settings::GetBool(std::string(prefix) + ".pictureFails");
    return answer;
}

bool SignInKitScript::Enabled() const {
    return engine::Settings::GetBool(prefix_ + ".enabled");
}

SignInAnswer SignInKitScript::NextAnswer() {
    // A scripted answer is used once, in queue order. When the queue is empty the settings are
    // read anew on each call, so their answer repeats until they change.
    if (scripted_.empty()) return SignInAnswer::FromSettings(prefix_);
    // Moved out first, because pop_front destroys the element.
    auto answer = std::move(scripted_.front());
    scripted_.pop_front();
    return answer;
}

// ---------------------------------------------------------------- Google

engine::Future<GoogleSignInResult> GoogleSignInKit::SignIn() {
    Record("SignIn");
    return Answer(false);
}

engine::Future<GoogleSignInResult> GoogleSignInKit::SignInSilently() {
    Record("SignInSilently");
    return Answer(true);
}

void GoogleSignInKit::SignOut() {
    Record("SignOut");
    // With the user forgotten, the next silent sign-in takes a prepared answer just as an ordinary
    // one does.
    signedIn_.reset();
}

engine::Future<GoogleSignInResult> GoogleSignInKit::Answer(bool silent) {
    engine::Promise<GoogleSignInResult> promise;
    GoogleSignInResult result;
    // Renewing a remembered user leaves the scripted queue alone; an ordinary sign-in takes the
    // next answer even when someone is signed in.
    if (silent && signedIn_) {
        // A silent sign-in renews the user who signed in before.
        result.succeeded = true;
        result.user = *signedIn_;
    } else {
        auto answer = NextAnswer();
        switch (answer.outcome) {
            case SignInOutcome::Cancelled:
                result.errors.push_back({"Canceled", "The sign-in was cancelled"});
                break;
            case SignInOutcome::Faulted:
                // A fault with neither status nor message adds no error, so a failed result can
                // have an empty error list.
                if (!answer.status.empty() || !answer.message.empty())
                    result.errors.push_back({answer.status, answer.message});
                break;
            case SignInOutcome::User:
                result.succeeded = true;
                result.user = {answer.token,
                               answer.firstName,
                               answer.lastName,
                               answer.displayName,
                               answer.email,
                               answer.pictureUrl.empty() ? std::nullopt : std::optional(answer.pictureUrl)};
                // Remembered before the promise resolves, so SignInSilently in the same frame
                // already finds this user. A later cancelled or faulted sign-in does not clear it.
                signedIn_ = result.user;
                break;
        }
    }
    // The result is captured by value, so a SignOut before delivery does not alter it. If the kit
    // is gone by then, the promise is not resolved.
    ServiceTimers::After(0, weak_from_this(), [promise, result] { promise.Resolve(result); });
    return promise.GetFuture();
}

// ---------------------------------------------------------------- Apple

void AppleSignInKit::Login(std::function<void(const AppleSignInAnswer&)> onAnswer) {
    Record("Login");
    auto answer = NextAnswer();
    AppleSignInAnswer result;
    if (answer.outcome == SignInOutcome::Cancelled) {
        result.error = "cancelled";
    } else if (answer.outcome == SignInOutcome::Faulted) {
        // The fallback word keeps a fault without a status distinguishable from a success, which
        // sets no error.
        result.error = answer.status.empty() ? "failed" : answer.status;
    } else {
        result.identityToken = answer.token;
        result.displayName = answer.displayName;
        result.email = answer.email;
    }
    ServiceTimers::After(0, WeakSelf(), [onAnswer = std::move(onAnswer), result] {
        if (onAnswer) onAnswer(result);
    });
}

// ---------------------------------------------------------------- Facebook

void FacebookKit::Init(std::function<void()> onInitComplete) {
    Record("Init");
    // Returns before anything is scheduled, so the completion callback never runs although the
    // call is recorded.
    if (engine::Settings::GetBool("facebookSignIn.initNeverReports")) return;
    ServiceTimers::After(0, weak_from_this(), [this, onInitComplete = std::move(onInitComplete)] {
        if (onInitComplete) onInitComplete();
    });
}

void FacebookKit::SetAdvertiserTrackingEnabled(bool enabled) {
    Record(enabled ? "SetAdvertiserTrackingEnabled true" : "SetAdvertiserTrackingEnabled false");
    advertiserTracking_ = enabled;
}

void FacebookKit::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                           std::function<void(const FacebookLoginResult&)> onResult) {
    std::string call = "LogInWithReadPermissions";
    // A space comes before the first permission and commas between the rest: "public_profile" and
    // "email" give "LogInWithReadPermissions public_profile,email".
    for (size_t i = 0; i < permissions.size(); ++i) call += (i ? "," : " ") + permissions[i];
    Record(std::move(call));
    auto answer = NextAnswer();
    FacebookLoginResult result;
    if (answer.outcome == SignInOutcome::Cancelled) {
        result.cancelled = true;
    } else if (answer.outcome == SignInOutcome::Faulted) {
        // The message is preferred to the status here, while the Apple login reports only the
        // status. If both are empty, "failed" stands in.
        result.error = answer.message.empty() ? answer.status : answer.message;
        if (result.error->empty()) result.error = "failed";
    } else {
        // The granted list is fixed and does not depend on the permissions asked for.
        result.rawResult = R"({"granted_permissions":"public_profile,email"})";
    }
    ServiceTimers::After(0, weak_from_this(), [this, answer, result, onResult = std::move(onResult)] {
        // Set before the callback, so onResult can already read CurrentAccessToken. Delivery
        // follows call order, so an API request made right after this login is answered for the
        // new user. A cancelled or faulted login leaves an earlier user in place.
        if (answer.outcome == SignInOutcome::User) loggedIn_ = answer;
        if (onResult) onResult(result);
    });
}

void FacebookKit::LogOut() {
    Record("LogOut");
    loggedIn_.reset();
}

std::optional<std::string> FacebookKit::CurrentAccessToken() const {
    // No value means nobody is logged in; a user without a configured token gives an empty string
    // instead.
    if (!loggedIn_) return std::nullopt;
    return loggedIn_->token;
}

void FacebookKit::API(const std::string& query, const std::string& method,
                      std::function<void(const FacebookGraphResult&)> onResult) {
    Record("API " + method + " " + query);
    // Answered from who is logged in when the answer arrives, in call order.
    ServiceTimers::After(0, weak_from_this(), [this, query, onResult = std::move(onResult)] {
        if (onResult) onResult(GraphAnswer(query));
    });
}

FacebookGraphResult FacebookKit::GraphAnswer(const std::string& query) const {
    FacebookGraphResult result;
    if (!loggedIn_) {
        result.error = "not logged in";
        return result;
    }
    const auto& user = *loggedIn_;
    // Searching backwards from position 0 tests for a prefix, so a query string after the path
    // does not matter. This test must precede the "/me" one, which would also match picture
    // requests.
    if (query.rfind("/me/picture", 0) == 0) {
        if (user.pictureFails || user.pictureUrl.empty()) {
            result.error = "picture unavailable";
            return result;
        }
        // The nested pairs become JSON objects, so the address is found under "data", then "url".
        result.resultDictionary = {
            {"data", {{"height", 128}, {"width", 128}, {"is_silhouette", false}, {"url", user.pictureUrl}}}};
        return result;
    }
    if (query.rfind("/me", 0) == 0) {
        auto& fields = result.resultDictionary;
        fields["id"] = "fb-user";
        // Empty details are left out rather than sent as empty strings, so readers must expect
        // missing keys. The fields named in the query are not looked at.
        if (!user.email.empty()) fields["email"] = user.email;
        if (!user.displayName.empty()) fields["name"] = user.displayName;
        if (!user.firstName.empty()) fields["first_name"] = user.firstName;
        if (!user.lastName.empty()) fields["last_name"] = user.lastName;
        return result;
    }
    // Reached only while someone is logged in; otherwise "not logged in" is reported whatever the
    // query.
    result.error = "unknown request";
    return result;
}
