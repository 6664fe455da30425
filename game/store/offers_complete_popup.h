#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/ui/ui_popup.h"

// One completed offer of the offer wall in the rewards list.
class OfferWallItem : public engine::Component {
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> amount;
};

// The offer wall's rewards waiting to be collected (popup 17): the offers that paid rolls with
// their total, and Collect, which claims every unclaimed reward at once and flies the rolls in.
class OffersCompletePopup : public UIPopup {
public:
    engine::Ref<engine::Text> totalRolls;
    engine::ObjectTemplate offerWallItem;
    engine::Ref<engine::GameObject> scrollViewContent;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::Button> collectButton;
    // The most roll icons that fly.
    int rollsCountCollectAnim = 5;
    int totalRollsSum = 0;
    // The height of one row, as the row template lays it out.
    float offerWallItemHeight = 100;

    void OnClaimRewards();
    void StartCollectAnim();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Component> subscribedPlayer_;
};
