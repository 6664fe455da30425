#pragma once
#include <optional>
#include <string>

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/store/reward_order_records.h"
#include "game/store/rewards_screen.h"
#include "game/ui/ui_screen.h"

// The chosen gift card with its brand disclaimer and terms; Redeem when the player has the tokens,
// otherwise a way back to the game.
class RewardRedeemScreen : public UIScreen {
public:
    engine::Ref<RewardButton> rewardCard;  // shows the item, not tappable
    engine::Ref<engine::GameObject> redeemButton;
    engine::Ref<engine::GameObject> keepRollingButton;
    engine::Ref<engine::Text> richText;
    std::optional<RewardData> rewardData;

    // The disclaimer and terms as the rich text shows them.
    static std::string TermsText(const RewardData& item);

    void SetItem(const RewardData& item);
    void OnRedeemButton();
    void OnKeepRollingButton();

protected:
    void OnEnable() override;

private:
    engine::Coroutine FillAtEndOfFrame();
    void Fill();
};
