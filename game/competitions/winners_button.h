#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/competitions/row_picture.h"

// Shows the latest winner's picture of one list and opens that list: the cash-out winners, or
// the crown or Royale jackpot winners. The list is asked for each time the button is shown.
class WinnersButton : public engine::Component {
public:
    enum class WinnersType { Cashout = 0, CrownTournament = 1, CrownRoyale = 2 };

    WinnersType type = WinnersType::Cashout;
    engine::Ref<engine::Image> profileImage;
    std::shared_ptr<engine::Sprite> defaultSprite;

    void OnWinnersButton();
    // The list arrived: the first winner's picture, the default one without an address.
    void OnWinnersListComplete();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool subscribed_ = false;
    RowPicture picture_;
};
