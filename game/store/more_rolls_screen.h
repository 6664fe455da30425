#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "game/store/more_rolls_button.h"
#include "game/store/more_rolls_records.h"
#include "game/ui/ui_popup.h"
#include "game/ui/ui_screen.h"

// The free-rolls hub's options, placed once per view the first time it is shown: entry j of the
// list goes to the next free holder when it is active, j is below the number of holders and (for
// the connect option) the player has no social sign-in yet.
struct MoreRollsOptions {
    std::vector<engine::Ref<engine::GameObject>> buttonsHoldersList;
    engine::ObjectTemplate moreRollsButtonTemplate;
    const MoreRollsConfigDataSO* moreRollsConfigDataSO = nullptr;
    MoreRollsConfigData androidConfig;
    MoreRollsConfigData iOSConfig;

    using Placed = std::function<void(MoreRollsButton&, engine::GameObject& holder, const MoreRollsButtonConfigData&)>;
    // Places the options; for each, `placed` gets the option, its holder and its entry. Returns the
    // number of holders used.
    size_t Place(const Placed& placed);
};

// The hub as a full screen (screen 7).
class MoreRollsScreen : public UIScreen {
public:
    MoreRollsOptions options;
    bool isConfigured = false;
    engine::Ref<engine::GameObject> socialConnectHolder;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGetGameDataComplete();
    engine::Ref<engine::Component> subscribedPlayer_;
};

// The hub as a popup (popup 11), shown when the player is out of rolls.
class GetMoreRollsPopup : public UIPopup {
public:
    MoreRollsOptions options;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Configure();
    bool configured_ = false;
};
