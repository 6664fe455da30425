/*
 * Shows a world's jackpot and works out which doubles a roll has added. UpdateData copies the
 * prize and end time from the player manager, and UpdateUI paints the texts from those copies but
 * the dice from the manager's current progress. The start of a roll stores a copy of the jackpot
 * record, and its end compares the current record with that copy, so the start event has to come
 * first. Update keeps the countdown moving and restores the text warps after a prize text has
 * changed.
 */
#include "game/jackpot/jackpot_widget.h"

#include <algorithm>

#include "game/core/server_time.h"
#include "game/ui/text/text_placeholders.h"
#include "game/player/player_manager.h"
#include "game/ui/text/warp_text_helper.h"
#include "game/ui/ui_manager.h"
#include "game/jackpot/jackpot_popups.h"

namespace {

bool Holds(const std::vector<int32_t>& values, int d) { return std::find(values.begin(), values.end(), d) != values.end(); }

}  // namespace

void JackpotWidget::Awake() {
    for (auto& ref : jackpotValueTexts)
        if (auto* text = ref.Get()) text->onLocalize.Add(this, &JackpotWidget::OnUpdateJackpotValueText);
}

void JackpotWidget::SetData(const std::string& newWorldId) {
    worldId = newWorldId;
    // Fetch first, then paint: the other way round the texts would show the previous world's
    // prize.
    UpdateData();
    UpdateUI();
}

void JackpotWidget::UpdateData() {
    auto* player = PlayerManager::Instance();
    // On this exit the earlier prize and end time stay as they were.
    if (worldId.empty() || !player) return;
    jackpotValue = player->GetWorldJackpotBonusToken(worldId);
    jackpotEndTime = player->GetWorldJackpotEndTime(worldId);
}

void JackpotWidget::UpdateUI() {
    UpdateTokensAmountTexts();
    UpdateJackpotEndTimeText();
    UpdateDicesList();
}

void JackpotWidget::UpdateTokensAmountTexts() {
    for (auto& ref : jackpotValueTexts)
        if (auto* text = ref.Get()) text->OnLocalize(true);
}

void JackpotWidget::UpdateJackpotEndTimeText() {
    // Zero or less means no known end, and the text is left alone.
    if (jackpotEndTime <= 0) return;
    // Clamped so that a passed end shows as zero: an end time of 100 at a current time of 105
    // gives 0, not -5.
    if (auto* text = jackpotEndTimeText.Get())
        text->SetText(ServerTime::GetTimeAsString(std::max<int64_t>(0, jackpotEndTime - ServerTime::Current())));
}

void JackpotWidget::UpdateDicesList() {
    auto* player = PlayerManager::Instance();
    if (worldId.empty() || !player) return;
    auto values = player->GetWorldJackpotProgress(worldId);
    if (!values) return;
    // Item i stands for the double i + 1: progress {2, 5} marks items 1 and 4 as completed and the
    // others as missing.
    for (size_t i = 0; i < dicesList.size(); ++i)
        if (auto* item = dicesList[i].Get()) item->SetCompleted(Holds(*values, static_cast<int>(i) + 1));
}

const Jackpot* JackpotWidget::CurrentJackpot() const {
    auto* player = PlayerManager::Instance();
    if (!player) return nullptr;
    // The result points into the player manager's list, so use it at once and do not store it
    // across an update of that data.
    for (const auto& world : player->playerData.worldDefinitionDTOs)
        if (world.worldId == worldId) return world.jackpot ? &*world.jackpot : nullptr;
    return nullptr;
}

void JackpotWidget::OnDiceRollStartComplete() {
    const Jackpot* current = CurrentJackpot();
    // A full copy, because the roll's answer may change the live record and a pointer would then
    // compare it with itself. Without a current record the older copy stays.
    if (current) prevJackpot = *current;
}

