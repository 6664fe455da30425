// Provider sign-in, linking a sign-in to the account, the account-found choice and the silent
// refresh of the stored provider token.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/localization.h"
#include "game/core/debug_logs.h"
#include "game/core/utils.h"
#include "game/net/game_network_manager.h"
#include "game/player/player_manager.h"
#include "game/services/plugins_manager.h"
#include "game/ui/account_found_popup.h"
#include "game/ui/log_in_popup.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"

namespace {

using PluginType = PluginsManager::PluginType;

// A key with no entry comes back as its own text, so a missing translation shows up as
// TXT_POPUP_CONNECT_FOR_ROLLS, say, and not as a blank label.
std::string Term(const char* key) {
    return engine::Localization::GetTerm(key).value_or(key);
}

// What a provider's wrapper knows of the signed-in user.
struct ProviderProfile {
    std::string email;
    std::string firstName;
    std::string lastName;
    std::optional<std::string> picture;
};

// One template serves all three wrappers because they share the same four getter names. A null
// wrapper gives no profile at all, which callers can tell apart from a profile with blank fields.
template <class Plugin>
std::optional<ProviderProfile> ProfileFrom(const Plugin* plugin) {
    if (!plugin) return std::nullopt;
    return ProviderProfile{plugin->GetUserEmail(), plugin->GetUserFirstName(), plugin->GetUserLastName(),
                           plugin->GetUserIcon()};
}

// None for an unknown sign-in kind or a wrapper that is not there.
std::optional<ProviderProfile> ProfileOf(const std::string& socialType) {
    auto* plugins = PluginsManager::Instance();
    if (!plugins) return std::nullopt;
    if (socialType == PlayerManager::SocialType::Facebook)
        return ProfileFrom(plugins->GetPluginAs<FacebookPlugin>(PluginType::Facebook));
    if (socialType == PlayerManager::SocialType::Google)
        return ProfileFrom(plugins->GetPluginAs<GoogleSignInPlugin>(PluginType::GoogleSignIn));
    if (socialType == PlayerManager::SocialType::Apple)
        return ProfileFrom(plugins->GetPluginAs<AppleSignInPlugin>(PluginType::AppleSignIn));
    return std::nullopt;
}

// These are the two codes on which HandleSocialConnectReply writes the provider's identity into
// the credentials. Codes 102 and 104 ask the player to choose first, and 106 only loads the game
// data.
bool IsLinkMade(int32_t code) {
    return code == 103 || code == 105;
}

// At most one subscription of the method: an earlier one goes first.
template <class T>
void Hook(engine::Event<>& event, T* object, void (T::*method)(), bool subscribed) {
    // The removal runs in both cases. With subscribed false it is the whole job; with true it
    // makes a repeated call harmless, as two hooks in a row still leave one call per event.
    event.Remove(object, method);
    if (subscribed) event.Add(object, method);
}

}  // namespace

// ------------------------------------------------------------------ provider sign-in

void PlayerManager::SocialLogin() {
    // The stored choice picks the provider; a value that matches none starts nothing. The choice
    // is not cleared here: it stays set until a connect answer is read or the sign-in fails, and
    // OnProviderSignInFailed uses it to tell a login from a link made later.
    if (socialTypeToLoginTo == SocialType::Apple)
        AppleSignIn();
    else if (socialTypeToLoginTo == SocialType::Google)
        GoogleSignIn();
    else if (socialTypeToLoginTo == SocialType::Facebook)
        FacebookSignIn();
}

void PlayerManager::FacebookSignIn() {
    StartProviderSignIn(SocialProvider::Facebook);
}
void PlayerManager::GoogleSignIn() {
    StartProviderSignIn(SocialProvider::Google);
}
void PlayerManager::AppleSignIn() {
    StartProviderSignIn(SocialProvider::Apple);
}

