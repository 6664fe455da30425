#pragma once
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/localize.h"
#include "engine/ui/text.h"
#include "game/ui/ui_popup.h"

// The membership card's popups: the revealed card with its pieces (24), the completion reveal (25)
// and the complete card with its countdown (26). The reveal animations play once per reveal or
// completion, when the roll loop asked for them, not when the player reopens the card.

class MembershipCardRevealedPopup : public UIPopup {
public:
    // Position i shows piece number i + 1.
    std::vector<engine::Ref<engine::GameObject>> puzzlePieces;
    engine::Ref<engine::Localize> puzzlePiecesCountText;  // "{PP1}" of "{PP2}"
    engine::Event<> OnReveal;

    void OnUpdatePuzzlePiecesCountText(std::string& translation);

protected:
    void OnEnable() override;
};

class MembershipCardCompleteRevealPopup : public UIPopup {
public:
    engine::Ref<engine::Text> expireTimeText;
    engine::Event<> OnReveal;

    // In a world the roll loop goes on; then the popup closes.
    void OnContinueButton();

protected:
    void OnEnable() override;
    void Update() override;
};

class MembershipCardCompletePopup : public UIPopup {
public:
    engine::Ref<engine::Localize> expireTimeText;  // "{EXPIRE_TIME}"

    void OnUpdateExpireTimeText(std::string& translation);

protected:
    void Update() override;
};
