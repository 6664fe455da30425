#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "game/store/more_rolls_records.h"

class UIPopup;

// One way to more rolls in the free-rolls hub, built from its configuration: buy rolls, the offer
// wall, a survey, a rewarded video or a social sign-in.
class MoreRollsButton : public engine::Component {
public:
    struct BadgeElement {
        GlobalEnums::MoreRollsBadgeType type = GlobalEnums::MoreRollsBadgeType::None;
        engine::Ref<engine::GameObject> badgeHolder;
        engine::Ref<engine::Localize> badgeText;
    };

    static constexpr const char* kPopupSource = "More Rolls Popup";
    static constexpr const char* kPageSource = "More Rolls Page";

    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Localize> titleText;
    engine::Ref<engine::Localize> descriptionText;
    engine::Ref<engine::Button> button;
    std::vector<BadgeElement> badgeElements;
    std::optional<MoreRollsButtonConfigData> configData;
    // The popup that holds the option; none on the screen.
    engine::Ref<UIPopup> parentPopup;
    // This option started the rolls claim not answered yet.
    bool calledClaimAdWatchRolls = false;
    // The most roll icons that fly.
    int rollsCountCollectAnim = 10;

    void SetConfig(const MoreRollsButtonConfigData& newConfigData, UIPopup* newParentPopup);
    void CreateButton();
    // Localisation hooks of the description and the badge.
    void OnUpdateDescriptionText(std::string& translation);
    void OnUpdateBadgeText(std::string& translation);

    // The actions.
    void OnBuyRolls();
    void OnSpecialOffers();
    void OnWatchAVideo();
    void OnConnectYourAccount();
    void OnClaimAdWatchRollsComplete();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The source the hub's reports and ads name: the popup's while it shows, else the screen's.
    static std::string Source();
    void CloseParent();
    void OnAdPlacementShown();

    bool hooked_ = false;
    engine::Ref<engine::Component> subscribedPlayer_;
};
