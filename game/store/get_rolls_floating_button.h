#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

// The offer wall's floating button, in a holder the screens show while the player is out of
// rolls; it hides that holder once rolls come in.
class GetRollsFloatingButton : public engine::Component {
public:
    void OnGetRollsButton();
    // The analytics source by the screen shown.
    static std::string Source();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnUpdatePlayerInventory();
    engine::Ref<engine::Component> subscribedPlayer_;
};
