/*
 * Plays the person's part by looking at the current screen and popup on each update and calling
 * the handlers a tap would reach. Update first makes sure it hears when game data has loaded, then
 * deals with popups before linking and sign-in. That event and the player's token together make
 * SignedIn, on which linking and the final outcome depend. Counters keep provider sign-in and
 * linking to one attempt and bound the error popup presses. RunOutcome reads the state at the end
 * of the run and turns it into an exit code.
 */
#include "app/headless_player.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/player/player_manager.h"
#include "game/ui/account_found_popup.h"
#include "game/ui/error_popup.h"
#include "game/ui/landing_screen.h"
#include "game/ui/log_in_popup.h"
#include "game/ui/ui_manager.h"

namespace {

// Gives the popup only when it is the current one and active in the scene, otherwise null. Both
// the answering code and RunOutcome use it, so they agree on what counts as showing.
ErrorPopup* ShowingErrorPopup() {
    auto* ui = UIManager::Instance();
    if (!ui || ui->CurrentPopupId() != GlobalEnums::UIPopupId::ErrorPopup) return nullptr;
    auto* popup = dynamic_cast<ErrorPopup*>(ui->GetPopup(GlobalEnums::UIPopupId::ErrorPopup));
    return popup && popup->gameObject()->activeInHierarchy() ? popup : nullptr;
}

}  // namespace

// The loaded flag is never cleared once set, so the token is what tells whether the player is
// still signed in.
bool HeadlessPlayer::SignedIn() const {
    auto* player = PlayerManager::Instance();
    return gameDataLoaded_ && player && !player->GetJwtToken().empty();
}

HeadlessPlayer::Outcome HeadlessPlayer::RunOutcome() const {
    using client::ExitCode;
    // An error popup outranks the sign-in state: a signed-in player facing a server error still
    // ends with ServerErrorPopup.
    if (auto* popup = ShowingErrorPopup()) {
        switch (popup->activeType) {
            case ErrorType::InternetConnection:
                return {ExitCode::NoConnectionPopup, "ended on the no-connection popup"};
            case ErrorType::ServerError:
                return {ExitCode::ServerErrorPopup, "ended on the server-error popup"};
            case ErrorType::AccountLocked:
                return {ExitCode::AccountLockedPopup, "ended on the account-locked popup"};
            // The remaining types share one exit code, so the type's number goes into the reason
            // to tell them apart.
            default:
                return {ExitCode::OtherErrorPopup,
                        "ended on an error popup (type " + std::to_string(int(popup->activeType)) + ")"};
        }
    }
    if (!SignedIn()) return {ExitCode::NotSignedIn, "ended before the player was signed in"};
    return {};
}

void HeadlessPlayer::Update() {
    // The manager may not exist yet on the first updates, so this is tried each time. Comparing
    // with the one already subscribed to keeps the handler from being added again every frame.
    if (auto* player = PlayerManager::Instance(); player && subscribedTo_.Get() != player) {
        player->OnGetGameDataComplete.Add(this, &HeadlessPlayer::OnGameDataLoaded);
        subscribedTo_ = player;
    }
    AnswerErrorPopup();
    AnswerAccountPopups();
    LinkOnceSignedIn();
    ChooseSignIn();
}

void HeadlessPlayer::ChooseSignIn() {
    auto* ui = UIManager::Instance();
    if (!ui || ui->CurrentScreenId() != GlobalEnums::UIScreenId::Landing) return;
    auto* landing = dynamic_cast<LandingScreen*>(ui->GetCurrentScreen());
    if (!landing || !landing->signInButtonsShown) return;
    // A provider once: should its sign-in not go through, the choices come back and the guest
    // sign-in is taken.
    if (providerSignIns == 0 && !signInWith.empty()) {
        // A provider counts only while its button is shown. An unknown name matches none of the
        // three and so leads to the guest sign-in.
        bool offered = (signInWith == PlayerManager::SocialType::Facebook && landing->facebookButtonShown) ||
                       (signInWith == PlayerManager::SocialType::Google && landing->googleButtonShown) ||
                       (signInWith == PlayerManager::SocialType::Apple && landing->appleButtonShown);
        if (offered) {
            // Counted before the sign-in starts, so that choices coming back, however soon, lead
            // to the guest branch.
            ++providerSignIns;
            engine::Log::Info("Headless player signs in with " + signInWith);
            if (signInWith == PlayerManager::SocialType::Facebook) landing->FacebookSignIn();
            if (signInWith == PlayerManager::SocialType::Google) landing->GoogleSignIn();
            if (signInWith == PlayerManager::SocialType::Apple) landing->AppleSignIn();
            return;
        }
        // The provider count stays at 0 on this path, so the provider is looked for again if the
        // choices return.
        engine::Log::Warning("Headless player: " + signInWith + " is not offered, signing in as a guest");
    }
    ++guestSignIns;
    landing->OnGuestButton();
}