bool JackpotWidget::IsNewDouble(int d) const {
    const Jackpot* current = CurrentJackpot();
    // If the copy holds {2} and the current record {2, 5}, only 5 is new. With no copy nothing is
    // new, so a widget that has not seen a roll start celebrates nothing.
    return current && prevJackpot && Holds(current->values, d) && !Holds(prevJackpot->values, d);
}

bool JackpotWidget::HasNewDouble() const {
    for (int d = 1; d <= static_cast<int>(dicesList.size()); ++d)
        if (IsNewDouble(d)) return true;
    return false;
}

void JackpotWidget::OnDiceRollEndComplete() {
    // Only doubles added since the copy was taken play their celebration; those already held stay
    // quiet.
    for (size_t i = 0; i < dicesList.size(); ++i)
        if (IsNewDouble(static_cast<int>(i) + 1))
            if (auto* item = dicesList[i].Get()) item->OnComplete();
}

void JackpotWidget::OnJackpotReset() {
    UpdateData();
    UpdateUI();
}

void JackpotWidget::OnUpdateJackpotValueText(std::string& translation) {
    if (jackpotValueTexts.empty() || translation.empty()) return;
    // Fills the placeholder in the caller's string, using the prize last stored by UpdateData.
    TextPlaceholders::Fill(translation, "{TK}", std::to_string(jackpotValue));
    // The warp bends the geometry it saw; it starts again on the next frame over the new text.
    EnableWarpedTexts(false);
    resetWarpedTexts = true;
}

void JackpotWidget::OnButton() {
    auto* ui = UIManager::Instance();
    if (!ui) return;
    ui->ShowPopup(GlobalEnums::UIPopupId::JackpotPopup, true);
    // The popup is fetched after ShowPopup and given this widget's world; if it is missing or of
    // another type, the cast gives null and no data is set.
    if (auto* popup = dynamic_cast<JackpotPopup*>(ui->GetPopup(GlobalEnums::UIPopupId::JackpotPopup)))
        popup->SetData(worldId);
}

void JackpotWidget::ActivateObjCanvasOverrideSorting(bool activate) {
    if (auto* canvas = objCanvasOverrideSorting.Get()) canvas->overrideSorting = activate;
}

void JackpotWidget::ActivateRays(bool activate) {
    if (auto* object = rays.Get()) object->SetActive(activate);
}

void JackpotWidget::EnableWarpedTexts(bool enable) {
    for (auto& ref : jackpotValueTexts)
        if (auto* text = ref.Get())
            if (auto* warp = text->GetComponent<WarpTextHelper>()) warp->SetEnabled(enable);
}

void JackpotWidget::OnEnable() {
    if (auto* player = PlayerManager::Instance()) {
        player->OnDiceRollStartComplete.Add(this, &JackpotWidget::OnDiceRollStartComplete);
        // The method is virtual, so a subclass override such as JackpotBoardPanel's is what runs,
        // though the base is named here.
        player->OnDiceRollEndComplete.Add(this, &JackpotWidget::OnDiceRollEndComplete);
        player->OnJackpotReset.Add(this, &JackpotWidget::OnJackpotReset);
    }
    // Repaints from the stored prize and end time; it does not fetch them again.
    UpdateUI();
}

void JackpotWidget::OnDisable() {
    if (auto* player = PlayerManager::Instance()) {
        player->OnDiceRollStartComplete.Remove(this, &JackpotWidget::OnDiceRollStartComplete);
        player->OnDiceRollEndComplete.Remove(this, &JackpotWidget::OnDiceRollEndComplete);
        player->OnJackpotReset.Remove(this, &JackpotWidget::OnJackpotReset);
    }
}

void JackpotWidget::Update() {
    UpdateJackpotEndTimeText();
    // Clearing the flag makes this happen once per change: several texts localized in one frame
    // lead to a single switch back on.
    if (resetWarpedTexts) {
        resetWarpedTexts = false;
        EnableWarpedTexts(true);
    }
}
