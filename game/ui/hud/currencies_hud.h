#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/core/global_enums.h"
#include "game/store/ad_records.h"
#include "game/ui/hud/currency_widget.h"

// The currency bar of a screen's HUD: one counter per currency. It follows the player manager's
// balance events while shown; the collect dispatch finds its counters and their targets here.
class CurrenciesHud : public engine::Component {
public:
    using CurrencyType = GlobalEnums::CurrencyType;

    std::vector<engine::Ref<CurrencyWidget>> currencyWidgets;

    // The first counter of that currency, or none.
    CurrencyWidget* GetCurrencyWidget(CurrencyType type) const;
    // Re-reads every counter's amount; from a callback, counters that do not follow it are skipped.
    void UpdateUI(bool fromCallback);
    void UpdateUIFromCallback() { UpdateUI(true); }
    void ForceUpdateUI() { UpdateUI(false); }
    // Shows an amount on the counter (a lower one before a collect animation counts it up).
    void ForceUpdateCurrencyText(CurrencyType type, int amount);
    // Before a reward the balance already holds flies in: the counter shows the balance without it,
    // so the flight counts up to the balance instead of past it.
    void ShowAmountBeforeReward(CurrencyType type, int reward);
    engine::Transform* GetTargetTransform(CurrencyType type) const;
    void StartCollectEffect(CurrencyType type);
    void PlayCollectEffect(CurrencyType type);
    void EndCollectEffect(CurrencyType type);
    void ActivateObjCanvasOverrideSorting(CurrencyType type, bool activate, int sortOrder);
    void OnCostPaid(const CostData& cost);
    void UpdateCurrencyWithCollected(float maxDuration);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
