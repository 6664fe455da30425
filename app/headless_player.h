#pragma once
#include <string>

#include "app/client.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class PlayerManager;

// Stands in for the person at the screen in a headless run: at the landing screen's sign-in
// choices it picks the guest sign-in, once per time they are offered; an error popup it answers
// like a person would, pressing its button after a short wait, a bounded number of times.
class HeadlessPlayer : public engine::Component {
public:
    // Unscaled seconds an error popup is left showing before its button is pressed.
    double popupWaitSeconds = 2.0;
    // Presses in the whole run; then the popup is left showing.
    int maxPopupPresses = 10;

    int guestSignIns = 0;
    int popupPresses = 0;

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

    engine::Ref<PlayerManager> subscribedTo_;
    bool gameDataLoaded_ = false;
    double popupShownFor_ = 0;
};