void PlayerManager::StartProviderSignIn(SocialProvider provider) {
    // Raised before the wrapper is looked up, since a missing wrapper goes through
    // OnProviderSignInFailed, which lowers it again. The completion handler is the other place
    // that lowers it.
    socialLoginInProgress_ = true;
    auto* plugins = PluginsManager::Instance();
    auto* facebook = plugins ? plugins->GetPluginAs<FacebookPlugin>(PluginType::Facebook) : nullptr;
    auto* google = plugins ? plugins->GetPluginAs<GoogleSignInPlugin>(PluginType::GoogleSignIn) : nullptr;
    auto* apple = plugins ? plugins->GetPluginAs<AppleSignInPlugin>(PluginType::AppleSignIn) : nullptr;
    // True only when the wrapper of the requested provider is there: a Google sign-in with just
    // the Facebook wrapper present gives false. Past this test the switch below can use the
    // matching pointer without checking it again.
    bool present = (provider == SocialProvider::Facebook && facebook) ||
                   (provider == SocialProvider::Google && google) ||
                   (provider == SocialProvider::Apple && apple);
    // Without the wrapper nothing would ever end the sign-in.
    if (!present) return OnProviderSignInFailed(provider);
    // One sign-in of a provider at a time: a second start replaces the first's handlers, so its
    // completion sends one social connect.
    SetProviderSignInHandlers(provider, true);
    // The handlers are already in place here, so a wrapper that finishes inside its Login call is
    // heard as well.
    switch (provider) {
        case SocialProvider::Facebook:
            facebook->Login();
            break;
        case SocialProvider::Google:
            google->Login();
            break;
        case SocialProvider::Apple:
            apple->Login();
            break;
    }
}

// Completion and error are hooked and unhooked as a pair, so whichever of them ends the sign-in
// also takes the other away. The silent-login events are separate and are not touched here.
void PlayerManager::SetProviderSignInHandlers(SocialProvider provider, bool subscribed) {
    auto* plugins = PluginsManager::Instance();
    if (!plugins) return;
    switch (provider) {
        case SocialProvider::Facebook:
            if (auto* p = plugins->GetPluginAs<FacebookPlugin>(PluginType::Facebook)) {
                Hook(p->OnFacebookLoginComplete, this, &PlayerManager::OnFacebookSignInComplete, subscribed);
                Hook(p->OnFacebookLoginError, this, &PlayerManager::OnFacebookSignInFailed, subscribed);
            }
            break;
        case SocialProvider::Google:
            if (auto* p = plugins->GetPluginAs<GoogleSignInPlugin>(PluginType::GoogleSignIn)) {
                Hook(p->OnGoogleSignInLoginComplete, this, &PlayerManager::OnGoogleSignInComplete,
                     subscribed);
                Hook(p->OnGoogleSignInLoginError, this, &PlayerManager::OnGoogleSignInFailed, subscribed);
            }
            break;
        case SocialProvider::Apple:
            if (auto* p = plugins->GetPluginAs<AppleSignInPlugin>(PluginType::AppleSignIn)) {
                Hook(p->OnAppleSignInLoginComplete, this, &PlayerManager::OnAppleSignInComplete, subscribed);
                Hook(p->OnAppleSignInLoginError, this, &PlayerManager::OnAppleSignInFailed, subscribed);
            }
            break;
    }
}

// Second step of a sign-in: the provider is done, and now the server is asked to accept its token.
// The request differs by provider, but the three answers meet in OnSocialAuthSuccess.
void PlayerManager::OnProviderSignInComplete(SocialProvider provider) {
    // Lowered before the early returns, so the sign-in counts as over even when there is no
    // plugins or network manager to go on with.
    socialLoginInProgress_ = false;
    if (!PluginsManager::Instance()) return;
    // Unhooked before the request goes out. A further completion from the same wrapper then sends
    // no second connect until StartProviderSignIn hooks the handlers again.
    SetProviderSignInHandlers(provider, false);
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    auto onReply = [this](const RequestPtr& r) { OnSocialAuthSuccess(r); };
    switch (provider) {
        case SocialProvider::Facebook:
            network->AuthorizeFacebookToken(onReply, nullptr);
            break;
        case SocialProvider::Google:
            network->AuthorizeGoogleSignInToken(onReply, nullptr);
            break;
        case SocialProvider::Apple:
            network->AuthorizeAppleSignInToken(onReply, nullptr);
            break;
    }
}

