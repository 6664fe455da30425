/*
 * Holds the gameplay counter back by the bonus, then lets a flight of roll icons bring it up to
 * date. Start finds the gameplay bar and lowers its number. The animation event named in the
 * constructor later starts the flight, whose end hides the screen.
 */
#include "game/ui/welcome_bonus_screen.h"

#include "engine/core/game_object.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/player/player_manager.h"
#include "game/ui/hud/currencies_hud.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"

WelcomeBonusScreen::WelcomeBonusScreen() {
    AddAnimationEvent("StartCollectAnim", &WelcomeBonusScreen::StartCollectAnim);
}

void WelcomeBonusScreen::Start() {
    auto* ui = UIManager::Instance();
    if (!ui) return;
    auto* gameplay = dynamic_cast<GameplayScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::Gameplay));
    if (!gameplay) return;
    gameplayHud = gameplay->hud;
    // Shown over the gameplay screen without a bar of its own: the icons fly to the gameplay bar.
    if (!hud) hud = gameplayHud;
    // The counter shows the rolls as they were before the bonus; the flight counts it up.
    auto* player = PlayerManager::Instance();
    // Within Start this local hides the member of the same name, so the counter changed is the
    // gameplay bar's even if the screen has its own.
    auto* hud = gameplayHud.Get();
    auto* bar = hud ? hud->currenciesHud.Get() : nullptr;
    // The balance already includes the bonus: with 150 rolls and a bonus of 50, the counter starts
    // at 100.
    if (player && bar)
        bar->ForceUpdateCurrencyText(GlobalEnums::CurrencyType::ROLLS,
                                     player->playerData.balance.rolls - player->welcomeBonusRewardRolls);
}

void WelcomeBonusScreen::OnUpdateRollsText(std::string& translation) {
    auto* player = PlayerManager::Instance();
    // Without a positive bonus the placeholder stays in the text unfilled.
    if (rollsTexts.empty() || !player || player->welcomeBonusRewardRolls <= 0 || translation.empty()) return;
    TextPlaceholders::Fill(translation, "{RL}", std::to_string(player->welcomeBonusRewardRolls));
}

void WelcomeBonusScreen::StartCollectAnim() {
    auto* ui = UIManager::Instance();
    if (!ui || rollsCountCollectAnim < 1) return;
    const auto* from = rollsCollectAnimStartTransform.Get();
    const engine::Vector3 start = from ? from->position() : transform()->position();
    // The flight may outlast the screen, so the callback holds a Ref and checks it; a plain
    // pointer could dangle.
    engine::Ref<WelcomeBonusScreen> self = this;
    ui->ShowCollectAnim_Rolls(rollsCountCollectAnim, start, [self] {
        if (auto* screen = self.Get()) screen->SetNextScreen();
    });
}

void WelcomeBonusScreen::SetNextScreen() {
    if (auto* ui = UIManager::Instance()) ui->HideScreen(screenId);
}
