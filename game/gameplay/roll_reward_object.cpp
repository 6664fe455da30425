/*
 * Drives a reward tile on the roll win screen: it reads the reward amount when enabled, then
 * animates multiplying or changing it. StartMultiply and StartUpdate change currentAmount and
 * start an effect, and OnAnimDone tells the parent screen that the tile has finished.
 * initialAmount keeps the value from OnEnable and decides whether the tile counts as active. The
 * amount text objects differ only in how they format the number.
 */
#include "game/gameplay/roll_reward_object.h"

#include <cstdio>

#include "engine/core/localization.h"
#include "game/core/debug_logs.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/gameplay/gameplay_roll_win_screen.h"
#include "game/player/player_manager.h"

// ------------------------------------------------------------------ amount texts

void RollRewardObjectAmountText::Write(const std::string& text) {
    if (auto* label = amountText.Get()) label->SetText(text);
}

void RollRewardObjectAmountText::UpdateAmountText(int amount) { Write(std::to_string(amount)); }

// Zero or less shows the localized "full" term in place of a number, or an empty label if the term
// is missing.
void RollRewardObjectAmountTextAlarms::UpdateAmountText(int amount) {
    if (amount <= 0)
        Write(engine::Localization::GetTerm("TXT_FULL").value_or(""));
    else
        RollRewardObjectAmountText::UpdateAmountText(amount);
}

std::string RollRewardObjectAmountTextAtmCash::Format(int cents) {
    char buffer[32];
    // Cents become dollars with up to seven significant digits and no trailing zeros: 1250 gives
    // "$12.5" and 500 gives "$5".
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(static_cast<float>(cents) / 100.0f));
    return std::string("$") + buffer;
}

void RollRewardObjectAmountTextAtmCash::UpdateAmountText(int amount) { Write(Format(amount)); }

// ------------------------------------------------------------------ tile

void RollRewardObject::OnEnable() {
    auto* session = GameplayManager::Instance();
    // Without a session both amounts are 0, which makes UpdateUI show the tile as deactivated.
    initialAmount = currentAmount = session ? session->GetDiceGameRewardsAmount(currencyType) : 0;
    UpdateUI();
}

// Takes the effect as a member pointer so that the null check on effects is written once for all
// of them.
void RollRewardObject::Play(engine::UIEvent<> RollRewardObjectEffects::*effect) {
    if (auto* e = effects.Get()) (e->*effect).Invoke();
}

void RollRewardObject::SetGlow(engine::Color color) {
    if (auto* image = glow.Get()) image->SetColor(color);
}

void RollRewardObject::UpdateUI() {
    // A transition tile glows whatever its amount is, and its amount text is not touched.
    if (usageType == UsageType::Transition) {
        Play(&RollRewardObjectEffects::OnTransitionEffect);
        SetGlow(glowEnabledColor);
        return;
    }
    if (initialAmount <= 0) {
        Play(&RollRewardObjectEffects::OnDeactivateEffect);
        SetGlow(glowDisabledColor);
        return;
    }
    Play(&RollRewardObjectEffects::OnActivateEffect);
    UpdateAmountText();
    SetGlow(glowEnabledColor);
}

void RollRewardObject::UpdateAmountText() {
    if (auto* text = amountTextObj.Get()) text->UpdateAmountText(currentAmount);
}

bool RollRewardObject::CanMultiply() const { return initialAmount > 0 && hasMultiplier && PlayerManager::Instance(); }

void RollRewardObject::StartMultiply() {
    // With nothing to animate, the tile reports itself done at once, so the screen still hears
    // from it. CanMultiply also covers the player manager that is dereferenced below.
    if (!CanMultiply() || !effects) {
        OnAnimDone();
        return;
    }
    // The amount changes now but the label does not: 3 with a multiplier of 5 is stored as 15 and
    // shown when DoMultiply runs. A second call would multiply again.
    currentAmount *= PlayerManager::Instance()->GetCurrentRollMultiplierValue();
    Play(&RollRewardObjectEffects::OnMultiplyEffect);
}

// Only displays the amount StartMultiply already computed, and recolours the glow to match the
// multiplier.
void RollRewardObject::DoMultiply() {
    if (!CanMultiply()) return;
    UpdateAmountText();
    SetGlow(PlayerManager::Instance()->GetCurrentRollMultiplierDarkColor());
}

void RollRewardObject::StartUpdate(int diffAmount) {
    DebugLogs::Log("[RollE] StartUpdate(): diffAmount = " + std::to_string(diffAmount));
    currentAmount += diffAmount;
    // The branch depends on the amount at enable and the new total: 0 to 0 finishes at once, 0 to
    // 2 fades in, 5 to 3 updates, and 5 to 0 fades out.
    if (initialAmount <= 0 && currentAmount <= 0) {
        OnAnimDone();
    } else if (initialAmount <= 0) {
        UpdateAmountText();
        Play(&RollRewardObjectEffects::OnFadeInEffect);
        Play(&RollRewardObjectEffects::OnActivateEffect);
        SetGlow(glowEnabledColor);
    } else if (currentAmount > 0) {
        Play(&RollRewardObjectEffects::OnUpdateEffect);  // its DoUpdate writes the amount
    } else {
        UpdateAmountText();
        Play(&RollRewardObjectEffects::OnFadeOutEffect);
        Play(&RollRewardObjectEffects::OnDeactivateEffect);
        SetGlow(glowDisabledColor);
    }
    // Without effects no animation can report the end, so it is reported here. The 0 to 0 case is
    // excluded because it has already done so, and the screen would be told twice.
    if (!effects && !(initialAmount <= 0 && currentAmount <= 0)) OnAnimDone();
}

void RollRewardObject::OnAnimDone() {
    if (auto* screen = parentScreen.Get()) screen->OnRewardAnimDone(this);
}

void RollRewardObject::ActivateObjCanvasOverrideSorting(bool activate, int sortOrder) {
    auto* c = objCanvasOverrideSorting.Get();
    if (!c) return;
    c->overrideSorting = activate;
    // The order returns to 0 when the override is switched off, so no raised value lingers on the
    // canvas.
    c->sortingOrder = activate ? sortOrder : 0;
}