// Reached from a provider's error event and directly from StartProviderSignIn when the wrapper is
// missing. In the second case there may be nothing hooked, and the removal simply finds nothing to
// do.
void PlayerManager::OnProviderSignInFailed(SocialProvider provider) {
    socialLoginInProgress_ = false;
    SetProviderSignInHandlers(provider, false);
    DebugLogs::LogWarning("Provider sign-in did not complete");
    // Chosen at login, the sign-in was the way in: the landing screen offers its choices again
    // (the guest choice among them) rather than wait for a connect that will not come.
    if (socialTypeToLoginTo.empty()) return;
    // The choice is dropped before leaving, so that a later sign-in started from the connect popup
    // is not mistaken for a login if it fails.
    socialTypeToLoginTo.clear();
    GoToLandingScreen();
}

// ------------------------------------------------------------------ the social connect's answer

void PlayerManager::OnSocialAuthSuccess(const RequestPtr& request) {
    // A request of another type, or one sent for an account that has been forgotten since, is
    // dropped in silence: its answer must not be written into the player now in memory.
    auto* call = dynamic_cast<SocialAccountRequest*>(request.get());
    if (!call || IsOfForgottenAccount(request)) return;
    auto reply = call->ReadResponse<SocialConnectReply>();
    // An answer with nothing in it settles nothing: the server error offers to send it again, or
    // the sign-in would wait on "Loading..." for good.
    if (!reply) return ReportEmptyAnswer(request);
    // Cleared only once an answer could be read. The empty-answer path above returns with the
    // choice still set, so the sign-in still counts as a login while it may be sent again.
    socialTypeToLoginTo.clear();
    HandleSocialConnectReply(*reply);
}

// The stored path follows the given provider even when that means losing it: with no profile or an
// empty icon it becomes none, so the picture of an earlier provider does not stay on the account.
// The local data is saved in either case.
void PlayerManager::TakeProviderPicture(const std::string& socialType) {
    auto profile = ProfileOf(socialType);
    std::optional<std::string> picture = profile ? profile->picture : std::nullopt;
    if (picture && picture->empty()) picture.reset();
    playerLocalData.profilePicturePath = std::move(picture);
    SavePlayerLocalData();
}

// Routes the connect by its code. 103 and 105 store the identity and then load the game data, by
// way of the bonus if one is due; 106 loads the game data and leaves the credentials alone; 102
// and 104 open the popup and wait for the choice. For example, 104 with getSocialBonus set takes
// the picture, shows the popup and lowers the flag without asking for a bonus.
void PlayerManager::HandleSocialConnectReply(const SocialConnectReply& reply) {
    const std::string socialType = reply.socialType.value_or("");
    TakeProviderPicture(socialType);
    DebugLogs::Log("Social connect answered " + std::to_string(reply.code));
    if (IsLinkMade(reply.code)) {
        // With no wrapper to ask, an empty profile stands in, and the email and names in the
        // credentials become empty instead of keeping those of an earlier sign-in.
        auto profile = ProfileOf(socialType).value_or(ProviderProfile{});
        playerCredentials.socialId = socialType;
        playerCredentials.playerEmail = profile.email;
        playerCredentials.playerFirstName = profile.firstName;
        playerCredentials.playerLastName = profile.lastName;
        // Saved before any follow-up request, so the link is on record whether or not the bonus or
        // the game data arrives.
        SavePlayerCredentialsData();
        if (getSocialBonus) {
            // The game data brings the new balance and app status; the bonus answer only says go.
            if (auto* network = GameNetworkManager::Instance())
                network->GetSocialBonus(
                    [this](const RequestPtr& r) {
                        // The game data is fetched from inside this answer and not beside the
                        // request, so that it is read after the server has handled the bonus. An
                        // answer for a forgotten account must not start a load for the current
                        // one.
                        auto* bonus = dynamic_cast<SocialBonusRequest*>(r.get());
                        if (bonus && !IsOfForgottenAccount(r) &&
                            bonus->ReadResponse<SocialBonusRequest::ResponseHelper>())
                            GetGameData();
                    },
                    nullptr);
        } else {
            GetGameData();
        }
    } else if (reply.code == 106) {
        GetGameData();
    } else if (reply.code == 102 || reply.code == 104) {
        ShowAccountFoundPopup(reply);
    }
    // The wish for a bonus holds for one answer, whatever its code. Left set, it would make a
    // later plain login with 103 or 105 ask for the bonus too. The branch above has read it by
    // now.
    getSocialBonus = false;
}

