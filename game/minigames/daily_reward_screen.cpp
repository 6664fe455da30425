/*
 * Follows the manager's events through one visit: the throw input goes on when a roll is ready and
 * off when it is done, and a grant starts the reward sequence. That sequence is a chain of two
 * coroutines, Collect and then AfterCollect, joined by OnCollectAnimEnd; its last step calls back
 * into the manager, which waits in its collect state until then. The streak and the size of the
 * grant are read from PlayerManager at the moment they are shown. The popup at the end turns its
 * two buttons into calls on the same manager.
 */
#include "game/minigames/daily_reward_screen.h"

#include "engine/core/coroutine.h"
#include "engine/core/transform.h"
#include "game/gameplay/empty_dice_controller_widget.h"
#include "game/minigames/daily_reward_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/hud/currencies_hud.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* go = object.Get()) go->SetActive(shown);
}

}  // namespace

void DailyRewardScreen::OnEnable() {
    if (auto* manager = DailyRewardManager::Instance()) {
        manager->OnCheckRevealsAvailable.Add(this, &DailyRewardScreen::OnCheckRevealsAvailable);
        manager->OnRollReady.Add(this, &DailyRewardScreen::OnRollReady);
        manager->OnRollDone.Add(this, &DailyRewardScreen::OnRollDone);
        manager->OnCollectRewards.Add(this, &DailyRewardScreen::OnCollectRewards);
        manager->OnRevealsDone.Add(this, &DailyRewardScreen::OnRevealsDone);
        // Remembers which manager was subscribed to, so that OnDisable removes the handlers from
        // that same object instead of asking for the current instance again.
        subscribedManager_ = manager;
    }
    // Runs without a manager too, so the input, the reward layer and the closing text start hidden
    // in any case.
    InitUI();
}

void DailyRewardScreen::OnDisable() {
    // The reference is held as a plain Component and has to be cast back; when it yields null, the
    // removals are skipped.
    if (auto* manager = dynamic_cast<DailyRewardManager*>(subscribedManager_.Get())) {
        manager->OnCheckRevealsAvailable.Remove(this, &DailyRewardScreen::OnCheckRevealsAvailable);
        manager->OnRollReady.Remove(this, &DailyRewardScreen::OnRollReady);
        manager->OnRollDone.Remove(this, &DailyRewardScreen::OnRollDone);
        manager->OnCollectRewards.Remove(this, &DailyRewardScreen::OnCollectRewards);
        manager->OnRevealsDone.Remove(this, &DailyRewardScreen::OnRevealsDone);
    }
    subscribedManager_.Reset();
}

void DailyRewardScreen::ShowInput(bool show) {
    if (auto* text = tapText.Get()) text->gameObject()->SetActive(show);
    if (auto* widget = diceController.Get()) widget->gameObject()->SetActive(show);
}

void DailyRewardScreen::InitUI() {
    auto* player = PlayerManager::Instance();
    const int streak = player && player->freeDailyRolls ? player->freeDailyRolls->streakDays : 0;
    // A streak of 3 lights entries 0, 1 and 2 and switches the rest off. Without a player or a
    // free-rolls record the streak counts as 0 and no day is lit.
    for (size_t i = 0; i < activeDays.size(); ++i) Show(activeDays[i], static_cast<int>(i) < streak);
    ShowInput(false);
    Show(collectRewardsLayer, false);
    if (auto* text = revealsDoneText.Get()) text->gameObject()->SetActive(false);
}

void DailyRewardScreen::OnRollReady() { ShowInput(true); }

void DailyRewardScreen::OnRollDone() { ShowInput(false); }

void DailyRewardScreen::OnRevealsDone() {
    if (auto* text = revealsDoneText.Get()) text->gameObject()->SetActive(true);
}

void DailyRewardScreen::OnCollectRewards() { StartCoroutine(Collect()); }

