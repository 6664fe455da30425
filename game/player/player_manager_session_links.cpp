// The rate-us popup and the start of an attack session, as the redemption and the revenge call them.
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

// onClose travels as the callback of the popup's close button, so it is the close that carries the
// caller's flow on.
void PlayerManager::ShowRateUsPopup(std::function<void()> onClose) {
    if (auto* ui = UIManager::Instance()) {
        auto properties = std::make_shared<GenericPopupProperties>();
        properties->closeProperties = std::make_shared<GenericButtonProperties>();
        properties->closeProperties->callback = std::move(onClose);
        ui->ShowGenericPopup(GlobalEnums::UIPopupId::RateUsPopup, std::move(properties), true, false);
    }
    didShowRateUsThisSession = true;
}

bool PlayerManager::StartAttackMinigameSession(const std::optional<ATMAttackMinigameSessionData>& data) {
    // All rejections come before the stored session is touched, so a false return leaves it as it
    // was.
    if (!data || !data->attackMinigameId || data->attackMinigameId->empty()) return false;
    ATMAttackMinigameSessionUpdateData session;
    session.attackMinigameId = data->attackMinigameId;
    session.state = data->state;
    // Replaces the whole session: nothing but the id and the state is taken from data.
    atmAttackMinigameSessionUpdateData = std::move(session);
    return true;
}