// ------------------------------------------------------------------ the account-found popup

void PlayerManager::ShowAccountFoundPopup(const SocialConnectReply& reply) {
    // Narrows the codes to two, which is why the else branch further down can take anything that
    // is not 104 to be 102.
    if (reply.code != 102 && reply.code != 104) return;
    auto properties = std::make_shared<AccountFoundPopupProperties>();
    std::string rolls, tokens;
    // The balance shown is the second entry, so a list of one is not enough. If entry 1 holds 50
    // rolls and 20 tokens the texts are "50" and "20"; with a shorter or absent list both stay
    // empty.
    if (reply.balanceList && reply.balanceList->size() >= 2) {
        rolls = std::to_string((*reply.balanceList)[1].rolls);
        tokens = std::to_string((*reply.balanceList)[1].tokens);
    }
    const std::string socialType = reply.socialType.value_or("");
    properties->hasCloseButton = true;
    // Closing continues with the current account, so the start-up goes on.
    properties->closeProperties =
        std::make_shared<GenericButtonProperties>(GenericButtonProperties{"", [] {
                                                                              if (auto* player = Instance())
                                                                                  player->ContinueAsGuest();
                                                                          }});
    // The reply is captured by value because the button is pressed after this call has returned,
    // when the caller's reference may be gone. The manager is looked up again at the press for the
    // same reason, and the press does nothing if there is none.
    auto switchAccount = [reply] {
        if (auto* player = Instance()) player->UpdateUserId(reply);
    };
    auto continueAsGuest = [] {
        if (auto* player = Instance()) player->ContinueAsGuest();
    };
    // The first button leads to the found account for both codes. The branches below choose the
    // title, the message and the label of the second button, which stays with the current account.
    properties->button1Properties = {Term("TXT_ACCOUNT_FOUND_ACCOUNT_FOUND_CONTINUE"), switchAccount};
    if (reply.code == 104) {
        properties->title = Term("TXT_ACCOUNT_FOUND_ACCOUNT_MISMATCH_TITLE");
        properties->message = Term("TXT_ACCOUNT_FOUND_ACCOUNT_MISMATCH_MSG");
        TextPlaceholders::Fill(properties->message, "{Social}", socialType);
        // Its only effect is closing, and a close goes on with the current account.
        properties->button2Properties = GenericButtonProperties{
            Term("TXT_ACCOUNT_FOUND_ACCOUNT_MISMATCH_SWITCH_ACCOUNT"), continueAsGuest};
        // The mismatch popup is given the provider's name, while the other variant gets an empty
        // one and the player's picture.
        properties->socialType = socialType;
    } else {
        properties->title = Term("TXT_ACCOUNT_FOUND_ACCOUNT_FOUND_TITLE");
        properties->message = Term("TXT_ACCOUNT_FOUND_ACCOUNT_FOUND_MSG");
        properties->button2Properties =
            GenericButtonProperties{Term("TXT_ACCOUNT_FOUND_ACCOUNT_FOUND_GUEST"), continueAsGuest};
        // Must come before the icon is set, as it writes the profilePicturePath that the next line
        // hands to the popup.
        TakeProviderPicture(socialType);
        properties->popupPlayerIcon = playerLocalData.profilePicturePath;
        properties->socialType = std::string();
    }
    // The server's record of the other account, shown in rich text.
    properties->popupPlayerName =
        TextPlaceholders::EscapeRichText(reply.firstName.value_or("") + " " + reply.lastName.value_or(""));
    properties->popupPlayerEmail = reply.email.value_or("");
    properties->rollsCount = rolls;
    properties->tokensCount = tokens;
    if (auto* ui = UIManager::Instance())
        ui->ShowGenericPopup(GlobalEnums::UIPopupId::AccountFoundPopup, properties, true, false);
}

