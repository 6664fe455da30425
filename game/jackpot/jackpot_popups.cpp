/*
 * Drives three jackpot popups: the information, the prize collection and the time-up notice. The
 * information popup passes its world id to an embedded JackpotWidget and loads the world's jackpot
 * picture. The collect popup writes the prize into its texts when enabled, then sends tokens from
 * each start position and hides itself when the last flight reports back. Its collectAnimStarted
 * flag limits that to one run per showing.
 */
#include "game/jackpot/jackpot_popups.h"

#include "game/core/static_data_manager.h"
#include "game/core/utils.h"
#include "game/gameplay/end_game_popup.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/ui/text/text_placeholders.h"
#include "game/player/player_manager.h"
#include "game/ui/hud/currencies_hud.h"
#include "game/ui/ui_manager.h"

// ------------------------------------------------------------------ jackpot popup

void JackpotPopup::SetData(const std::string& newWorldId) {
    worldId = newWorldId;
    if (worldId.empty()) return;
    if (auto* widget = jackpotWidget.Get()) {
        // The id must be in place before UpdateData, which fetches the prize and end time by it;
        // UpdateUI then paints what was fetched.
        widget->worldId = worldId;
        widget->UpdateData();
        widget->UpdateUI();
    }
    SetWorldImages();
}

void JackpotPopup::SetWorldImages() {
    auto* statics = StaticDataManager::Instance();
    if (worldId.empty() || !statics) return;
    auto world = statics->GetWorldData(worldId);
    if (!world) return;
    StartCoroutine(Utils::LoadSpriteOnImage(jackpotImage, world->worldAssets.jackpotImage));
}

// ------------------------------------------------------------------ collect popup

void JackpotCollectPopup::Awake() {
    // Added in Awake rather than OnEnable, since nothing here removes the handler and each showing
    // would add it again.
    for (auto& ref : jackpotValueTexts)
        if (auto* text = ref.Get()) text->onLocalize.Add(this, &JackpotCollectPopup::OnUpdateJackpotValueText);
}

void JackpotCollectPopup::OnEnable() {
    // Cleared at each showing, or a reused popup would skip its flights and never close through
    // them.
    collectAnimStarted = false;
    for (auto& ref : jackpotValueTexts)
        if (auto* text = ref.Get()) text->OnLocalize(true);
}

void JackpotCollectPopup::OnUpdateJackpotValueText(std::string& translation) {
    auto* player = PlayerManager::Instance();
    if (jackpotValueTexts.empty() || !player || !player->collectJackpotRewardData || translation.empty()) return;
    TextPlaceholders::Fill(translation, "{TK}",
                       std::to_string(PlayerManager::GetRewardAmount(player->collectJackpotRewardData,
                                                                     GlobalEnums::CurrencyType::TOKENS)));
}

void JackpotCollectPopup::OnFinishedAnim() {
    if (!collectAnimStarted) StartCollectAnim();
}

void JackpotCollectPopup::StartCollectAnim() {
    if (collectAnimStarted) return;
    // Set before the early exit too, so a later OnFinishedAnim does not close the popup a second
    // time.
    collectAnimStarted = true;
    auto* ui = UIManager::Instance();
    // With nothing to fly the popup closes at once: the session waits on its close.
    if (!GameplayManager::Instance() || !ui || tokensCollectAnimStartTransform.empty() || tokensCountCollectAnim <= 0) {
        ClosePopup();
        return;
    }
    // The balance already holds the prize: the counter starts below it and the flights count up.
    if (auto* player = PlayerManager::Instance())
        if (auto* bar = ui->GetCurrentCurrenciesHud())
            bar->ShowAmountBeforeReward(
                GlobalEnums::CurrencyType::TOKENS,
                PlayerManager::GetRewardAmount(player->collectJackpotRewardData, GlobalEnums::CurrencyType::TOKENS));
    // The subtraction cannot wrap, as an empty list has already returned above.
    const size_t last = tokensCollectAnimStartTransform.size() - 1;
    for (size_t i = 0; i <= last; ++i) {
        std::function<void()> done;
        // Only the last position gets a callback: with three positions, flights 0 and 1 carry an
        // empty function and flight 2 closes the popup. The lambda holds a reference and checks it
        // on landing, as the popup may be gone by then.
        if (i == last) done = [self = engine::Ref<JackpotCollectPopup>(this)] {
                if (auto* popup = self.Get()) popup->ClosePopup();
            };
        // The count is passed for each position: three positions with the default 10 ask for ten
        // tokens three times.
        ui->ShowCollectAnim(GlobalEnums::CollectAnimRewardType::TokensSimple, tokensCountCollectAnim,
                            tokensCollectAnimStartTransform[i], std::move(done), nullptr, 0);
    }
}

void JackpotCollectPopup::ClosePopup() {
    if (auto* ui = UIManager::Instance()) ui->HidePopup(popupId, false);
}

// ------------------------------------------------------------------ time-up popup

void JackpotTimeUpPopup::SetUI() { AssetTextPopup::BindButtons(*this, button1.Get()); }

void JackpotTimeUpPopup::ClearUI() {
    GenericPopup::ClearUI();
    // button1 belongs to this class, so its listeners are dropped here; one left behind could
    // still run at a later showing.
    if (auto* button = button1.Get()) button->RemoveAllListeners();
}