engine::Coroutine DailyRewardScreen::Collect() {
    int previousRolls = 0;
    // The main layout stays hidden for the whole sequence; AfterCollect brings it back.
    Show(mainLayout, false);
    auto* player = PlayerManager::Instance();
    if (player && player->freeDailyRollsRewardData) {
        Show(collectRewardsLayer, true);
        Show(rewardLayer, true);
        if (auto* bar = hud.Get()) bar->gameObject()->SetActive(false);
        // The balance already holds the grant: the counter starts below it and counts up.
        previousRolls = player->playerData.balance.rolls - player->freeDailyRollsValue;
        if (auto* text = collectRewardsRollsText.Get()) text->OnLocalize(true);
    }
    co_await engine::WaitForSeconds(kRewardSeconds);
    Show(rewardLayer, false);
    HudBase* bar = hud.Get();
    CurrenciesHud* currencies = bar ? bar->currenciesHud.Get() : nullptr;
    // Without a currency bar there is nothing for the rolls to fly to. The sequence still has to
    // end through OnCollectAnimEnd, or the manager would not hear that the collecting is over.
    if (!currencies) {
        OnCollectAnimEnd();
        co_return;
    }
    bar->gameObject()->SetActive(true);
    // With a balance of 120 rolls that includes a grant of 20, the counter is set to 100 before
    // the rolls take off.
    currencies->ForceUpdateCurrencyText(GlobalEnums::CurrencyType::ROLLS, previousRolls);
    // Has to be cleared before ShowCollectAnim: if the callback runs inside that call, the flag is
    // already true at the check below and the sequence is not ended a second time.
    collectEnded_ = false;
    auto* ui = UIManager::Instance();
    // Fetched again because the pointer from before the wait may no longer be valid a second
    // later.
    player = PlayerManager::Instance();
    const engine::Vector3 start =
        collectRewardsRollsImage ? collectRewardsRollsImage->transform()->position() : engine::Vector3::Zero();
    // The callback can outlive the screen, so it holds a reference it can test instead of a bare
    // this.
    engine::Ref<DailyRewardScreen> self = this;
    auto* effect = ui && player ? ui->ShowCollectAnim(GlobalEnums::CollectAnimRewardType::Rolls, player->freeDailyRollsValue,
                                                      start,
                                                      [self] {
                                                          if (auto* screen = self.Get()) screen->OnCollectAnimEnd();
                                                      },
                                                      nullptr, 0)
                                : nullptr;
    // Nothing flew (no rolls granted, or rolls already flying): the screen goes on by itself, once.
    if (!effect && !collectEnded_) OnCollectAnimEnd();
}

void DailyRewardScreen::OnCollectAnimEnd() {
    collectEnded_ = true;
    StartCoroutine(AfterCollect());
}

// The layers are switched back before the manager is told, so whatever it starts next finds the
// main layout active and the reward layer gone.
engine::Coroutine DailyRewardScreen::AfterCollect() {
    co_await engine::WaitForSeconds(kAfterCollectSeconds);
    Show(mainLayout, true);
    Show(collectRewardsLayer, false);
    if (auto* manager = DailyRewardManager::Instance()) manager->OnCollectAnimEnd();
}

void DailyRewardScreen::OnCloseButton() {
    UIScreen::OnCloseButton();
    if (auto* manager = DailyRewardManager::Instance()) manager->ExitGameplay();
}

void DailyRewardScreen::OnUpdateCollectRewardsRollsText(std::string& translation) {
    auto* player = PlayerManager::Instance();
    // An empty translation is left as it is; otherwise the text is changed in place, so a grant of
    // 20 replaces {RL} with 20.
    if (!collectRewardsRollsText || !player || translation.empty()) return;
    TextPlaceholders::Fill(translation, "{RL}", std::to_string(player->freeDailyRollsValue));
}

void DailyRewardWatchAnotherAdPopup::OnEnable() {
    auto* player = PlayerManager::Instance();
    if (!player || !player->freeDailyRolls) return;
    // The state text is compared exactly, spelling included. Any other state shows the third
    // image, and without a free-rolls record both images keep the state they had.
    const bool second = player->freeDailyRolls->freeDailyRollsState == "WATCH_SECOND_ADD";
    if (auto* image = secondAdImage.Get()) image->SetActive(second);
    if (auto* image = thirdAdImage.Get()) image->SetActive(!second);
}

void DailyRewardWatchAnotherAdPopup::OnAcceptAdButton() {
    if (auto* manager = DailyRewardManager::Instance()) manager->SetState(DailyRewardManager::DailyRewardState::WatchAd);
    OnCloseButton();
}

void DailyRewardWatchAnotherAdPopup::OnDenyAdButton() {
    // The manager is told before the popup closes, as in the accept case, so the answer is already
    // in place when the closing is handled.
    if (auto* manager = DailyRewardManager::Instance()) manager->DenyAd();
    OnCloseButton();
}