// Takes over the account named in the connect answer: the current user is reset, the provider and
// the found id are put in place, and the landing screen does the signing in. The reset has to come
// first, or it could wipe the identity written after it.
void PlayerManager::UpdateUserId(const SocialConnectReply& reply) {
    DebugLogs::Log("Switching to the account that owns the sign-in");
    ResetUser(false);
    playerCredentials.socialId = reply.socialType.value_or("");
    playerCredentials.playerId = reply.uidConnected.value_or("");
    // Reads the socialId set two lines above, so the picture belongs to the new account's
    // provider.
    TakeProviderPicture(playerCredentials.socialId);
    // The landing screen signs the found account in; its answer saves the credentials.
    GoToLandingScreen();
}

// No credentials change here. Staying with the current account means no more than loading its game
// data, which is what lets a close and the second button share this method.
void PlayerManager::ContinueAsGuest() {
    GetGameData();
}

// ------------------------------------------------------------------ the connect popup

void PlayerManager::LinkSocialAccount() {
    // Remembered until the connect is answered: HandleSocialConnectReply reads the flag on 103 or
    // 105, asks for the bonus before the game data, and then lowers it.
    getSocialBonus = true;
    auto properties = std::make_shared<AppleButtonPopupProperties>();
    properties->title = Term("TXT_POPUP_CONNECT_FOR_ROLLS");
    properties->hasCloseButton = true;
    auto* plugins = PluginsManager::Instance();
    // Facebook and Google are looked up because they are the two providers this popup offers;
    // there is no Apple button on it.
    auto* facebook = plugins ? plugins->GetPluginAs<FacebookPlugin>(PluginType::Facebook) : nullptr;
    auto* google = plugins ? plugins->GetPluginAs<GoogleSignInPlugin>(PluginType::GoogleSignIn) : nullptr;
    // This client has no provider kits of its own: a provider is offered only where its stand-in is.
    properties->button1Properties = {Term("TXT_ACCOUNT_FOUND_FACEBOOK_LOG_IN"),
                                     [] {
                                         // Starts the provider directly, without setting
                                         // socialTypeToLoginTo. A failed link therefore ends
                                         // quietly in OnProviderSignInFailed and does not send the
                                         // player to the landing screen.
                                         if (auto* player = Instance()) player->FacebookSignIn();
                                     },
                                     facebook && facebook->Kit().Enabled()};
    properties->button2Properties = GenericButtonProperties{Term("TXT_ACCOUNT_FOUND_GOOGLE_SIGN_IN"),
                                                            [] {
                                                                if (auto* player = Instance())
                                                                    player->GoogleSignIn();
                                                            },
                                                            google && google->Kit().Enabled()};
    if (auto* ui = UIManager::Instance())
        ui->ShowGenericPopup(GlobalEnums::UIPopupId::ConnectPopup, properties, true, false);
}

// ------------------------------------------------------------------ silent token refresh

void PlayerManager::GetUserSocialToken() {
    // The stored socialId decides which wrapper is asked for a fresh token. The wrapper's
    // completion event then leads to the matching handler below, and each of these goes on to the
    // game data. With an id that matches no provider, as for a guest, nothing is started here.
    auto* plugins = PluginsManager::Instance();
    if (!plugins) return;
    const std::string& socialId = playerCredentials.socialId;
    if (socialId == SocialType::Facebook) {
        if (auto* p = plugins->GetPluginAs<FacebookPlugin>(PluginType::Facebook)) {
            // Hooked before SilentLogin, so a wrapper that completes within the call is not
            // missed. Hook also drops an earlier subscription, so two refreshes in a row do not
            // double the answer.
            Hook(p->OnFacebookSilentLoginComplete, this, &PlayerManager::OnFacebookSilentLoginComplete, true);
            p->SilentLogin();
        }
    } else if (socialId == SocialType::Google) {
        if (auto* p = plugins->GetPluginAs<GoogleSignInPlugin>(PluginType::GoogleSignIn)) {
            Hook(p->OnGoogleSignInSilentLoginComplete, this, &PlayerManager::OnGoogleSilentLoginComplete,
                 true);
            p->SilentLogin();
        }
    } else if (socialId == SocialType::Apple) {
        if (auto* p = plugins->GetPluginAs<AppleSignInPlugin>(PluginType::AppleSignIn)) {
            Hook(p->OnAppleSignInSilentLoginComplete, this, &PlayerManager::OnAppleSilentLoginComplete, true);
            p->SilentLogin();
        }
    }
}

