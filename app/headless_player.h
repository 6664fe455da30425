#pragma once
#include <string>

#include "app/client.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class PlayerManager;

// Stands in for the person at the screen in a headless run: at the landing screen's sign-in
// choices it picks the guest sign-in, once per time they are offered; an error popup it answers
// like a person would, pressing its button after a short wait, a bounded number of times.
// Scripted further, it signs in with a provider the landing screen offers (the first time only,
// then as a guest), links the account from the connect popup once signed in, and answers the
// account-found popup.
class HeadlessPlayer : public engine::Component {
public:
    // Unscaled seconds an error popup is left showing before its button is pressed.
    double popupWaitSeconds = 2.0;
    // Presses in the whole run; then the popup is left showing.
    int maxPopupPresses = 10;
    // "FACEBOOK", "GOOGLE" or "APPLE" to sign in with that provider; empty: as a guest.
    std::string signInWith;
    // "FACEBOOK" or "GOOGLE": once signed in, opens the connect popup and links with it.
    std::string linkWith;
    // The account-found popup's answer: "continue" (switch), "guest" or "close".
    std::string accountFoundAnswer = "continue";

    int guestSignIns = 0;
    int providerSignIns = 0;
    int popupPresses = 0;
    int linksStarted = 0;
    int accountFoundAnswers = 0;

    // The player has game data from the server and holds a bearer token.
    bool SignedIn() const;
    struct Outcome {
        client::ExitCode code = client::ExitCode::Ok;
        std::string reason;  // empty for Ok
    };
    // How the run stands now: signed in with no error popup showing is Ok.
    Outcome RunOutcome() const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnGameDataLoaded() { gameDataLoaded_ = true; }
    void AnswerErrorPopup();
    void ChooseSignIn();
    void LinkOnceSignedIn();
    void AnswerAccountPopups();

    engine::Ref<PlayerManager> subscribedTo_;
    bool gameDataLoaded_ = false;
    double popupShownFor_ = 0;
};
