#include "app/headless_player.h"

#include "game/ui/landing_screen.h"
#include "game/ui/ui_manager.h"

void HeadlessPlayer::Update() {
    auto* ui = UIManager::Instance();
    if (!ui || ui->CurrentScreenId() != GlobalEnums::UIScreenId::Landing) return;
    auto* landing = dynamic_cast<LandingScreen*>(ui->GetCurrentScreen());
    if (!landing || !landing->signInButtonsShown) return;
    ++guestSignIns;
    landing->OnGuestButton();
}
