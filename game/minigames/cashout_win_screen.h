#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/localize.h"
#include "game/minigames/cashout_records.h"
#include "game/minigames/cashout_scene_transition.h"
#include "game/ui/ui_screen.h"

// The cash-out's prize in the layout of its kind. Collecting a prize paid in cash or as a gift
// card opens the redeem popup; tokens and rolls go straight back to the world.
class CashoutWinScreen : public UIScreen {
public:
    struct LayoutObject {
        GlobalEnums::CashoutRewardType type = GlobalEnums::CashoutRewardType::None;
        engine::Ref<engine::GameObject> layoutHolder;
        std::vector<engine::Ref<engine::Localize>> amountText;
        std::vector<engine::Ref<engine::Localize>> extraInfoText;
    };

    std::vector<LayoutObject> layoutObjects;
    std::optional<size_t> currentLayoutObject;
    std::optional<CashoutRewardData> currentCashoutRewardData;

    // The prize's amount as its layout shows it: tokens in thousands ("25k"), rolls and gift cards
    // whole, cash in dollars without "$"; empty for any other kind.
    static std::string AmountText(const CashoutRewardData& reward);

    void OnCollectButton();
    void GoBackToWorldScene();
    void OnUpdateAmountText(std::string& translation);
    void OnUpdateExtraInfoText(std::string& translation);

protected:
    void OnEnable() override;

private:
    const LayoutObject* CurrentLayout() const;
};