void PlayerManager::OnFacebookSilentLoginComplete() {
    auto* plugins = PluginsManager::Instance();
    auto* p = plugins ? plugins->GetPluginAs<FacebookPlugin>(PluginType::Facebook) : nullptr;
    if (!p) return;
    // The subscription is for one completion and goes before the token is passed on, so a refresh
    // started from there can hook itself afresh.
    Hook(p->OnFacebookSilentLoginComplete, this, &PlayerManager::OnFacebookSilentLoginComplete, false);
    OnSilentSignInToken(p->GetAccessToken());
}

void PlayerManager::OnGoogleSilentLoginComplete() {
    auto* plugins = PluginsManager::Instance();
    auto* p = plugins ? plugins->GetPluginAs<GoogleSignInPlugin>(PluginType::GoogleSignIn) : nullptr;
    if (!p) return;
    // Same order as for Facebook: unhook first, then compare the token.
    Hook(p->OnGoogleSignInSilentLoginComplete, this, &PlayerManager::OnGoogleSilentLoginComplete, false);
    OnSilentSignInToken(p->GetAccessToken());
}

// Differs from the other two: no token is read or compared, so the stored one stays. The game data
// is loaded even if the wrapper has gone, where the Facebook and Google handlers would return.
void PlayerManager::OnAppleSilentLoginComplete() {
    auto* plugins = PluginsManager::Instance();
    if (auto* p = plugins ? plugins->GetPluginAs<AppleSignInPlugin>(PluginType::AppleSignIn) : nullptr)
        Hook(p->OnAppleSignInSilentLoginComplete, this, &PlayerManager::OnAppleSilentLoginComplete, false);
    GetGameData();
}

// Tells the server only about a change. With "abc" stored, a returned "abc" goes straight to the
// game data; a returned "xyz" is stored, saved and sent, and the game data waits for the answer.
void PlayerManager::OnSilentSignInToken(const std::string& token) {
    if (token == playerCredentials.socialToken) {
        GetGameData();
        return;
    }
    // The update request takes no token argument, so the new token has to be in the credentials
    // before the call.
    playerCredentials.socialToken = token;
    SavePlayerCredentialsData();
    if (auto* network = GameNetworkManager::Instance())
        network->UpdateUserSocialToken(
            [this](const RequestPtr& r) {
                // The content of the answer is not looked at; its arrival is the signal to go on.
                // The account test keeps a late answer from loading data after the player has
                // switched.
                if (!IsOfForgottenAccount(r)) GetGameData();
            },
            nullptr);
}

// ------------------------------------------------------------------ analytics identity

void PlayerManager::SetUserProperties(const std::string& userId, const std::string& userEmail,
                                      const std::string& firstName, const std::string& lastName,
                                      bool registered, bool facebookLoggedIn, int32_t rolls, int32_t tokens,
                                      const std::string& createdAt) {
    // Passes the same identity to each analytics wrapper that is present. They are tested one by
    // one, so a missing wrapper does not keep the others from being told.
    auto* plugins = PluginsManager::Instance();
    if (!plugins) return;
    if (auto* braze = plugins->GetPluginAs<BrazePlugin>(PluginType::Braze))
        braze->SetUserProperties(userId, userEmail, firstName, lastName, registered, facebookLoggedIn, rolls,
                                 tokens, createdAt);
    if (auto* segment = plugins->GetPluginAs<SegmentPlugin>(PluginType::Segment))
        segment->SetUserProperties(userId, userEmail, firstName, lastName, registered, facebookLoggedIn,
                                   rolls, tokens, createdAt);
    // Soomla is given the user id alone, without the name, email or balances.
    if (auto* soomla = plugins->GetPluginAs<SoomlaPlugin>(PluginType::Soomla))
        soomla->SetUserProperties(userId);
}