void HeadlessPlayer::LinkOnceSignedIn() {
    auto* player = PlayerManager::Instance();
    // One link attempt per run, whether or not it succeeds.
    if (linkWith.empty() || linksStarted > 0 || !SignedIn() || !player) return;
    // Like a person, it links once the world's start-of-session popups are up, so that the
    // account-found answer comes over them instead of being hidden by them.
    if (auto* ui = UIManager::Instance(); ui && ui->SessionStartState() == UIManager::SessionStartStage::Start) return;
    ++linksStarted;
    engine::Log::Info("Headless player links the account with " + linkWith);
    // The call does not name the provider. That choice is made in AnswerAccountPopups, once the
    // connect popup is the current one.
    player->LinkSocialAccount();
}

void HeadlessPlayer::AnswerAccountPopups() {
    auto* ui = UIManager::Instance();
    if (!ui) return;
    auto current = ui->CurrentPopupId();
    // This answers the connect popup whoever opened it. A linkWith other than Facebook or Google,
    // the empty one included, picks the close button.
    if (current == GlobalEnums::UIPopupId::ConnectPopup) {
        auto* popup = dynamic_cast<LogInPopup*>(ui->GetPopup(current));
        if (!popup) return;
        engine::Button* button = linkWith == PlayerManager::SocialType::Facebook ? popup->button1.Get()
                                 : linkWith == PlayerManager::SocialType::Google ? popup->button2.Get()
                                                                                 : popup->closeButton.Get();
        // A click that is not accepted falls back to closing, so the run does not stay on this
        // popup.
        if (button && !button->Click()) popup->OnCloseButton();
    } else if (current == GlobalEnums::UIPopupId::AccountFoundPopup) {
        auto* popup = dynamic_cast<AccountFoundPopup*>(ui->GetPopup(current));
        if (!popup) return;
        ++accountFoundAnswers;
        engine::Log::Info("Headless player answers the account-found popup: " + accountFoundAnswer);
        // Anything other than "guest" or "close", a misspelt answer included, presses the first
        // button.
        engine::Button* button = accountFoundAnswer == "guest"   ? popup->button2.Get()
                                 : accountFoundAnswer == "close" ? popup->closeButton.Get()
                                                                 : popup->button1.Get();
        if (button && !button->Click()) popup->OnCloseButton();
    }
}

void HeadlessPlayer::AnswerErrorPopup() {
    auto* popup = ShowingErrorPopup();
    // While the popup checks the connection (its spinner shows) a person waits for the outcome.
    auto* ui = UIManager::Instance();
    if (!popup || (ui && ui->IsConnectingWidgetShown())) {
        // The wait starts afresh after a connection check or once the popup is gone, so time from
        // an earlier showing does not count.
        popupShownFor_ = 0;
        return;
    }
    // Unscaled time keeps the wait the same when the game's time is slowed or paused. At 60 frames
    // a second, a wait of 2 seconds takes about 120 updates.
    popupShownFor_ += engine::Time::UnscaledDeltaTime();
    // Once the presses are used up the popup stays, and RunOutcome reports it if it is still
    // showing at the end. A limit of 0 means it is never pressed.
    if (popupShownFor_ < popupWaitSeconds || popupPresses >= maxPopupPresses) return;
    // Reset before the press, so a popup that stays up gets a full wait before the next one.
    popupShownFor_ = 0;
    ++popupPresses;
    engine::Log::Info("Headless player presses the error popup's button (" + std::to_string(popupPresses) + " of " +
                      std::to_string(maxPopupPresses) + ")");
    popup->OnActionButton();
}

void HeadlessPlayer::OnDestroy() {
    // Without this the manager would keep a handler pointing at a destroyed component. The
    // reference is tested because the manager may be gone first.
    if (auto* player = subscribedTo_.Get()) player->OnGetGameDataComplete.Remove(this, &HeadlessPlayer::OnGameDataLoaded);
}
